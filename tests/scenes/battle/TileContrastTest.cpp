// Every tile's power number must be readable on every tile style: rendered headless with the
// real art at the default zoom, and measured from the pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "base/Storage.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "engine/App.h"
#include "engine/Assets.h"
#include "scenes/battle/BattleScene.h"
#include "scenes/battle/MonoBattle.h"
#include "scenes/battle/MonoTile.h"

namespace hex::test {
namespace {

// WCAG relative luminance of an sRGB colour.
double Luminance(const std::uint8_t* px) {
    auto lin = [](std::uint8_t c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(px[0]) + 0.7152 * lin(px[1]) + 0.0722 * lin(px[2]);
}
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void CollectTiles(Node& n, std::vector<MonoTile*>& out) {
    if (auto* t = n.Get<MonoTile>()) out.push_back(t);
    for (auto& c : n.Children()) CollectTiles(*c, out);
}

struct Shown {
    MonoTile* View;
    Vec2 Screen;  // the number's centre, pixels from the top-left
};

class TileContrastTest : public ::testing::TestWithParam<Vec2> {
protected:
    void SetUp() override {
        Storage::Install(&store);
        AppOptions o;
        o.Headless = true;
        o.Audio = false;
        o.Rest = false;  // every frame drawn and read back
        o.Width = static_cast<int>(GetParam().x);
        o.Height = static_cast<int>(GetParam().y);
        ASSERT_TRUE(App::Instance().Init(o));
        GameSetting::AssetsRoot = std::filesystem::path(HEX_BINARY_DIR) / "apps" / "hexpanse" / "assets";
        std::string error;
        ASSERT_TRUE(LoadGameData(&error)) << error;
        RegisterBattleScene();
    }
    void TearDown() override {
        // The sheet's textures belong to this renderer: the next screen size loads them afresh.
        GlobalAsset::ClearSpriteSheet();
        AssetBundleManager::Reset();
        App::Instance().Shutdown();
        BattleCore::Instance().Reset();
        Storage::Install(nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) App::Instance().Frame(1.0f / 60);
    }

    // The numbers on screen that a person can see: not under fog, not under the interface.
    std::vector<Shown> Visible() {
        Scene* scene = App::Instance().ActiveScene();
        std::vector<MonoTile*> views;
        CollectTiles(scene->World(), views);
        MonoBattle* battle = nullptr;
        for (auto& c : scene->World().Children())
            if (auto* b = c->Get<MonoBattle>()) battle = b;
        std::vector<Shown> out;
        const float h = static_cast<float>(App::Instance().ScreenHeight());
        for (MonoTile* v : views) {
            if (!v->Power->ActiveInHierarchy() || (battle && battle->HasFog(v->GetTile()))) continue;
            const Vec2 s = scene->MainCamera().WorldToScreen(v->Power->WorldPosition());
            // Whole numbers only: not cut by the screen's edge, not under the interface.
            const float margin = scene->MainCamera().PixelsPerUnit();
            if (s.x < margin || s.x > App::Instance().ScreenWidth() - margin || s.y < margin || s.y > h - margin) continue;
            if (scene->Ui().IsOverGui(s)) continue;
            out.push_back({v, {s.x, h - s.y}});
        }
        return out;
    }

    MemoryKeyValueStore store;
};

// Each number's glyphs against the pixels right around them (its outline, or whatever lies
// there): white numbers 4.5 : 1, dimmed ones (cannot attack) 3 : 1.
TEST_P(TileContrastTest, EveryStyleShowsEveryNumberLegibly) {
    BattleCore& core = BattleCore::Instance();
    // Supplied tiles that can and cannot attack, a tile cut off from supply, a tile that landed
    // on water, three-digit power, and fog beyond the enemy's land.
    MapInfo info = MakeMap({"S1:9 P1:7 P P1:125 P2:3",
                            "P1:2 W1:7 P1:1 P S2:5",
                            "P P P P P"});
    info.HasFog = true;
    std::string error;
    ASSERT_TRUE(core.InitNew(BattleMode::Tournament, info, Seats(2, {}, {0, Player::AUTOMATOR_IDLE}), 1, &error)) << error;
    App::Instance().LoadScene("Battle");
    Frames(240);  // past the opening
    ASSERT_TRUE(core.IsMyTurn());
    // The whole board in the middle of the screen.
    const Map& map = core.TheMap();
    const Vec2 last = map.GetTileCenter(map.TileCount() - 1);
    Camera& camera = App::Instance().ActiveScene()->MainCamera();
    camera.Position = {last.x / 2, last.y / 2, camera.Position.z};
    Frames(1);

    if (const char* dir = std::getenv("HEX_CONTRAST_SHOTS"))
        App::Instance().Screenshot(std::filesystem::path(dir) / ("board-" + std::to_string(App::Instance().ScreenWidth()) + ".png"));
    const std::vector<Shown> shown = Visible();
    ASSERT_GE(shown.size(), 8u);
    bool sawDim = false, sawWhite = false, sawUnsupplied = false, sawWater = false, saw125 = false;
    for (const Shown& s : shown) {
        const Tile* t = s.View->GetTile();
        (s.View->Expandable() ? sawWhite : sawDim) = true;
        if (t->Seat() == 1 && t->Voltage <= 0) sawUnsupplied = true;
        if (t->Type == TileType::Water) sawWater = true;
        if (t->Power == 125) saw125 = true;
    }
    ASSERT_TRUE(sawDim);
    ASSERT_TRUE(sawWhite);
    ASSERT_TRUE(sawUnsupplied);
    ASSERT_TRUE(sawWater);
    ASSERT_TRUE(saw125);

    const int w = App::Instance().ScreenWidth(), h = App::Instance().ScreenHeight();
    const TableDataManager::Table* styles = TableDataManager::GetRawDataTable(TableDataSheet::TileStyle);
    ASSERT_NE(styles, nullptr);
    ASSERT_EQ(styles->size(), 24u);
    for (const auto& [entry, row] : *styles) {
        core.GetPlayer(1)->Style = entry;
        for (const Shown& s : shown) s.View->ReForce();
        Frames(1);
        const std::vector<std::uint8_t> frame = App::Instance().ReadPixels();
        if (const char* dir = std::getenv("HEX_CONTRAST_SHOTS"))
            App::Instance().Screenshot(std::filesystem::path(dir) / ("style-" + std::to_string(w) + "-" + std::to_string(entry) + ".png"));
        // The glyphs alone: each number once more in a colour nothing else has, without outline.
        std::vector<Color> colors;
        std::vector<float> outlines;
        for (const Shown& s : shown) {
            colors.push_back(s.View->Power->GetColor());
            outlines.push_back(s.View->Power->Outline);
            s.View->Power->SetColor({1, 0, 1, 1});
            s.View->Power->Outline = 0;
        }
        App::Instance().Render();
        const std::vector<std::uint8_t> mask = App::Instance().ReadPixels();
        // HEX_CONTRAST_SHOTS=DIR keeps the glyph masks for a look.
        if (const char* dir = std::getenv("HEX_CONTRAST_SHOTS"))
            App::Instance().Screenshot(std::filesystem::path(dir) / ("mask-" + std::to_string(w) + "-" + std::to_string(entry) + ".png"));
        for (std::size_t i = 0; i < shown.size(); ++i) {
            shown[i].View->Power->SetColor(colors[i]);
            shown[i].View->Power->Outline = outlines[i];
        }
        ASSERT_EQ(frame.size(), static_cast<std::size_t>(w * h * 4));
        ASSERT_EQ(mask.size(), frame.size());
        auto glyph = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= w || y >= h) return false;
            const std::uint8_t* p = &mask[static_cast<std::size_t>(y * w + x) * 4];
            return p[0] > 235 && p[1] < 20 && p[2] > 235;
        };

        const Color bg = App::Instance().ActiveScene()->MainCamera().Background;
        for (const Shown& s : shown) {
            const Tile* t = s.View->GetTile();
            SCOPED_TRACE("style " + std::to_string(entry) + ", tile " + std::to_string(t->Index) + " power " +
                         std::to_string(t->Power));
            const int r = static_cast<int>(h / 20);  // well beyond the number's size
            std::vector<double> fill, around;
            for (int y = static_cast<int>(s.Screen.y) - r; y <= static_cast<int>(s.Screen.y) + r; ++y) {
                for (int x = static_cast<int>(s.Screen.x) - r; x <= static_cast<int>(s.Screen.x) + r; ++x) {
                    if (x < 0 || y < 0 || x >= w || y >= h) continue;
                    const double l = Luminance(&frame[static_cast<std::size_t>(y * w + x) * 4]);
                    if (glyph(x, y)) {
                        fill.push_back(l);
                        continue;
                    }
                    bool near = false;  // within two pixels of a glyph
                    for (int dy = -2; dy <= 2 && !near; ++dy)
                        for (int dx = -2; dx <= 2 && !near; ++dx) near = glyph(x + dx, y + dy);
                    if (near) around.push_back(l);
                }
            }
            ASSERT_GT(fill.size(), 10u) << "the number is drawn";
            // The tile itself is drawn under it (not the bare background).
            const int side = static_cast<int>(s.Screen.x + r * 0.6f), line = static_cast<int>(s.Screen.y);
            const std::uint8_t* px = &frame[static_cast<std::size_t>(line * w + side) * 4];
            const auto near = [](std::uint8_t a, float b) { return std::abs(a - static_cast<int>(b * 255)) < 6; };
            ASSERT_FALSE(near(px[0], bg.r) && near(px[1], bg.g) && near(px[2], bg.b)) << "no tile drawn under the number";
            const double c = Contrast(Median(fill), Median(around));
            EXPECT_GE(c, s.View->Expandable() ? 4.5 : 3.0) << (s.View->Expandable() ? "white" : "dimmed");
        }
    }
}

// The smallest phone and the reference phone, both at the default zoom.
INSTANTIATE_TEST_SUITE_P(Screens, TileContrastTest, ::testing::Values(Vec2{360, 640}, Vec2{540, 960}),
                         [](const auto& screen) {
                             return std::to_string(static_cast<int>(screen.param.x)) + "x" +
                                    std::to_string(static_cast<int>(screen.param.y));
                         });

}  // namespace
}  // namespace hex::test
