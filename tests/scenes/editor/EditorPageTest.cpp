// The editor page under the touch layer: where a stroke ends and a camera drag begins.
#include <gtest/gtest.h>

#include "battle/BattleCore.h"
#include "scenes/battle/EdgeVisors.h"
#include "scenes/battle/MonoTile.h"
#include "scenes/battle/SceneFixture.h"
#include "scenes/editor/EditorPage.h"
#include "scenes/editor/MapSettings.h"

namespace hex::test {
namespace {

class EditorPageTest : public SceneTest {
protected:
    // A flat 9 x 7 plain map with two participants, opened as the editor scene opens it.
    EditorPage* OpenEditor(bool cylinder = false) {
        MapInfo m;
        m.MapCol = 9;
        m.MapRow = 7;
        m.Cylinder = cylinder;
        m.MaxPlayers = 2;
        MapSettings::InitPlayers(m, 2, "Ann");
        m.MapData.assign(63, static_cast<std::uint32_t>(TileType::Plain) | (Player::NONE << 8));
        // The page takes its map and slot from GameData when it starts, so both have to be there
        // before the first frame.
        GameData::Instance().EditorMapInfo = m;
        GameData::Instance().EditorMapSlot = 0;
        // A new world replaces the old one, so a page from an earlier call is gone and its pointer
        // must not be used again.
        world = std::make_unique<Node>("World");
        EditorPage* page = world->Create<Node>("EditorPage")->Add<EditorPage>();
        // The root, camera and masks are set after Add and before the frame below, in which the
        // page starts and builds its views.
        page->TileRoot = world->Create<Node>("Tiles");
        page->MainCamera = &camera;
        const EdgeVisors visors = MakeEdgeVisors(*world, camera, Color::Black());
        page->VisorRoot = visors.Root;
        page->Visor_L = visors.Left;
        page->Visor_R = visors.Right;
        Frame();  // Start: the map and its views
        return page;
    }
};

TEST_F(EditorPageTest, AStrokeMayMoveSixteenUnitsAndALongerDragPaintsNothing) {
    EditorPage* page = OpenEditor();
    ASSERT_EQ(page->TileViews().size(), 63u);
    page->Canvas().Mode = EditorMode::Terrain;
    page->Canvas().CurrentType = TileType::Mountain;
    page->Canvas().CurrentBrush = 0;
    const int centre = 31;
    // Worked out once for all cases. The two strokes run before the two drags, which may move the
    // camera away from this point.
    const Vec2 at = camera.WorldToScreen(page->TileViews()[centre]->GetNode()->WorldPosition());
    struct Case {
        Vec2 move;
        bool paints;
    };
    // Squared 256 is still a stroke, 257 a drag.
    const Case cases[] = {{{16, 0}, true}, {{0, -16}, true}, {{16, 1}, false}, {{-1, -16}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.move.x) + ", " + std::to_string(c.move.y));
        Tile* tile = BattleCore::Instance().TheMap().GetTile(centre);
        // Put back by hand, or the mountain from an earlier stroke would make a drag look as if it
        // had painted.
        tile->Type = TileType::Plain;
        // A frame after each touch call lets the page see press, move and release apart.
        Touch::Press(0, at);
        Frame();
        Touch::Move(0, at + c.move);
        Frame();
        Touch::Release(0, at + c.move);
        Frame();
        EXPECT_EQ(tile->Type == TileType::Mountain, c.paints);
    }
}

TEST_F(EditorPageTest, EdgeMasksFollowTheCameraOnACylinderOnly) {
    for (const bool cylinder : {true, false}) {
        EditorPage* page = OpenEditor(cylinder);
        EXPECT_EQ(page->Visor_L->ActiveSelf(), cylinder);
        EXPECT_EQ(page->Visor_R->ActiveSelf(), cylinder);
        if (!cylinder) continue;
        const float w = page->Canvas().WrapWidth();
        // The masks sit half a wrap width to either side of their root, so it is enough for the
        // root to follow the camera.
        EXPECT_FLOAT_EQ(page->Visor_L->LocalPosition().x, -w / 2);
        EXPECT_FLOAT_EQ(page->Visor_R->LocalPosition().x, w / 2);
        camera.Position.x += 3 * w;  // far along the repeats
        Frame();
        EXPECT_FLOAT_EQ(page->VisorRoot->LocalPosition().x, camera.Position.x);
    }
}

}  // namespace
}  // namespace hex::test
