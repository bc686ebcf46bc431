/*
 * Tests package loading, asset lookup, templates and sprite lookup against tiny packages written
 * to a temporary folder. SetUp creates a tables package and a templates package and points
 * GameSetting at them; a test then loads a package, or leaves it out on purpose, and checks the
 * returned value, the error text or the captured log. Some tests overwrite a manifest first to see
 * it refused.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include "EngineFixture.h"
#include "base/Log.h"

namespace hex {
namespace {

namespace fs = std::filesystem;

class AssetsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The test's name is part of the folder's name, so tests running side by side in separate
        // processes don't delete each other's files.
        dir = fs::temp_directory_path() / ("hexassets-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run may have left under the same name.
        fs::remove_all(dir);
        fs::create_directories(dir / "rawdata/tables");
        fs::create_directories(dir / "prefabs/templates");
        Write(dir / "rawdata/tables/manifest.json",
              R"({"name":"rawdata/tables","version":1,"assets":{"assets/rawdata/tables/alltables.bytes":"AllTables.bytes"}})");
        // The length is given because the text holds a zero byte, at which a plain C string would
        // end: three bytes plus the six letters of "tables" make 9.
        Write(dir / "rawdata/tables/AllTables.bytes", std::string("\x01\x02\x00tables", 9));
        // The coin is listed with an empty file name: the package only says that the template
        // exists, and the node itself comes from the registry.
        Write(dir / "prefabs/templates/manifest.json",
              R"({"name":"prefabs/templates","version":1,"assets":{"assets/prefabs/templates/coin":""}})");
        GameSetting::AssetsRoot = dir;
        GameSetting::Init();
    }
    void TearDown() override {
        fs::remove_all(dir);
        EngineTest::TearDown();
    }
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    // Binary mode keeps the bytes as given on every platform.
    static void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    fs::path dir;
};

TEST_F(AssetsTest, PackageHeads) {
    const auto& h = GameSetting::AbHeadDict;
    EXPECT_EQ(h.at("Tables").Name, "rawdata/tables");
    EXPECT_EQ(h.at("Tables").Directory, "assets/rawdata/tables/");
    // No textures/ui package exists in the test's folder, so a head is there whether or not its
    // package is.
    EXPECT_EQ(h.at("UiAtlas").Name, "textures/ui");
    EXPECT_EQ(h.at("Sounds").Directory, "assets/audios/sounds/");
    for (const auto& [key, head] : h) EXPECT_EQ(head.Version, 1) << key;
}

// The manifest lists alltables.bytes in lower case and the test asks for AllTables.bytes; both
// must lead to the same entry.
TEST_F(AssetsTest, LoadsATextAssetWhateverTheCaseOfItsPath) {
    ASSERT_FALSE(AssetBundleManager::LoadNow("rawdata/tables", 1));
    auto t = AssetLoader::LoadAsset<TextAsset>("rawdata/tables", 1, "assets/rawdata/tables/AllTables.bytes");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Bytes, std::string("\x01\x02\x00tables", 9));
    EXPECT_TRUE(AssetBundleManager::GetAssetBundle("rawdata/tables", 1));
    // After Unload the package can't be found any more, so a later load of its assets needs
    // LoadNow again.
    AssetBundleManager::Unload("rawdata/tables", 1, true);
    EXPECT_FALSE(AssetBundleManager::GetAssetBundle("rawdata/tables", 1));
}

TEST_F(AssetsTest, FailedLookupsLogTheirLines) {
    LogCapture log;
    // Must come before the LoadNow below: here the package itself is missing, afterwards only the
    // asset in it is.
    EXPECT_FALSE(AssetLoader::LoadAsset<TextAsset>("rawdata/tables", 1, "assets/rawdata/tables/AllTables.bytes"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AssetBundle not found at url: rawdata/tables version: 1"));
    AssetBundleManager::LoadNow("rawdata/tables", 1);
    EXPECT_FALSE(AssetLoader::LoadAsset<TextAsset>("rawdata/tables", 1, "assets/rawdata/tables/Missing.bytes"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Asset not found at path: assets/rawdata/tables/Missing.bytes"));
    EXPECT_FALSE(AssetLoader::LoadAssetWithSubAssets<Sprite>("textures/ui", 1, "assets/textures/ui/uisheet.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AssetBundle not found at url: textures/ui version: 1"));
}

TEST_F(AssetsTest, DownloadFailsWithTheLoadersMessageForMissingWrongOrDamagedPackages) {
    // Replaces the valid manifest from SetUp, giving the third case its damaged package. The first
    // case names a folder that was never made, the second a version the manifest doesn't have.
    Write(dir / "prefabs/templates/manifest.json", "{ not json");
    struct Case {
        std::string Url;
        int Version;
        std::string Fragment;
    };
    for (const Case& c : {Case{"audios/sounds", 1, "no package at"}, Case{"rawdata/tables", 2, "has version 1, not 2"},
                          Case{"prefabs/templates", 1, "damaged manifest"}}) {
        std::string error;
        // The url, version and error are parameters, not captures: the coroutine keeps its
        // parameters in its own frame, while the lambda object is gone after this statement and
        // its captures would go with it.
        Routines::Start([](std::string url, int v, std::string& e) -> Routine {
            e = co_await AssetBundleManager::DownloadAssetBundle(url, v);
        }(c.Url, c.Version, error));
        // `error` must stay alive until the routine has written it, which these two frames allow
        // for.
        Run(2, 0.02f);
        EXPECT_NE(error.find(c.Fragment), std::string::npos) << c.Url << ": " << error;
        EXPECT_FALSE(AssetBundleManager::GetAssetBundle(c.Url, c.Version));
    }
}

// A template needs both halves: an entry in the package and a registered maker. Coin fails until
// it is registered, and Tile fails although it is registered.
TEST_F(AssetsTest, TemplatesComeFromTheRegistryWhenThePackageListsThem) {
    AssetBundleManager::LoadNow("prefabs/templates", 1);
    LogCapture log;
    EXPECT_FALSE(GameHelper::LoadTemplate("Templates", "Coin"));  // listed, but nobody registered it
    Templates::Register("Coin", [] { return std::make_unique<Node>("Coin"); });
    auto a = GameHelper::LoadTemplate("Templates", "Coin");
    auto b = GameHelper::LoadTemplate("Templates", "Coin");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());  // a new copy each time
    Templates::Register("Tile", [] { return std::make_unique<Node>("Tile"); });
    EXPECT_FALSE(GameHelper::LoadTemplate("Templates", "Tile"));  // not in the package
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Asset not found at path: assets/prefabs/templates/Tile"));
    EXPECT_FALSE(GameHelper::LoadTemplate("Nope", "Coin"));
}

// With no sheet loaded, a single lookup gives null and a lookup by prefix gives an empty list, so
// callers must expect both.
TEST_F(AssetsTest, SpritesBeforeTheirSheetIsLoadedAreNone) {
    EXPECT_EQ(GlobalAsset::GetSpriteFromSheet("UISheet.png", "TS0"), nullptr);
    EXPECT_TRUE(GlobalAsset::GetSpritesFromSheet("UISheet.png", "Style").empty());
}

// From rawdata/tables, "../../secret" climbs out of the package to the assets root. The refusal
// comes from loading the package, before any asset is asked for.
TEST_F(AssetsTest, AManifestCannotPointOutsideItsPackage) {
    Write(dir / "rawdata/tables/manifest.json",
          R"({"name":"rawdata/tables","version":1,"assets":{"assets/rawdata/tables/x":"../../secret"}})");
    auto error = AssetBundleManager::LoadNow("rawdata/tables", 1);
    // Stops the test when there is no error, since the next line dereferences it.
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("outside"), std::string::npos);
}

}  // namespace
}  // namespace hex
