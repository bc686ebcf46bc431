// The editor page under the touch layer: where a stroke ends and a camera drag begins.
#include <gtest/gtest.h>

#include "battle/BattleCore.h"
#include "scenes/battle/MonoTile.h"
#include "scenes/battle/SceneFixture.h"
#include "scenes/editor/EditorPage.h"
#include "scenes/editor/MapSettings.h"

namespace hex::test {
namespace {

class EditorPageTest : public SceneTest {
protected:
    // A flat 9 x 7 plain map with two participants, opened as the editor scene opens it.
    EditorPage* OpenEditor() {
        MapInfo m;
        m.MapCol = 9;
        m.MapRow = 7;
        m.Cylinder = false;
        m.MaxPlayers = 2;
        MapSettings::InitPlayers(m, 2, "Ann");
        m.MapData.assign(63, static_cast<std::uint32_t>(TileType::Plain) | (Player::NONE << 8));
        GameData::Instance().EditorMapInfo = m;
        GameData::Instance().EditorMapSlot = 0;
        world = std::make_unique<Node>("World");
        EditorPage* page = world->Create<Node>("EditorPage")->Add<EditorPage>();
        page->TileRoot = world->Create<Node>("Tiles");
        page->MainCamera = &camera;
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
        tile->Type = TileType::Plain;
        Touch::Press(0, at);
        Frame();
        Touch::Move(0, at + c.move);
        Frame();
        Touch::Release(0, at + c.move);
        Frame();
        EXPECT_EQ(tile->Type == TileType::Mountain, c.paints);
    }
}

}  // namespace
}  // namespace hex::test
