#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/LocalText.h"
#include "content/TableDataManager.h"
#include "engine/Time.h"
#include "scenes/editor/MapThumb.h"
#include "scenes/editor/MapThumbCtrl.h"

namespace hex {
namespace {

// Marker tiles: every pixel names its type and place (0xTTXXYYFF, y counted from the top of
// the picture), and the top-left pixel is clear, so a wrong offset or flip shows.
MapThumb::MiniTiles Markers(int w, int h) {
    MapThumb::MiniTiles tiles;
    for (int t = 0; t < 4; ++t) {
        auto& tile = tiles[static_cast<std::size_t>(t)];
        tile.W = w;
        tile.H = h;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                tile.Rgba.push_back(x == 0 && y == 0 ? 0u : (std::uint32_t(t + 1) << 24 | std::uint32_t(x) << 16 | std::uint32_t(y) << 8 | 0xFFu));
    }
    return tiles;
}

// The renderer as described: a 1024 x 1024 board, cells drawn in index order with rows
// counted up from the bottom, then the 800 x 640 middle, turned top row first.
std::vector<std::uint32_t> Reference(const MapInfo& info, const MapThumb::MiniTiles& small, const MapThumb::MiniTiles& large) {
    std::vector<std::uint32_t> board(1024 * 1024, MapThumb::CLEAR_COLOR);
    const bool big = info.MapCol < 32 && info.MapRow < 32;
    const auto& tiles = big ? large : small;
    const int cw = big ? 32 : 16, ch = big ? 28 : 14;
    const int ox = (1024 - cw * info.MapCol) / 2, oy = (1024 - ch * info.MapRow) / 2;
    for (std::size_t k = 0; k < info.MapData.size(); ++k) {
        const std::uint32_t t = info.MapData[k] & 0xFF;
        if (t == 0 || t > 4) continue;
        const int c = static_cast<int>(k) % info.MapCol, r = static_cast<int>(k) / info.MapCol;
        const auto& tile = tiles[t - 1];
        for (int py = 0; py < tile.H; ++py)
            for (int px = 0; px < tile.W; ++px) {
                const std::uint32_t p = tile.Rgba[static_cast<std::size_t>((tile.H - 1 - py) * tile.W + px)];
                if ((p & 0xFF) == 0) continue;
                const int bx = ox + c * cw + (r % 2 ? cw / 2 : 0) + px, by = oy + r * ch + py;
                if (bx >= 0 && bx < 1024 && by >= 0 && by < 1024) board[static_cast<std::size_t>(by * 1024 + bx)] = p;
            }
    }
    std::vector<std::uint32_t> thumb(800 * 640);
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 800; ++x)
            thumb[static_cast<std::size_t>((639 - y) * 800 + x)] = board[static_cast<std::size_t>((192 + y) * 1024 + 112 + x)];
    return thumb;
}

MapInfo Map(int cols, int rows) {
    MapInfo info;
    info.MapCol = cols;
    info.MapRow = rows;
    for (int k = 0; k < cols * rows; ++k) info.MapData.push_back(static_cast<std::uint32_t>(1 + k % 5));  // types 1 to 4 and an unknown 5
    return info;
}

// thumbnail pixel (x, y), y up from the bottom
std::uint32_t At(const std::vector<std::uint32_t>& px, int x, int y) { return px[static_cast<std::size_t>((639 - y) * 800 + x)]; }

TEST(MapThumb, DrawsLikeTheBoardItIsCutFrom) {
    const auto small = Markers(16, 18), large = Markers(32, 36);
    for (const auto& [cols, rows] : {std::pair{25, 25}, std::pair{63, 63}, std::pair{31, 33}, std::pair{7, 9},
                                     std::pair{200, 7}, std::pair{40, 12}}) {
        const MapInfo info = Map(cols, rows);
        EXPECT_EQ(MapThumb::Draw(&info, small, large), Reference(info, small, large)) << cols << " x " << rows;
    }
}

TEST(MapThumb, PicksTheTileSizeByTheMapAndPlacesRowZeroLowest) {
    const auto small = Markers(16, 18), large = Markers(32, 36);
    // 25 x 25: large tiles, grid 800 x 700 centred: cell (0, 0) starts at board (112, 162),
    // which is 30 pixels below the thumbnail's bottom edge.
    MapInfo info = Map(25, 25);
    info.MapData.assign(625, 0);
    info.MapData[0] = 1;   // plain at the lower left
    info.MapData[25] = 4;  // water on row 1, half a cell to the right
    auto px = MapThumb::Draw(&info, small, large);
    // Thumbnail row 0 is the tile's picture row 30 from its bottom (35 - 30 = 5 from its top).
    EXPECT_EQ(At(px, 3, 0), 0x01030500u | 0xFF);
    // Row 1 of the map: 28 pixels up and 16 to the right.
    EXPECT_EQ(At(px, 16 + 3, 28 - 30 + 10), 0x04031900u | 0xFF);
    EXPECT_EQ(At(px, 700, 300), MapThumb::CLEAR_COLOR);

    // 31 columns but 33 rows: the small tiles.
    info = Map(31, 33);
    info.MapData.assign(31 * 33, 0);
    info.MapData[0] = 2;
    px = MapThumb::Draw(&info, small, large);
    const int ox = (1024 - 16 * 31) / 2 - 112, oy = (1024 - 14 * 33) / 2 - 192;
    EXPECT_EQ(At(px, ox + 5, oy + 2), 0x02050F00u | 0xFF);  // picture row 17 - 2 = 15
}

TEST(MapThumb, SkipsUnknownTypesAndClipsWhatLeavesTheBoard) {
    const auto small = Markers(16, 18), large = Markers(32, 36);
    MapInfo info = Map(9, 9);
    for (auto& w : info.MapData) w = 7;  // no such tile type
    auto px = MapThumb::Draw(&info, small, large);
    EXPECT_EQ(px, std::vector<std::uint32_t>(800 * 640, MapThumb::CLEAR_COLOR));

    // No map, or a map without cells: all clear. Fewer words than cells draws what is there.
    EXPECT_EQ(MapThumb::Draw(nullptr, small, large), px);
    MapInfo empty;
    empty.MapData.clear();
    EXPECT_EQ(MapThumb::Draw(&empty, small, large), px);
    MapInfo shortMap = Map(9, 9);
    shortMap.MapData.resize(3);
    EXPECT_EQ(MapThumb::Draw(&shortMap, small, large), Reference(shortMap, small, large));

    // A map far wider than the board stays inside the buffer.
    MapInfo wide = Map(2000, 3);
    EXPECT_EQ(MapThumb::Draw(&wide, small, large).size(), 800u * 640u);
}

TEST(MapThumb, MiniTilesComeFromOurSvgAtTheirExactSizes) {
    std::ifstream in(std::string(HEX_SOURCE_DIR) + "/content/art/mini/MiniPlain.svg");
    std::stringstream svg;
    svg << in.rdbuf();
    for (const auto& [w, h] : {std::pair{16, 18}, std::pair{32, 36}}) {
        const auto px = RasteriseSvg(svg.str(), w, h);
        ASSERT_TRUE(px);
        ASSERT_EQ(px->size(), static_cast<std::size_t>(w * h));
        EXPECT_EQ((*px)[static_cast<std::size_t>(h / 2 * w + w / 2)] & 0xFF, 0xFFu) << "the middle is drawn";
        EXPECT_EQ((*px)[0] & 0xFF, 0u) << "the corner outside the hexagon is clear";
    }
}

TEST(MapThumb, ShrinksByCoverageWithoutDarkeningClearPixels) {
    const std::uint32_t grey0 = 0x000000FFu, grey90 = 0x5A5A5AFFu, grey180 = 0xB4B4B4FFu;
    struct Case {
        const char* What;
        int W, H, ToW, ToH;
        std::vector<std::uint32_t> In, Out;
    };
    std::vector<std::uint32_t> stripe(11, grey0);
    stripe[10] = 0xDCDCDCFFu;  // 220
    const Case cases[] = {
        // A clear neighbour thins the colour instead of blackening it.
        {"half clear", 2, 1, 1, 1, {0xFF0000FFu, 0x00000000u}, {0xFF000080u}},
        // Thirds into halves: 0 and half of 90, then half of 90 and 180.
        {"fractional", 3, 1, 2, 1, {grey0, grey90, grey180}, {0x1E1E1EFFu, 0x969696FFu}},
        // Boxes of 5 with a short last one: the second half holds 4.5 pixels of 0 and one of 220.
        {"short last box", 11, 1, 2, 1, stripe, {grey0, 0x282828FFu}},
        {"columns and rows", 2, 2, 1, 1, {grey0, grey180, grey180, grey0}, {grey90}},
        {"not smaller", 3, 1, 3, 1, {grey0, grey90, grey180}, {grey0, grey90, grey180}},
    };
    for (const Case& c : cases) EXPECT_EQ(MapThumb::Shrink(c.In, c.W, c.H, c.ToW, c.ToH), c.Out) << c.What;

    // A whole picture of one colour stays that colour at the sizes thumbnails are shown.
    const std::vector<std::uint32_t> plain(800 * 640, 0x5C9A4AFFu);
    for (const auto& [w, h] : {std::pair{142, 114}, std::pair{190, 152}, std::pair{285, 228}, std::pair{7, 3}})
        EXPECT_EQ(MapThumb::Shrink(plain, 800, 640, w, h), std::vector<std::uint32_t>(std::size_t(w) * std::size_t(h), 0x5C9A4AFFu))
            << w << " x " << h;
}

TEST(MapThumbCtrl, ThePictureFollowsItsSizeOnScreen) {
    MapThumb::Instance().SetTiles(Markers(16, 18), Markers(32, 36));
    Time::Reset();
    Canvas canvas;
    canvas.Resize(540, 960);
    auto button = MapThumbCtrl::Build("Gate");
    button->SetLocalScale(0.75f);
    auto* ctrl = button->Get<MapThumbCtrl>();
    canvas.AddChild(std::move(button));
    const MapInfo info = Map(9, 9);
    ctrl->InitThumb(&info);  // not laid out yet: it lays itself out first
    auto size = [&] { return std::pair{ctrl->Thumb->Picture->Tex->Width(), ctrl->Thumb->Picture->Tex->Height()}; };
    EXPECT_EQ(size(), (std::pair{142, 114})) << "380 x 304 units, three quarters, half a pixel each";
    EXPECT_EQ(ctrl->Thumb->Picture->Src.w, 142.0f);

    auto frame = [&] {
        Time::Advance(1.0f / 60);
        Node::RunUpdate(canvas, 1.0f / 60);
        Node::RunLateUpdate(canvas, 1.0f / 60);
        canvas.Layout();
    };
    frame();
    canvas.Resize(1080, 1920);
    frame();
    EXPECT_EQ(size(), (std::pair{142, 114})) << "a new size is drawn once it has held for a frame";
    frame();
    EXPECT_EQ(size(), (std::pair{285, 228}));
    MapThumb::Instance().Reset();
}

TEST(MapThumbCtrl, InitialisersSetWhatTheyShow) {
    TableDataManager::Reset();
    auto root = MapThumbCtrl::Build("Thumb");
    auto* ctrl = root->Get<MapThumbCtrl>();
    ctrl->EditorEmpty();
    EXPECT_EQ(ctrl->Name->Text, LocalText::EMPTY_SLOT());
    EXPECT_EQ(ctrl->Bottom->GetColor(), MapThumbCtrl::STRIP_EMPTY);
    ctrl->EditorLocked();
    EXPECT_EQ(ctrl->Name->Text, LocalText::LOCKED());
    EXPECT_EQ(ctrl->Bottom->GetColor(), MapThumbCtrl::STRIP_LOCKED);
    MapInfo info;
    info.Name = "Isles";
    ctrl->EditorExisted(info);
    EXPECT_EQ(ctrl->Name->Text, "Isles");
    EXPECT_EQ(ctrl->Bottom->GetColor(), MapThumbCtrl::STRIP_EXISTED);

    ctrl->InitChapter("Chapter 2", "Needs 24 stars", true);
    EXPECT_EQ(ctrl->Status->Text, "Needs 24 stars");
    EXPECT_TRUE(ctrl->Lock->ActiveSelf());
    ctrl->InitChapter("Chapter 1", "5/36", false);
    EXPECT_FALSE(ctrl->Lock->ActiveSelf());

    ctrl->InitGate("1-3", 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ctrl->Stars[static_cast<std::size_t>(i)]->GetColor(), i < 2 ? Color::White() : MapThumbCtrl::HOLLOW);

    // A new picture lets the old one's texture go.
    MapThumb::Instance().SetTiles(Markers(16, 18), Markers(32, 36));
    ctrl->InitThumb(&info);
    std::weak_ptr<Texture> first = ctrl->Thumb->Picture->Tex;
    EXPECT_EQ(ctrl->Thumb->Picture->Tex->Width(), 800);
    EXPECT_EQ(ctrl->Thumb->Picture->Tex->Height(), 640);
    ctrl->InitThumb(nullptr);
    EXPECT_TRUE(first.expired());
    MapThumb::Instance().Reset();
}

}  // namespace
}  // namespace hex
