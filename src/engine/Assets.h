#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/AssetKey.h"
#include "engine/Audio.h"
#include "engine/Graphics.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/SpriteSheet.h"

namespace hex {

struct AssetBundleHead {
    std::string Name;       // the package's file name, e.g. "rawdata/tables"
    int Version = 1;
    std::string Directory;  // the folder prefix of its assets, e.g. "assets/rawdata/tables/"
};

namespace AssetBundleKey {
inline const std::string Tables = "Tables";
inline const std::string UiAtlas = "UiAtlas";
inline const std::string Templates = "Templates";
inline const std::string Sounds = "Sounds";
}  // namespace AssetBundleKey

namespace AssetName {
inline const std::string AllTables = "AllTables.bytes";
inline const std::string UISheet = "UISheet.png";
inline const std::string AchievementComplete = "AchievementComplete", Coin = "Coin", CollectionLite = "CollectionLite",
                         CollectionPage = "CollectionPage", CreatorForm = "CreatorForm", Fog = "Fog",
                         GameAssistant = "GameAssistant", GamePause = "GamePause", GameResult = "GameResult",
                         GameSummary = "GameSummary", GateChapterPage = "GateChapterPage", GateResult = "GateResult",
                         GetTileStyle = "GetTileStyle", HudBubble = "HudBubble", HudFloating = "HudFloating",
                         LanguageSelector = "LanguageSelector", LeaderboardPage = "LeaderboardPage",
                         MapDetail = "MapDetail", PlaygroundPage = "PlaygroundPage", PopupRoot = "PopupRoot",
                         ProductionStaff = "ProductionStaff", PurchasePrompt = "PurchasePrompt", Ripple = "Ripple",
                         SponsorBreak = "SponsorBreak", StandardHint = "StandardHint", Target = "Target", Tile = "Tile";
inline const std::string UI_Achieve = "UI_Achieve.wav", UI_Bubble = "UI_Bubble.wav", UI_Click = "UI_Click.wav",
                         UI_Collapse = "UI_Collapse.wav", UI_Digital = "UI_Digital.wav", UI_Error = "UI_Error.wav",
                         UI_Fight = "UI_Fight.wav", UI_Ocean = "UI_Ocean.wav", UI_Pay = "UI_Pay.wav",
                         UI_Placed = "UI_Placed.wav", UI_Star1 = "UI_Star1.wav", UI_Star2 = "UI_Star2.wav",
                         UI_Star3 = "UI_Star3.wav", UI_Switch = "UI_Switch.wav", UI_Victory = "UI_Victory.wav",
                         UI_Warning = "UI_Warning.wav";
const std::vector<std::string>& Templates();
const std::vector<std::string>& Sounds();
}  // namespace AssetName

namespace SpriteName {
inline const std::string Tile = "Tile", Tile0 = "TS0", TileTarget = "TST", TileMountain = "TS_Mountain",
                         TileStronghold = "TS_Stronghold", TileWater = "TS_Water", Creep = "Creep",
                         Neutral = "Neutral", IconEyeOff = "IconEyeOff", IconEyeOn = "IconEyeOn",
                         IconRotatableOn = "IconRotatableOn", IconRotatableOff = "IconRotatableOff",
                         IconPlus = "IconPlus", IconMinus = "IconMinus", IconChecked = "IconChecked",
                         IconClose = "IconClose", IconCoin = "IconCoin", IconVideo = "IconVideo",
                         IconStar = "IconStar", IconLock = "IconLock", IconHome = "IconHome",
                         IconRetry = "IconRetry", IconNext = "IconNext";
const std::vector<std::string>& Fixed();
}  // namespace SpriteName

// The package heads, filled once by Init().
class GameSetting {
public:
    static inline std::map<std::string, AssetBundleHead> AbHeadDict;
    static void Init();
    // Where the package folders are (beside the game, or --assets).
    static inline std::filesystem::path AssetsRoot = "assets";
};

struct TextAsset {
    std::string Name;
    std::string Bytes;
};

// A package: a folder with a manifest of its assets (asset path -> file in the folder).
class AssetBundle {
public:
    static std::shared_ptr<AssetBundle> Open(const std::filesystem::path& folder, int version, std::string* error);
    const std::string& Name() const { return _name; }
    int Version() const { return _version; }
    bool Contains(const std::string& lowerPath) const { return _assets.count(lowerPath) != 0; }
    // The file of an asset; empty for assets made in code (templates).
    std::optional<std::filesystem::path> FileOf(const std::string& lowerPath) const;
    std::vector<std::string> AssetPaths() const;

private:
    std::string _name;
    int _version = 0;
    std::filesystem::path _folder;
    std::map<std::string, std::string> _assets;
};
using AssetBundlePtr = std::shared_ptr<AssetBundle>;

struct AssetBundleRef {
    std::string Url;
    int Version = 0;
    AssetBundlePtr Bundle;
};

class AssetBundleManager {
public:
    // Loads the package over a frame or two unless it is loaded; fails with the loader's message.
    static Routine DownloadAssetBundle(std::string url, int version);
    static AssetBundlePtr GetAssetBundle(const std::string& url, int version);
    static void Unload(const std::string& url, int version, bool allObjects);
    // The same load at once; the error message, or none when it is loaded.
    static std::optional<std::string> LoadNow(const std::string& url, int version);
    static std::string Id(const std::string& url, int version) { return url + std::to_string(version); }
    static void ClearCache();
    static void Reset();

private:
    static inline std::map<std::string, AssetBundleRef> _loaded;
};

// Builds a named object tree: the templates package is a registry of these.
using TemplateBuilder = std::function<std::unique_ptr<Node>()>;
class Templates {
public:
    static void Register(const std::string& name, TemplateBuilder builder);
    static bool Has(const std::string& name);
    static std::unique_ptr<Node> Build(const std::string& name);
    static void Reset();
};

class AssetLoader {
public:
    // The asset at `path` (looked up lower-cased) of the package, as a new copy for the caller.
    template <typename T>
    static auto LoadAsset(const std::string& url, int version, const std::string& path) {
        if constexpr (std::is_same_v<T, Node>) return LoadTemplate(url, version, path);
        else if constexpr (std::is_same_v<T, TextAsset>) return LoadText(url, version, path);
        else if constexpr (std::is_same_v<T, Texture>) return LoadTexture(url, version, path);
        else if constexpr (std::is_same_v<T, SoundClip>) return LoadSound(url, version, path);
        else static_assert(std::is_same_v<T, Node>, "no loader for this asset type");
    }
    // The sprites of a sheet, or none.
    template <typename T>
    static std::optional<std::vector<SpritePtr>> LoadAssetWithSubAssets(const std::string& url, int version,
                                                                        const std::string& path) {
        static_assert(std::is_same_v<T, Sprite>, "sheets hold sprites");
        return LoadSprites(url, version, path);
    }
    // The same over a frame; the result goes to `done`.
    template <typename T, typename Fn>
    static Routine LoadAssetAsync(std::string url, int version, std::string path, Fn done) {
        co_await WaitFrame();
        done(LoadAsset<T>(url, version, path));
    }
    template <typename T, typename Fn>
    static Routine LoadAssetWithSubAssetsAsync(std::string url, int version, std::string path, Fn done) {
        co_await WaitFrame();
        done(LoadAssetWithSubAssets<T>(url, version, path));
    }

    static std::unique_ptr<Node> LoadTemplate(const std::string& url, int version, const std::string& path);
    static std::shared_ptr<TextAsset> LoadText(const std::string& url, int version, const std::string& path);
    static TexturePtr LoadTexture(const std::string& url, int version, const std::string& path);
    static SoundClipPtr LoadSound(const std::string& url, int version, const std::string& path);
    static std::optional<std::vector<SpritePtr>> LoadSprites(const std::string& url, int version, const std::string& path);
    // The sheet with no page read yet; none when it is missing or damaged (logged).
    static SpriteSheetPtr OpenSheet(const std::string& url, int version, const std::string& path);

private:
    static AssetBundlePtr Find(const std::string& url, int version, const std::string& path,
                               std::optional<std::filesystem::path>* file);
};

// Named sprites of the loaded sheets. Loading a sheet reads its first page; a later page is read
// when one of its sprites is first asked for.
class GlobalAsset {
public:
    static void LoadSpriteSheet(const std::string& assetBundleKey, const std::string& assetName);
    // The loaded sheet itself, or none.
    static SpriteSheetPtr Sheet(const std::string& assetName);
    static SpritePtr GetSpriteFromSheet(const std::string& assetName, const std::string& spriteName);
    static std::vector<SpritePtr> GetSpritesFromSheet(const std::string& assetName, const std::string& spriteNamePart);
    static void DeleteSpriteSheet(const std::string& assetName);
    static void ClearSpriteSheet();
    static bool HasSheet(const std::string& assetName);

private:
    static inline std::map<std::string, SpriteSheetPtr> _sheets;
};

namespace GameHelper {
// A new object from the named template of a registered package; the caller parents it.
std::unique_ptr<Node> LoadTemplate(const std::string& packageKey, const std::string& assetName);
}  // namespace GameHelper

}  // namespace hex
