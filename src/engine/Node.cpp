/*
 * Keeps the scene tree: ownership, lookup, transforms, frame callbacks and delayed removal. Each
 * parent owns its children, and world values are worked out by walking up the parents on every
 * call, so there is no cache to refresh. Destroy only marks a node and queues it in one list
 * shared by all trees; FlushDestroyed later detaches and frees what is queued. Late and fixed
 * updates skip a behaviour until RunUpdate has started it.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/Routine.h"
#include "engine/Tween.h"

namespace hex {
namespace {
// Holds raw pointers without owning them, which is why a node that dies early must take itself
// out.
std::vector<Node*>& Pending() {
    static std::vector<Node*> pending;
    return pending;
}

// Every behaviour of an active tree, the node's own before its children's. Sizes are read
// again each step: a callback may add behaviours or children, and those run this frame.
template <typename Fn>
void ForEachBehaviour(Node& root, const Fn& fn) {
    // Tested once on entry, and it cuts off the whole subtree. A node destroyed by its own
    // callback still finishes its remaining behaviours and children in this pass.
    if (!root.ActiveSelf() || root.IsDestroyed()) return;
    for (std::size_t i = 0; i < root.Behaviours().size(); ++i) fn(*root.Behaviours()[i]);
    for (std::size_t i = 0; i < root.Children().size(); ++i) ForEachBehaviour(*root.Children()[i], fn);
}
}  // namespace

Node::Node(std::string name) : _name(std::move(name)) {}

Node::~Node() {
    // A queued node can be freed by its owner before the flush; left in the list, it would be a
    // dangling pointer there.
    if (_destroyed) std::erase(Pending(), this);
    NotifyDestroy();
    // Children go first so their behaviours still see this parent.
    while (!_children.empty()) _children.pop_back();
}

// Runs the handlers once even though a destroyed root gets here twice, first from FlushDestroyed
// and then from its destructor. Tweens and routines are stopped after all OnDestroy handlers have
// run.
void Node::NotifyDestroy() {
    _life.reset();
    if (_notified) return;
    _notified = true;
    for (auto& b : _behaviours) b->OnDestroy();
    Tweens::Kill(this);
    for (auto& b : _behaviours) Tweens::Kill(b.get());
    Routines::StopAll(this);
    for (auto& b : _behaviours) Routines::StopAll(b.get());
}

Node* Node::Child(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return _children[static_cast<std::size_t>(index)].get();
}

Node* Node::AddChild(std::unique_ptr<Node> child) {
    if (!child) return nullptr;
    child->_parent = this;
    _children.push_back(std::move(child));
    return _children.back().get();
}

// Hands ownership to the caller, so dropping the result frees the node. A root has no parent to
// leave and gives null.
std::unique_ptr<Node> Node::Detach() {
    if (!_parent) return nullptr;
    auto& siblings = _parent->_children;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == this) {
            std::unique_ptr<Node> self = std::move(*it);
            siblings.erase(it);
            _parent = nullptr;
            return self;
        }
    }
    return nullptr;
}

void Node::SetParent(Node* parent, bool keepWorld) {
    // Moving a node below itself or its own descendant would make a cycle in which the nodes own
    // each other.
    if (!parent || parent == _parent || parent == this || parent->IsChildOf(this)) return;
    // Read before Detach clears the parent. Only the position is restored; world rotation and
    // scale follow the new parent.
    const Vec3 world = WorldPosition();
    auto self = Detach();
    if (!self) return;
    parent->AddChild(std::move(self));
    if (keepWorld) SetWorldPosition(world);
}

int Node::SiblingIndex() const {
    if (!_parent) return 0;
    for (int i = 0; i < _parent->ChildCount(); ++i)
        if (_parent->_children[static_cast<std::size_t>(i)].get() == this) return i;
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!_parent) return;
    Node* parent = _parent;
    auto self = Detach();
    auto& siblings = parent->_children;
    // The index counts the siblings left after removal: with A, B, C, moving A to 1 gives B, A, C.
    // Clamping lets SetAsLastSibling pass a huge number.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    self->_parent = parent;
    siblings.insert(siblings.begin() + index, std::move(self));
}

void Node::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Node::SetAsFirstSibling() { SetSiblingIndex(0); }

// Follows the first child that matches each part and never backtracks to a later sibling of the
// same name. An empty path gives null, and a trailing slash is ignored.
Node* Node::Find(std::string_view path) const {
    const Node* at = this;
    while (!path.empty() && at) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (auto& c : at->_children)
            if (c->_name == part) {
                next = c.get();
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Node*>(at == this ? nullptr : at);
}

Node* Node::FindDeep(std::string_view name) const {
    for (auto& c : _children) {
        if (c->_name == name) return c.get();
        if (Node* n = c->FindDeep(name)) return n;
    }
    return nullptr;
}

Node* Node::Root() {
    Node* n = this;
    while (n->_parent) n = n->_parent;
    return n;
}

bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = _parent; n; n = n->_parent)
        if (n == ancestor) return true;
    return false;
}

Affine Node::LocalMatrix() const {
    Vec2 s = _scale;
    // Squeezes along the node's own x axis, before its rotation: 60 degrees halves the width, 180
    // mirrors it.
    if (_eulerY != 0) s.x *= static_cast<float>(std::cos(static_cast<double>(_eulerY) * 3.14159265358979323846 / 180.0));
    return Affine::Trs(_position.XY(), _rotation, s);
}

Affine Node::WorldMatrix() const {
    Affine m = LocalMatrix();
    for (const Node* n = _parent; n; n = n->_parent) m = n->LocalMatrix() * m;
    return m;
}

Vec3 Node::WorldPosition() const {
    const Vec2 p = _parent ? _parent->WorldMatrix().Apply(_position.XY()) : _position.XY();
    float z = _position.z;
    // Depth is a plain sum up the chain, untouched by the parents' scale or rotation.
    for (const Node* n = _parent; n; n = n->_parent) z += n->_position.z;
    return {p.x, p.y, z};
}

void Node::SetWorldPosition(Vec3 p) {
    if (!_parent) {
        SetLocalPosition(p);
        return;
    }
    // Under a parent scaled to zero the inverse is the identity, so x and y are stored as given.
    const Vec2 local = _parent->WorldMatrix().Inverse().Apply(p.XY());
    const Vec3 parentWorld = _parent->WorldPosition();
    SetLocalPosition({local.x, local.y, p.z - parentWorld.z});
}

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n; n = n->_parent)
        if (!n->_active || n->_destroyed) return false;
    return true;
}

std::weak_ptr<const void> Node::Lifetime() const {
    if (_destroyed || _notified) return {};
    // The token is made on first request and owned by the node alone; resetting it expires the
    // weak pointers handed out.
    if (!_life) _life = std::make_shared<const int>(0);
    return _life;
}

void Node::Destroy() {
    if (_destroyed) return;
    _destroyed = true;
    _life.reset();
    Pending().push_back(this);
}

void Node::AttachBehaviour(std::unique_ptr<Behaviour> b) {
    // The node is set and the behaviour stored before Awake runs, so Awake can already use GetNode
    // and find its siblings.
    b->_node = this;
    Behaviour* raw = b.get();
    _behaviours.push_back(std::move(b));
    raw->Awake();
}

void Node::RunUpdate(Node& root, float dt) {
    ForEachBehaviour(root, [dt](Behaviour& b) {
        if (!b.Enabled) return;
        // Start waits for the first update in which the behaviour is enabled.
        if (!b._started) {
            b._started = true;
            b.Start();
        }
        b.Update(dt);
    });
}

void Node::RunLateUpdate(Node& root, float dt) {
    ForEachBehaviour(root, [dt](Behaviour& b) {
        if (b.Enabled && b._started) b.LateUpdate(dt);
    });
}

void Node::RunFixedUpdate(Node& root, float dt) {
    ForEachBehaviour(root, [dt](Behaviour& b) {
        if (b.Enabled && b._started) b.FixedUpdate(dt);
    });
}

void Node::FlushDestroyed() {
    // Destroying may destroy more (OnDestroy handlers); loop until quiet.
    while (!Pending().empty()) {
        std::vector<Node*> batch;
        // Swapping empties the shared list, so nodes destroyed during this pass queue up for the
        // next one.
        batch.swap(Pending());
        // A node may sit below another of the batch: detach outermost first, keep the rest.
        std::vector<std::unique_ptr<Node>> doomed;
        for (Node* n : batch) {
            bool underDoomed = false;
            for (Node* m : batch)
                if (m != n && n->IsChildOf(m)) underDoomed = true;
            // A node below another queued one is freed together with that ancestor.
            if (underDoomed) continue;
            if (auto self = n->Detach()) doomed.push_back(std::move(self));
            else n->NotifyDestroy();  // a root: its owner frees it
        }
        // Freed only after the loop, because IsChildOf still reads every node of the batch.
        doomed.clear();
    }
}

}  // namespace hex
