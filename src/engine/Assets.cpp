/*
 * Finds named assets in packages and turns them into text, textures, sounds, sprite sheets or
 * object trees. A package is a folder read through its manifest and kept in a table under url and
 * version; the loaders only look in that table, so a package must be loaded before its assets are
 * asked for. Asset paths are compared in lower case throughout. Templates differ from the other
 * kinds: the manifest lists them, but a registered builder function makes the object.
 * GameSetting::Init has to run before calls that take a package key, because they get url, version
 * and folder prefix from its table.
 */
#include "engine/Assets.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "base/Log.h"

namespace hex {

namespace AssetName {
const std::vector<std::string>& Templates() {
    static const std::vector<std::string> list{
        AchievementComplete, Coin, CollectionLite, CollectionPage, CreatorForm, Fog, GameAssistant, GamePause,
        GameResult, GameSummary, GateChapterPage, GateResult, GetTileStyle, HudBubble, HudFloating, LanguageSelector,
        LeaderboardPage, MapDetail, PlaygroundPage, PopupRoot, ProductionStaff, PurchasePrompt, Ripple, SponsorBreak, StandardHint,
        Target, Tile};
    return list;
}
const std::vector<std::string>& Sounds() {
    static const std::vector<std::string> list{UI_Achieve, UI_Bubble, UI_Click,  UI_Collapse, UI_Digital, UI_Error,
                                               UI_Fight,   UI_Ocean,  UI_Pay,    UI_Placed,   UI_Star1,   UI_Star2,
                                               UI_Star3,   UI_Switch, UI_Victory, UI_Warning};
    return list;
}
}  // namespace AssetName

namespace SpriteName {
// Holds the constants' values, not their identifiers: Tile0 stands in the list as "TS0".
const std::vector<std::string>& Fixed() {
    static const std::vector<std::string> list{Tile,      Tile0,      TileTarget,      TileMountain,    TileStronghold,
                                               TileWater, Creep,      Neutral,         IconEyeOff,      IconEyeOn,
                                               IconRotatableOn, IconRotatableOff, IconPlus, IconMinus, IconChecked,
                                               IconClose, IconCoin,   IconVideo,       IconStar,        IconLock,
                                               IconHome,  IconRetry,  IconNext};
    return list;
}
}  // namespace SpriteName

// Each head's Name serves twice, as the folder under AssetsRoot and as the url the loaders look
// up. Directory must end in a slash, because callers append the asset name directly.
void GameSetting::Init() {
    AbHeadDict.clear();
    AbHeadDict[AssetBundleKey::Tables] = {"rawdata/tables", 1, "assets/rawdata/tables/"};
    AbHeadDict[AssetBundleKey::UiAtlas] = {"textures/ui", 1, "assets/textures/ui/"};
    AbHeadDict[AssetBundleKey::Templates] = {"prefabs/templates", 1, "assets/prefabs/templates/"};
    AbHeadDict[AssetBundleKey::Sounds] = {"audios/sounds", 1, "assets/audios/sounds/"};
}

// --------------------------------------------------------------------------- AssetBundle

AssetBundlePtr AssetBundle::Open(const std::filesystem::path& folder, int version, std::string* error) {
    // Every failure leaves through here, so the caller gets null together with a reason; `error`
    // itself may be null.
    auto fail = [&](const std::string& why) -> AssetBundlePtr {
        if (error) *error = why;
        return nullptr;
    };
    std::ifstream in(folder / "manifest.json", std::ios::binary);
    if (!in) return fail("no package at " + folder.string());
    nlohmann::json j;
    // The try covers bad JSON, missing keys and values of the wrong type, since at() and get()
    // throw on them. The half-filled bundle is dropped when an exception leaves the block.
    try {
        in >> j;
        auto b = std::make_shared<AssetBundle>();
        b->_folder = folder;
        b->_name = j.at("name").get<std::string>();
        b->_version = j.at("version").get<int>();
        // The match is exact: a newer package is refused just like an older one.
        if (b->_version != version)
            return fail("package " + b->_name + " has version " + std::to_string(b->_version) + ", not " +
                        std::to_string(version));
        for (auto& [path, file] : j.at("assets").items()) {
            const std::string f = file.get<std::string>();
            // A leading slash is refused because joining an absolute path would discard the
            // folder. Any ".." is refused too, even inside a name such as "a..b.png". An empty
            // name passes: it marks an asset that has no file.
            if (f.find("..") != std::string::npos || (!f.empty() && f[0] == '/'))
                return fail("package " + b->_name + " names a file outside itself: " + f);
            // Only the key is lowered; the file name keeps its case for file systems that tell
            // cases apart. Paths differing only in case fall on one key, and the last one read
            // wins.
            b->_assets[ToLower(path)] = f;
        }
        return b;
    } catch (const std::exception& e) {
        return fail("damaged manifest in " + folder.string() + ": " + e.what());
    }
}

// Gives none both for an unlisted path and for one listed without a file; Contains tells the two
// apart. The path must already be lower case.
std::optional<std::filesystem::path> AssetBundle::FileOf(const std::string& lowerPath) const {
    auto it = _assets.find(lowerPath);
    if (it == _assets.end() || it->second.empty()) return std::nullopt;
    return _folder / it->second;
}

// The paths come out lower-cased and sorted, as the map keeps them.
std::vector<std::string> AssetBundle::AssetPaths() const {
    std::vector<std::string> out;
    for (auto& [k, v] : _assets) out.push_back(k);
    return out;
}

// --------------------------------------------------------------------------- manager

std::optional<std::string> AssetBundleManager::LoadNow(const std::string& url, int version) {
    // The version is part of the key, so "rawdata/tables" at version 1 is stored as
    // "rawdata/tables1" and another version gets its own entry.
    const std::string id = Id(url, version);
    // No message means success, so a package already in the table counts as loaded and its
    // manifest is not read again.
    if (_loaded.count(id)) return std::nullopt;
    std::string error;
    auto bundle = AssetBundle::Open(GameSetting::AssetsRoot / url, version, &error);
    // Nothing is stored on failure, so a later call tries the folder again.
    if (!bundle) return error;
    _loaded[id] = {url, version, bundle};
    Log::Info("Asset package loaded: " + id);
    return std::nullopt;
}

// The url is taken by value because the coroutine still needs it after the wait, when the caller's
// string may be gone.
Routine AssetBundleManager::DownloadAssetBundle(std::string url, int version) {
    co_await WaitFrame();
    if (auto error = LoadNow(url, version)) {
        Log::Error("Asset package " + url + " failed: " + *error);
        co_await Routine::Fail(*error);
    }
}

// Never loads anything. The returned pointer shares ownership, so a bundle stays usable for its
// holder after Unload.
AssetBundlePtr AssetBundleManager::GetAssetBundle(const std::string& url, int version) {
    auto it = _loaded.find(Id(url, version));
    return it == _loaded.end() ? nullptr : it->second.Bundle;
}

void AssetBundleManager::Unload(const std::string& url, int version, bool /*allObjects*/) {
    // Loaded objects are shared copies: they live on with their users either way.
    _loaded.erase(Id(url, version));
}

void AssetBundleManager::ClearCache() {}

void AssetBundleManager::Reset() { _loaded.clear(); }

// --------------------------------------------------------------------------- templates

namespace {
// A static inside a function exists from its first use, so builders can be registered even while
// other files' globals are being set up.
std::map<std::string, TemplateBuilder>& Builders() {
    static std::map<std::string, TemplateBuilder> b;
    return b;
}
}  // namespace

// Registering a name again, in whatever case, replaces the earlier builder.
void Templates::Register(const std::string& name, TemplateBuilder builder) { Builders()[ToLower(name)] = std::move(builder); }
bool Templates::Has(const std::string& name) { return Builders().count(ToLower(name)) != 0; }
std::unique_ptr<Node> Templates::Build(const std::string& name) {
    auto it = Builders().find(ToLower(name));
    // Calling an empty std::function would throw, so an empty builder counts as a missing template
    // here, although Has reports it.
    if (it == Builders().end() || !it->second) return nullptr;
    return it->second();
}
void Templates::Reset() { Builders().clear(); }

// --------------------------------------------------------------------------- loader

// The loaded package holding `path`; with `file`, also the file behind it (an asset listed
// without one then fails, logged like a missing one).
AssetBundlePtr AssetLoader::Find(const std::string& url, int version, const std::string& path,
                                 std::optional<std::filesystem::path>* file) {
    auto bundle = AssetBundleManager::GetAssetBundle(url, version);
    if (!bundle) {
        Log::Error("AssetBundle not found at url: " + url + " version: " + std::to_string(version));
        return nullptr;
    }
    const std::string lower = ToLower(path);
    // Listing and file are checked separately: a template is listed without a file and must pass
    // when the caller asks for none.
    if (!bundle->Contains(lower)) {
        Log::Error("Asset not found at path: " + path);
        return nullptr;
    }
    if (file) {
        *file = bundle->FileOf(lower);
        if (!*file) {
            Log::Error("Asset not found at path: " + path);
            return nullptr;
        }
    }
    return bundle;
}

std::unique_ptr<Node> AssetLoader::LoadTemplate(const std::string& url, int version, const std::string& path) {
    // Called only to check that the package is loaded and lists the template; the bundle itself is
    // not needed.
    if (!Find(url, version, path, nullptr)) return nullptr;
    const std::string lower = ToLower(path);
    // Keeps the part after the last slash: "assets/prefabs/templates/coin" gives "coin". Without a
    // slash, npos + 1 wraps to 0 and the whole string is kept.
    const std::string name = lower.substr(lower.find_last_of('/') + 1);
    auto node = Templates::Build(name);
    if (!node) Log::Error("Asset not found at path: " + path);
    return node;
}

std::shared_ptr<TextAsset> AssetLoader::LoadText(const std::string& url, int version, const std::string& path) {
    std::optional<std::filesystem::path> file;
    if (!Find(url, version, path, &file)) return nullptr;
    // Binary mode keeps the bytes exactly as stored, with no line-end conversion.
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        Log::Error("Asset not found at path: " + path);
        return nullptr;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    auto t = std::make_shared<TextAsset>();
    // The name is that of the file on disk, which can differ from the asset path asked for.
    t->Name = file->filename().string();
    t->Bytes = ss.str();
    return t;
}

TexturePtr AssetLoader::LoadTexture(const std::string& url, int version, const std::string& path) {
    std::optional<std::filesystem::path> file;
    if (!Find(url, version, path, &file)) return nullptr;
    return Texture::Load(*file, true);
}

// Without an audio device this still gives a clip, a silent one, but an unlisted asset gives null
// either way because Find runs first.
SoundClipPtr AssetLoader::LoadSound(const std::string& url, int version, const std::string& path) {
    std::optional<std::filesystem::path> file;
    if (!Find(url, version, path, &file)) return nullptr;
    return SoundClip::Load(file->string());
}

SpriteSheetPtr AssetLoader::OpenSheet(const std::string& url, int version, const std::string& path) {
    std::optional<std::filesystem::path> file;
    if (!Find(url, version, path, &file)) return nullptr;
    std::string error;
    auto sheet = SpriteSheet::Open(*file, &error);
    if (!sheet) Log::Error(error);
    return sheet;
}

// Opens the sheet afresh on each call and reads all its pages at once; one page that fails makes
// the whole result none.
std::optional<std::vector<SpritePtr>> AssetLoader::LoadSprites(const std::string& url, int version,
                                                               const std::string& path) {
    auto sheet = OpenSheet(url, version, path);
    if (!sheet) return std::nullopt;
    for (int p = 0; p < sheet->PageCount(); ++p)
        if (!sheet->LoadPage(p)) return std::nullopt;
    return sheet->All();
}

// --------------------------------------------------------------------------- GlobalAsset

void GlobalAsset::LoadSpriteSheet(const std::string& key, const std::string& assetName) {
    // Sheets are held by asset name alone, so a name already present is not loaded again even
    // under another package key. The name's case matters here, though not in the path below.
    if (_sheets.count(assetName)) return;
    auto head = GameSetting::AbHeadDict.find(key);
    if (head == GameSetting::AbHeadDict.end()) {
        Log::Error("Unknown asset package key: " + key);
        return;
    }
    auto sheet = AssetLoader::OpenSheet(head->second.Name, head->second.Version, head->second.Directory + ToLower(assetName));
    // The sheet is stored only once it has sprites and its first page is read. After a failure
    // HasSheet stays false and the next call tries again.
    if (!sheet || sheet->Size() == 0 || !sheet->LoadPage(0)) return;
    _sheets[assetName] = sheet;
}

SpriteSheetPtr GlobalAsset::Sheet(const std::string& assetName) {
    auto it = _sheets.find(assetName);
    return it == _sheets.end() ? nullptr : it->second;
}

SpritePtr GlobalAsset::GetSpriteFromSheet(const std::string& assetName, const std::string& spriteName) {
    auto it = _sheets.find(assetName);
    return it == _sheets.end() ? nullptr : it->second->Get(spriteName);
}

// An unloaded sheet gives an empty list, the same as a loaded one where nothing matches.
std::vector<SpritePtr> GlobalAsset::GetSpritesFromSheet(const std::string& assetName, const std::string& part) {
    auto it = _sheets.find(assetName);
    return it == _sheets.end() ? std::vector<SpritePtr>{} : it->second->Find(part);
}

void GlobalAsset::DeleteSpriteSheet(const std::string& assetName) { _sheets.erase(assetName); }
void GlobalAsset::ClearSpriteSheet() { _sheets.clear(); }
bool GlobalAsset::HasSheet(const std::string& assetName) { return _sheets.count(assetName) != 0; }

std::unique_ptr<Node> GameHelper::LoadTemplate(const std::string& packageKey, const std::string& assetName) {
    auto head = GameSetting::AbHeadDict.find(packageKey);
    if (head == GameSetting::AbHeadDict.end()) {
        Log::Error("Unknown asset package key: " + packageKey);
        return nullptr;
    }
    // "Templates" with "Coin" becomes "assets/prefabs/templates/Coin", which the loader lowers.
    // The package must already be loaded, or the result is null.
    return AssetLoader::LoadAsset<Node>(head->second.Name, head->second.Version, head->second.Directory + assetName);
}

}  // namespace hex
