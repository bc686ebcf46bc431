#include "scenes/frontend/GameLoading.h"

#include <ctime>

#include "base/Bytes.h"
#include "base/Log.h"
#include "content/TableDataManager.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "records/Achievements.h"
#include "records/Archive.h"
#include "records/GameData.h"

namespace hex::GameLoading {
namespace {

struct PackageStep {
    int Progress;
    const std::string* Key;
};
const PackageStep PACKAGES[] = {{PROGRESS_TABLES, &AssetBundleKey::Tables},
                                {PROGRESS_UI_ATLAS, &AssetBundleKey::UiAtlas},
                                {PROGRESS_TEMPLATES, &AssetBundleKey::Templates},
                                {PROGRESS_SOUNDS, &AssetBundleKey::Sounds}};

void Report(const Progress& progress, int percent) {
    if (progress) progress(percent);
}

std::string PackageFailure(const AssetBundleHead& head, const std::string& why) {
    Log::Error("Asset package " + head.Name + ": " + why);
    return "The game's files are incomplete: the package \"" + head.Name +
           "\" cannot be loaded. Reinstalling the game should bring it back.";
}

// The steps after the packages. The message, or empty when all went well.
std::string LoadContent(const Progress& progress) {
    Report(progress, PROGRESS_SHEET);
    GlobalAsset::LoadSpriteSheet(AssetBundleKey::UiAtlas, AssetName::UISheet);
    Report(progress, PROGRESS_CONTENT);
    const AssetBundleHead& tables = GameSetting::AbHeadDict[AssetBundleKey::Tables];
    auto text = AssetLoader::LoadText(tables.Name, tables.Version, tables.Directory + AssetName::AllTables);
    if (!text) {
        Log::Error("Loading: " + AssetName::AllTables + " is missing from " + tables.Name);
        return "The game's content tables (" + AssetName::AllTables + ") are missing. Reinstalling the game should bring them back.";
    }
    if (!TableDataManager::Parse(Bytes(text->Bytes.begin(), text->Bytes.end()))) {
        Log::Error("Loading: " + AssetName::AllTables + " cannot be read");
        return "The game's content tables (" + AssetName::AllTables + ") are damaged. Reinstalling the game should repair them.";
    }
    Report(progress, PROGRESS_ARCHIVES);
    GameHelper::LoadArchive(ArchiveKey::Profile);
    GameHelper::LoadArchive(ArchiveKey::Options);
    Report(progress, PROGRESS_ACHIEVEMENTS);
    if (GameHelper::SyncAchievements()) GameHelper::SaveArchive(ArchiveKey::Profile);
    Report(progress, PROGRESS_SOUND_SWITCH);
    AudioManager::Instance().SoundEnabled = GameData::Instance().TheOptions.SoundEnabled;
    return {};
}

}  // namespace

Routine Run(Progress progress) {
    GameSetting::Init();
    for (const PackageStep& step : PACKAGES) {
        Report(progress, step.Progress);
        const AssetBundleHead& head = GameSetting::AbHeadDict[*step.Key];
        const std::string why = co_await AssetBundleManager::DownloadAssetBundle(head.Name, head.Version);
        if (!why.empty()) {
            co_await Routine::Fail(PackageFailure(head, why));
            co_return;
        }
    }
    const std::string failure = LoadContent(progress);
    if (!failure.empty()) co_await Routine::Fail(failure);
}

bool RunNow(std::string* error, Progress progress) {
    GameSetting::Init();
    for (const PackageStep& step : PACKAGES) {
        Report(progress, step.Progress);
        const AssetBundleHead& head = GameSetting::AbHeadDict[*step.Key];
        if (auto why = AssetBundleManager::LoadNow(head.Name, head.Version)) {
            if (error) *error = PackageFailure(head, *why);
            return false;
        }
    }
    const std::string failure = LoadContent(progress);
    if (!failure.empty() && error) *error = failure;
    return failure.empty();
}

}  // namespace hex::GameLoading
