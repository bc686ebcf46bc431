#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Math.h"

namespace hex {

class Node;
struct DrawContext;

// A piece of behaviour attached to a node: the frame callbacks of the scenes' controllers.
class Behaviour {
public:
    virtual ~Behaviour() = default;
    Node* GetNode() const { return _node; }
    bool Enabled = true;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update(float /*dt*/) {}
    virtual void LateUpdate(float /*dt*/) {}
    virtual void FixedUpdate(float /*dt*/) {}
    virtual void OnDestroy() {}

private:
    friend class Node;
    Node* _node = nullptr;
    bool _started = false;
};

// An object of a scene: a name, a parent and children, a transform, an active flag, a colour.
// Children are owned by their parent; Destroy() removes a node at the end of the frame.
class Node {
public:
    explicit Node(std::string name = "Node");
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // --- tree
    Node* Parent() const { return _parent; }
    const std::vector<std::unique_ptr<Node>>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Node* Child(int index) const;
    Node* AddChild(std::unique_ptr<Node> child);
    template <typename T = Node, typename... Args>
    T* Create(Args&&... args) {
        return static_cast<T*>(AddChild(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    std::unique_ptr<Node> Detach();
    // Moves the node under `parent` (nullptr: not allowed for attached nodes; use Detach).
    // keepWorld keeps its world position.
    void SetParent(Node* parent, bool keepWorld = false);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // "a/b/c" below this node, or the first descendant with the name (depth first).
    Node* Find(std::string_view path) const;
    Node* FindDeep(std::string_view name) const;
    Node* Root();
    bool IsChildOf(const Node* ancestor) const;

    // --- transform (world units for world objects, canvas units for UI objects)
    Vec3 LocalPosition() const { return _position; }
    virtual void SetLocalPosition(Vec3 p) { _position = p; }
    Vec2 LocalScale() const { return _scale; }
    void SetLocalScale(Vec2 s) { _scale = s; }
    void SetLocalScale(float s) { _scale = {s, s}; }
    float LocalRotation() const { return _rotation; }  // degrees about z, counter-clockwise
    void SetLocalRotation(float degrees) { _rotation = degrees; }
    // A turn about the vertical axis, drawn as a horizontal squeeze (the 2D engine has no depth).
    float EulerY() const { return _eulerY; }
    void SetEulerY(float degrees) { _eulerY = degrees; }
    virtual Affine LocalMatrix() const;
    Affine WorldMatrix() const;
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 p);

    // --- state
    bool ActiveSelf() const { return _active; }
    void SetActive(bool active) { _active = active; }
    bool ActiveInHierarchy() const;
    // Tint of the node's own picture; alpha also fades it.
    Color GetColor() const { return _color; }
    virtual void SetColor(Color c) { _color = c; }
    // Group alpha: multiplies the node and everything under it (a fading panel).
    float GroupAlpha() const { return _groupAlpha; }
    void SetGroupAlpha(float a) { _groupAlpha = a; }
    // World objects draw by sorting order, then tree order.
    int SortingOrder() const { return _sorting; }
    void SetSortingOrder(int order) { _sorting = order; }
    void Destroy();
    bool IsDestroyed() const { return _destroyed; }
    // Expires once the node is destroyed: a callback that may come later checks it first.
    std::weak_ptr<const void> Lifetime() const;
    virtual bool IsUi() const { return false; }

    // --- behaviours
    template <typename T, typename... Args>
    T* Add(Args&&... args) {
        auto b = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = b.get();
        AttachBehaviour(std::move(b));
        return raw;
    }
    template <typename T>
    T* Get() const {
        for (auto& b : _behaviours)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }
    template <typename T>
    T* GetInParents() const {
        for (const Node* n = this; n; n = n->_parent)
            if (auto* t = n->Get<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return _behaviours; }

    // --- engine
    // Draws the node's own picture (not its children) with its world matrix.
    virtual void Draw(DrawContext& /*ctx*/, const Affine& /*world*/, float /*alpha*/) {}
    virtual bool HasPicture() const { return false; }
    // Runs the frame callbacks over an active tree; `Start` comes before the first Update.
    static void RunUpdate(Node& root, float dt);
    static void RunLateUpdate(Node& root, float dt);
    static void RunFixedUpdate(Node& root, float dt);
    // Removes the nodes destroyed during the frame.
    static void FlushDestroyed();

    // Any number the game wants to keep with the node (an index, an id).
    int Tag = 0;

private:
    void AttachBehaviour(std::unique_ptr<Behaviour> b);
    void NotifyDestroy();
    std::string _name;
    Node* _parent = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<std::unique_ptr<Behaviour>> _behaviours;
    Vec3 _position;
    Vec2 _scale{1, 1};
    float _rotation = 0;
    float _eulerY = 0;
    Color _color;
    float _groupAlpha = 1;
    int _sorting = 0;
    bool _active = true;
    bool _destroyed = false;
    bool _notified = false;
    mutable std::shared_ptr<const int> _life;
};

}  // namespace hex
