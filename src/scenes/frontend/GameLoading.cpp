/*
 * Takes the game through its start-up loading: first the asset packages, then the content steps
 * that use them and the saved archives. Run and RunNow walk the same two tables in order, so a
 * step added to a table reaches both. Run is a coroutine that can let frames pass between steps,
 * while RunNow blocks until it ends. Each reports a step's progress before doing it and stops at
 * the first failure with a message for the player.
 */
#include "scenes/frontend/GameLoading.h"

#include <ctime>

#include "base/Bytes.h"
#include "base/Log.h"
#include "content/TableDataManager.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Time.h"
#include "records/Achievements.h"
#include "records/Archive.h"
#include "online/backend/BackendNetwork.h"
#include "scenes/frontend/GameData.h"

namespace hex::GameLoading {
namespace {

// Key is a pointer because the name strings may be constructed after this table at program start;
// the address is already good, and the text is read only when loading runs.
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

// The cause goes to the log only; the returned text is for the player and names just the package.
std::string PackageFailure(const AssetBundleHead& head, const std::string& why) {
    Log::Error("Asset package " + head.Name + ": " + why);
    return "The game's files are incomplete: the package \"" + head.Name +
           "\" cannot be loaded. Reinstalling the game should bring it back.";
}

// The steps after the packages, each with the progress it starts at. A step gives the
// message when it fails.
void LoadSheet() { GlobalAsset::LoadSpriteSheet(AssetBundleKey::UiAtlas, AssetName::UISheet); }

// Returns an empty string on success. The tables package must be loaded before this, as the text
// is read out of it.
std::string LoadTables() {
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
    return {};
}

// Both archives are read first, since the language comes from the options and the display name
// from the profile.
void LoadArchives() {
    GameHelper::LoadArchive(ArchiveKey::Profile);
    GameHelper::LoadArchive(ArchiveKey::Options);
    // A scene builds its pages before its first update: from here on they speak the player's
    // language (the home page's own start sets it again).
    TableDataManager::SetLanguage(GameData::Instance().TheOptions.Language);
    BackendNetwork::Instance().OfferDisplayName(GameData::Instance().TheProfile.UserName);
}

// Works on the loaded profile, so it has to follow LoadArchives; the profile is written back only
// when the sync returns true.
void SyncAchievements() {
    if (GameHelper::SyncAchievements(GameData::Instance())) GameHelper::SaveArchive(ArchiveKey::Profile);
}

void SoundSwitch() { AudioManager::Instance().SoundEnabled = GameData::Instance().TheOptions.SoundEnabled; }

// Run is a plain function pointer, so a step's lambda cannot capture anything. An empty result
// means success, any other text is the failure message.
struct ContentStep {
    int Progress;
    std::string (*Run)();
};
const ContentStep CONTENT[] = {
    {PROGRESS_SHEET, [] { LoadSheet(); return std::string(); }},
    {PROGRESS_CONTENT, LoadTables},
    {PROGRESS_ARCHIVES, [] { LoadArchives(); return std::string(); }},
    {PROGRESS_ACHIEVEMENTS, [] { SyncAchievements(); return std::string(); }},
    {PROGRESS_SOUND_SWITCH, [] { SoundSwitch(); return std::string(); }},
};

}  // namespace

// The progress callback is taken by value so that it stays alive in the coroutine while it is
// suspended.
Routine Run(Progress progress, Pace pace, double budgetSeconds) {
    // Before each step: draw a frame first when this one has had its share.
    auto frameFull = [pace, budgetSeconds] {
        // With a budget of 0.010, a step starts at once 0.004 seconds into the frame but waits for
        // the next frame at 0.012. The check runs only between steps, so one long step can still
        // overrun.
        return pace == Pace::StepByStep || Time::WallSecondsIntoFrame() >= budgetSeconds;
    };
    GameSetting::Init();
    for (const PackageStep& step : PACKAGES) {
        // Reported before the wait, so the frame drawn meanwhile can already show this step's
        // progress.
        Report(progress, step.Progress);
        if (frameFull()) co_await WaitFrame();
        const AssetBundleHead& head = GameSetting::AbHeadDict[*step.Key];
        // LoadNow gives a value only on failure: the reason.
        if (auto why = AssetBundleManager::LoadNow(head.Name, head.Version)) {
            co_await Routine::Fail(PackageFailure(head, *why));
            co_return;
        }
    }
    for (const ContentStep& step : CONTENT) {
        Report(progress, step.Progress);
        if (frameFull()) co_await WaitFrame();
        const std::string failure = step.Run();
        if (!failure.empty()) {
            co_await Routine::Fail(failure);
            co_return;
        }
    }
}

// Without waits there is no budget to keep. A null error is allowed, and the string is left
// untouched on success.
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
    for (const ContentStep& step : CONTENT) {
        Report(progress, step.Progress);
        const std::string failure = step.Run();
        if (!failure.empty()) {
            if (error) *error = failure;
            return false;
        }
    }
    return true;
}

}  // namespace hex::GameLoading
