/*
 * Checks the built art and sound packages against the names the game asks for. The first two tests
 * compare files on disk with the fixed names and the content tables; the last loads the sheet and
 * the tables through the runtime's package manager, loader and sprite cache. Each test skips
 * itself when its package is not built. The last one works on global state, so it resets that
 * state before and after.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/Routine.h"
#include "engine/Time.h"

namespace hex {
namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives a null value, which callers can test for; malformed JSON
// throws from the parser instead.
nlohmann::json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    nlohmann::json j;
    if (in) in >> j;
    return j;
}

// Every sprite the game asks the sheet for is in the built sheet: the fixed names and the
// ones the content tables name (tile styles, ladder maps, achievements).
TEST(ArtCoverage, TheSheetHoldsEverySpriteTheGameNames) {
    const fs::path sheet = fs::path(HEX_BINARY_DIR) / "apps/hexpanse/assets/textures/ui/UISheet.json";
    if (!fs::exists(sheet)) GTEST_SKIP() << "the game's packages are not built";
    std::set<std::string> have;
    // Kept in a variable because at() returns a reference into it: looping straight over
    // ReadJson(sheet).at(...) would walk a destroyed temporary.
    const auto built = ReadJson(sheet);
    for (auto& s : built.at("sprites")) have.insert(s.at("name").get<std::string>());

    std::set<std::string> wanted(SpriteName::Fixed().begin(), SpriteName::Fixed().end());
    const fs::path tables = fs::path(HEX_SOURCE_DIR) / "content/tables";
    // Pairs each table with the field in which its rows name a sprite.
    for (const auto& [file, field] : {std::pair{"TileStyleTableData.json", "Image"}, std::pair{"LadderMapTableData.json", "Icon"},
                                      std::pair{"AchievementTableData.json", "Icon"}}) {
        const auto j = ReadJson(tables / file);
        // A table that isn't there adds no names; rows without the field are passed over as well.
        if (j.is_null()) continue;
        for (auto& row : j.at("rows"))
            if (row.contains(field)) wanted.insert(row.at(field).get<std::string>());
    }
    for (const auto& name : wanted) EXPECT_TRUE(have.count(name)) << "no sprite '" << name << "' in UISheet.png";
}

// A missing file stops the test at once, while a file of 2000 bytes or less is reported and the
// loop goes on to the next sound.
TEST(ArtCoverage, EverySoundIsGenerated) {
    const fs::path dir = fs::path(HEX_BINARY_DIR) / "apps/hexpanse/assets/audios/sounds";
    if (!fs::exists(dir)) GTEST_SKIP() << "the game's packages are not built";
    for (const auto& name : AssetName::Sounds()) {
        const fs::path wav = dir / name;
        ASSERT_TRUE(fs::exists(wav)) << name;
        EXPECT_GT(fs::file_size(wav), 2000u) << name << " is too short to hear";
    }
}

}  // namespace
}  // namespace hex

namespace hex {
namespace {

// The built sheet through the game's own path: package, loader, sprite cache.
TEST(ArtCoverage, TheBuiltSheetLoadsThroughTheGlobalCache) {
    const fs::path root = fs::path(HEX_BINARY_DIR) / "apps/hexpanse/assets";
    if (!fs::exists(root / "textures/ui/manifest.json")) GTEST_SKIP() << "the game's packages are not built";
    // Drops packages and sprites left by earlier tests, so that what is found below comes from
    // this load.
    AssetBundleManager::Reset();
    GlobalAsset::ClearSpriteSheet();
    GameSetting::AssetsRoot = root;
    GameSetting::Init();
    const auto& head = GameSetting::AbHeadDict.at(AssetBundleKey::UiAtlas);
    // LoadNow returns an error when it fails, so false means the package loaded.
    ASSERT_FALSE(AssetBundleManager::LoadNow(head.Name, head.Version));
    GlobalAsset::LoadSpriteSheet(AssetBundleKey::UiAtlas, AssetName::UISheet);
    auto tile = GlobalAsset::GetSpriteFromSheet(AssetName::UISheet, SpriteName::Tile0);
    ASSERT_TRUE(tile);
    EXPECT_NEAR(tile->WorldSize().x, 1.94f, 0.01f);  // a hex of size 1.12, flat to flat
    // Point to point is twice the size, 2 * 1.12 = 2.24; flat to flat is sqrt(3) * 1.12, about
    // 1.94.
    EXPECT_NEAR(tile->WorldSize().y, 2.24f, 0.01f);
    EXPECT_EQ(GlobalAsset::GetSpritesFromSheet(AssetName::UISheet, "TileStyle").size(), 24u);
    GlobalAsset::DeleteSpriteSheet(AssetName::UISheet);
    EXPECT_FALSE(GlobalAsset::GetSpriteFromSheet(AssetName::UISheet, SpriteName::Tile0));

    std::shared_ptr<TextAsset> tables;
    const auto& t = GameSetting::AbHeadDict.at(AssetBundleKey::Tables);
    AssetBundleManager::LoadNow(t.Name, t.Version);
    // The callback writes to the local `tables` by reference, so the routine must not outlive this
    // test; the Reset below sees to that.
    Routines::Start(AssetLoader::LoadAssetAsync<TextAsset>(t.Name, t.Version, t.Directory + AssetName::AllTables,
                                                           [&](std::shared_ptr<TextAsset> a) { tables = a; }));
    // No fixture drives the clock here, so one frame is run by hand to let the load finish.
    Time::Advance(0.02f);
    Routines::RunFrame();
    // The tables file may be absent from a build, and the result is checked only when it is there.
    if (fs::exists(root / "rawdata/tables/AllTables.bytes")) {
        ASSERT_TRUE(tables);
        EXPECT_GT(tables->Bytes.size(), 100u);
    }
    Routines::Reset();
    AssetBundleManager::Reset();
}

}  // namespace
}  // namespace hex
