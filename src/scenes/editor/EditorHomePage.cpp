/*
 * Runs the editor's slot list on the home page and builds the nodes it works on.
 * BuildEditorHomePage fills Items, which Start relies on to load the stored maps into _infoList
 * and show each slot. A tap goes through ShowDetail, which asks EditorSlots for the slot's state
 * and opens the unlock hint or the settings form. Both write the slot into GameData::EditorMapSlot
 * first, and the later steps (video result, coin payment, name change) read it back from there.
 * Delete and paste come back as notifications that carry their own slot.
 */
#include "scenes/frontend/UiNotificationName.h"
#include "scenes/editor/EditorHomePage.h"

#include "base/Log.h"
#include "battle/GameConstant.h"
#include "battle/NotificationCenter.h"
#include "battle/NotificationName.h"
#include "content/LocalText.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "records/Archive.h"
#include "scenes/frontend/GameData.h"
#include "scenes/battle/HudOverlays.h"
#include "scenes/editor/CreatorFormCtrl.h"
#include "scenes/editor/EditorSlots.h"
#include "scenes/editor/MapThumbCtrl.h"
#include "scenes/frontend/HomeSubPages.h"
#include "scenes/frontend/PanelStyle.h"
#include "scenes/frontend/PopupRootCtrl.h"
#include "scenes/frontend/RewardedVideoHelper.h"
#include "scenes/frontend/StandardHintCtrl.h"
#include "scenes/frontend/TextFormat.h"

namespace hex {
namespace {

void Sound(const std::string& name) { AudioManager::Instance().LoadSound(name); }

}  // namespace

// Sets how the slots look at once but leaves the pictures to DrawThumbs, so opening the page does
// not draw ten maps in one frame.
void EditorHomePage::Start() {
    NotificationCenter::Instance().AddSubscriber(this);
    _subscribed = true;
    if (Title) Title->Text = LocalText::MY_MAPS();
    const Profile& profile = GameData::Instance().TheProfile;
    for (int slot = 0; slot < SLOTS_COUNT && slot < static_cast<int>(Items.size()); ++slot) {
        const EditorSlots::State state = EditorSlots::Of(profile, slot);
        // Only a filled slot is read from storage; an empty or locked one gets a blank MapInfo,
        // which is what the form receives when a map is created.
        _infoList[static_cast<std::size_t>(slot)] = state == EditorSlots::State::Filled ? EditorSlots::Load(slot) : MapInfo{};
        ShowSlot(slot);
    }
    Routines::Start(DrawThumbs(), this);
}

// Stops the thumbnail routine as well, because it would otherwise resume on a later frame and use
// Items and _infoList of a destroyed page.
void EditorHomePage::OnDestroy() {
    if (_subscribed) NotificationCenter::Instance().RemoveSubscriber(this);
    _subscribed = false;
    Routines::StopAll(this);
}

void EditorHomePage::ShowSlot(int slot) {
    MapThumbCtrl* item = Items.at(static_cast<std::size_t>(slot));
    switch (EditorSlots::Of(GameData::Instance().TheProfile, slot)) {
        case EditorSlots::State::Filled: item->EditorExisted(_infoList[static_cast<std::size_t>(slot)]); break;
        case EditorSlots::State::Empty: item->EditorEmpty(); break;
        case EditorSlots::State::Locked: item->EditorLocked(); break;
    }
}

// Asks for the state again at each slot instead of keeping Start's answer, since a slot may be
// unlocked, filled or deleted while the routine waits between frames. ThumbsDone turns true only
// after the wait that follows the last slot.
Routine EditorHomePage::DrawThumbs() {
    for (int slot = 0; slot < SLOTS_COUNT && slot < static_cast<int>(Items.size()); ++slot) {
        const bool filled = EditorSlots::Of(GameData::Instance().TheProfile, slot) == EditorSlots::State::Filled;
        Items[static_cast<std::size_t>(slot)]->InitThumb(filled ? &_infoList[static_cast<std::size_t>(slot)] : nullptr);
        co_await WaitFrame();  // one picture per frame
    }
    _thumbsDone = true;
}

void EditorHomePage::ShowDetail(int slot) {
    if (slot < 0 || slot >= SLOTS_COUNT) return;
    Log::Info("EditorHomePage: slot " + std::to_string(slot));
    MapInfo& info = _infoList[static_cast<std::size_t>(slot)];
    switch (EditorSlots::Of(GameData::Instance().TheProfile, slot)) {
        case EditorSlots::State::Locked: AdsHint(slot); break;
        case EditorSlots::State::Empty: CreateNewMap(slot, info); break;
        case EditorSlots::State::Filled: ContinueEdit(slot, info); break;
    }
}

void EditorHomePage::CreateNewMap(int slot, MapInfo& info) { OpenForm(slot, info, true); }
void EditorHomePage::ContinueEdit(int slot, MapInfo& info) { OpenForm(slot, info, false); }

// Records the slot before anything can fail, because Notify finds a renamed map through
// EditorMapSlot. The reference handed to the form points into _infoList, a fixed array member, so
// it stays valid while this page lives, even if a paste overwrites the entry.
void EditorHomePage::OpenForm(int slot, MapInfo& info, bool create) {
    GameData::Instance().EditorMapSlot = slot;
    PopupRootCtrl* root = PopupRootCtrl::Instance();
    auto form = GameHelper::LoadTemplate(AssetBundleKey::Templates, AssetName::CreatorForm);
    if (root == nullptr || !form) {
        Log::Error("EditorHomePage: the settings form cannot be shown");
        return;
    }
    // Fetched before the push, because std::move leaves form null.
    CreatorFormCtrl* ctrl = form->Get<CreatorFormCtrl>();
    root->PushSubPanel(std::move(form), false, true, PopupRootCtrl::DEFAULT_ALPHA);
    if (ctrl != nullptr) {
        if (create) ctrl->Create(info);
        else ctrl->Load(info);
    }
    Sound(AssetName::UI_Click);
}

void EditorHomePage::AdsHint(int slot) {
    GameData::Instance().EditorMapSlot = slot;
    PopupRootCtrl* root = PopupRootCtrl::Instance();
    auto hint = GameHelper::LoadTemplate(AssetBundleKey::Templates, AssetName::StandardHint);
    if (root == nullptr || !hint) return;
    StandardHintCtrl* ctrl = hint->Get<StandardHintCtrl>();
    root->PushSubPanel(std::move(hint), true, true);
    if (ctrl != nullptr) {
        // Read once and captured, so the confirm button does what the text offered even if a video
        // becomes available or runs out while the hint is open.
        const bool ready = RewardedVideoHelper::Instance().IsReady();
        ctrl->Init(LocalText::UNLOCK_SLOT(),
                   ready ? LocalText::UNLOCK_SLOT_ADS() : Format(LocalText::UNLOCK_SLOT_COIN(), GameConstant::UNLOCK_EDITOR_SLOT_NEED_COIN));
        ctrl->OnConfirm = [this, ctrl, ready] {
            ctrl->Close();
            if (ready) WatchVideo();
            else UseCoin();
        };
        ctrl->OnCancel = [ctrl] { ctrl->Close(); };
    }
    Sound(AssetName::UI_Click);
}

void EditorHomePage::WatchVideo() {
    RewardedVideoHelper::Instance().ShowRewardedAds(VIDEO_OFFER, [this](ShowResult r) { AdFinished(r); }, GetNode());
}

// Only a finished video unlocks; failed and skipped ones return before the slot is touched. The
// result does not name the slot, so it comes from EditorMapSlot, set by AdsHint.
void EditorHomePage::AdFinished(ShowResult result) {
    switch (result) {
        case ShowResult::Failed: Log::Error("Video failed to show"); return;
        case ShowResult::Skipped: Log::Warning("Video was skipped - Do NOT reward the player"); return;
        case ShowResult::Finished: break;
    }
    const int slot = GameData::Instance().EditorMapSlot;
    EditorSlots::Unlock(slot);
    Items.at(static_cast<std::size_t>(slot))->EditorEmpty();
    Items.at(static_cast<std::size_t>(slot))->InitThumb(nullptr);
}

// UnlockWithCoins decides the outcome: on false the slot keeps its locked look and the tip says
// why, on true it is redrawn as empty, just as after a video.
void EditorHomePage::UseCoin() {
    const int slot = GameData::Instance().EditorMapSlot;
    if (!EditorSlots::UnlockWithCoins(slot)) {
        if (Tip) GameHelper::ShakerTips(Tip, LocalText::NOT_ENOUGH_COINS(), 0, 300);
        Sound(AssetName::UI_Error);
        return;
    }
    Items.at(static_cast<std::size_t>(slot))->EditorEmpty();
    Items.at(static_cast<std::size_t>(slot))->InitThumb(nullptr);
    Sound(AssetName::UI_Pay);
}

void EditorHomePage::Share() {
    if (Tip) GameHelper::ShakerTips(Tip, LocalText::SHARING_HALL_UNDER_CONSTRUCTION(), 0, 300);
}

std::vector<std::string> EditorHomePage::AttentionList() {
    return {NotificationName::NotifyEditorDelete, NotificationName::NotifyEditorPaste, NotificationName::NotifyEditorMapName};
}

// Handles two shapes of message. A name change is applied to the slot in EditorMapSlot and leaves
// the picture alone; delete and paste carry their slot as an int, so they can concern a slot other
// than the one last opened. A missing or out-of-range slot is ignored.
void EditorHomePage::Notify(const Notification& n) {
    if (n.name == NotificationName::NotifyEditorMapName) {
        const int slot = GameData::Instance().EditorMapSlot;
        if (slot >= 0 && slot < static_cast<int>(Items.size())) Items[static_cast<std::size_t>(slot)]->EditorExisted(_infoList[static_cast<std::size_t>(slot)]);
        return;
    }
    const int* slotPtr = n.Data<int>();
    if (slotPtr == nullptr || *slotPtr < 0 || *slotPtr >= static_cast<int>(Items.size())) return;
    const int slot = *slotPtr;
    MapThumbCtrl* item = Items[static_cast<std::size_t>(slot)];
    if (n.name == NotificationName::NotifyEditorDelete) {
        _infoList[static_cast<std::size_t>(slot)] = MapInfo{};
        item->EditorEmpty();
        item->InitThumb(nullptr);
    } else if (n.name == NotificationName::NotifyEditorPaste) {
        // A paste is read back from storage into a temporary, so a failed load leaves the old map
        // and its picture in place.
        bool loaded = false;
        MapInfo info = EditorSlots::Load(slot, &loaded);
        if (!loaded) return;
        _infoList[static_cast<std::size_t>(slot)] = std::move(info);
        item->EditorExisted(_infoList[static_cast<std::size_t>(slot)]);
        item->InitThumb(&_infoList[static_cast<std::size_t>(slot)]);
        Profile& profile = GameData::Instance().TheProfile;
        // The paste marks the slot with its map in one write; this covers any other sender.
        if (int* state = profile.EditorSlots.Find(slot); state != nullptr && *state != 1) {
            *state = 1;
            GameHelper::SaveArchive("Archive_Profile");
        }
    }
}

std::unique_ptr<UiNode> BuildEditorHomePage(HomePage& home) {
    std::unique_ptr<UiNode> page = BuildTitledPage(HomeSubPage::EditorHome, LocalText::MY_MAPS(), home);
    auto* content = static_cast<UiNode*>(page->Find("Content"));
    auto* scroll = content->Create<ScrollView>("Slots");
    scroll->Stretch(0, 0, 0, 0);
    auto* grid = scroll->Content()->Create<GridLayout>("Grid");
    // As many columns as the width takes: two upright, five on a wide screen.
    grid->AnchorMin = {0, 1};
    grid->AnchorMax = {1, 1};
    grid->Pivot = {0.5f, 1};
    // The anchors span the parent's width, so -60 makes the grid 60 narrower, 30 on each side with
    // the centred pivot.
    grid->SizeDelta = {-60, 2200};
    grid->AnchoredPosition = {0, -30};
    grid->CellSize = {420, 420};
    grid->CellSpacing = {40, 40};
    grid->Columns = 0;
    grid->ChildAlignment = TextAlign::Top;
    // Room for the two-column layout: ten slots make five rows, 5 x 420 + 4 x 40 = 2260, and the
    // 30 offset at the top brings the end to 2290.
    scroll->Content()->SizeDelta = {0, 2300};
    // The page object itself carries the controller; it starts when the home builds it.
    auto* ctrl = page->Add<EditorHomePage>();
    ctrl->Grid = grid;
    if (auto* title = dynamic_cast<Label*>(page->Find("TitleBar/Title"))) ctrl->Title = title;
    for (int slot = 0; slot < EditorHomePage::SLOTS_COUNT; ++slot) {
        auto thumb = MapThumbCtrl::Build("Slot" + std::to_string(slot));
        MapThumbCtrl* item = thumb->Get<MapThumbCtrl>();
        thumb->AddListener([ctrl, slot] { ctrl->ShowDetail(slot); });
        grid->AddChild(std::move(thumb));
        // Pushed in slot order, since the controller uses the slot number as the index into Items.
        ctrl->Items.push_back(item);
    }
    // Sharing maps between players: the button says that hall is still being built.
    if (auto* bar = dynamic_cast<UiNode*>(page->Find("TitleBar"))) {
        Button* share = AddButton(bar, "Share", {0, 0}, {130, 130}, "", PanelStyle::ACCENT, "IconShare");
        share->Place({1, 0.5f}, {-100, 0}, {130, 130});
        share->AddListener([ctrl] { ctrl->Share(); });
        ctrl->ShareButton = share;
    }
    auto* tipAnchor = content->Create<UiNode>("TipAnchor");
    tipAnchor->Place({0.5f, 0.5f}, {0, 0}, {1000, 10});
    ctrl->Tip = AddText(tipAnchor, "Tip", {0, 0}, {1000, 120}, 46, Color::White(), true);
    ctrl->Tip->Outline = 4;
    ctrl->Tip->OutlineColor = Color::Hex(0x0D1620);
    ctrl->Tip->SetActive(false);  // shown only while a notice plays
    return page;
}

}  // namespace hex
