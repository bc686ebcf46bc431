/*
 * Builds two background-coloured blocks that mask what lies beyond the map's left and right edges.
 * MakeEdgeVisors creates the nodes and attaches a behaviour that refits the blocks to the camera's
 * view, while the placing of Left and Right is left to the caller.
 */
#include "scenes/battle/EdgeVisors.h"

#include <memory>

#include "engine/Graphics.h"
#include "engine/World.h"
#include "scenes/battle/BattleTemplates.h"

namespace hex {
namespace {

Node* MakeVisor(Node& root, const char* name, Color background) {
    Node* visor = root.Create<Node>(name);
    auto block = std::make_unique<TintedSprite>("Block", BuiltinSprites::WhitePixel(), background);
    block->SetSortingOrder(BattleLayer::VISOR);
    visor->AddChild(std::move(block));
    return visor;
}

// Sizes the two masks to the camera's view each frame: a block larger than the screen would
// cost the software renderer a huge scaled copy.
class VisorFit final : public Behaviour {
public:
    // The pointers are only borrowed: the camera must outlive the visor root that carries this
    // behaviour.
    VisorFit(const Camera* camera, Node* left, Node* right) : _camera(camera), _left(left), _right(right) {}
    void LateUpdate(float /*dt*/) override {
        const float h = 2 * _camera->OrthographicSize;
        const float w = _camera->ScreenSize.y > 0 ? h * _camera->ScreenSize.x / _camera->ScreenSize.y : h;
        Fit(_left, -1, w, h);
        Fit(_right, 1, w, h);
    }

private:
    static void Fit(Node* visor, float outward, float w, float h) {
        if (visor == nullptr || visor->ChildCount() == 0) return;
        // The cast relies on MakeVisor having added the sprite as the first child.
        auto* block = static_cast<SpriteNode*>(visor->Child(0));
        const Vec2 size = block->Picture ? block->Picture->WorldSize() : Vec2{0.02f, 0.02f};
        // Scale is wanted size over picture size, so a 0.02 wide picture needs 1000 to cover 20
        // units. The extra 2 leaves one unit to spare above and below.
        block->SetLocalScale(Vec2{w / size.x, (h + 2) / size.y});
        // Moving the centre out by half the width puts the inner edge on the visor node: at w 20
        // the left block spans -20 to 0.
        block->SetLocalPosition(Vec3{outward * w / 2, 0, 0});
    }
    const Camera* _camera;
    Node* _left;
    Node* _right;
};

}  // namespace

EdgeVisors MakeEdgeVisors(Node& parent, const Camera& camera, Color background) {
    EdgeVisors v;
    v.Root = parent.Create<Node>("Visors");
    v.Left = MakeVisor(*v.Root, "Visor_L", background);
    v.Right = MakeVisor(*v.Root, "Visor_R", background);
    v.Root->Add<VisorFit>(&camera, v.Left, v.Right);
    return v;
}

}  // namespace hex
