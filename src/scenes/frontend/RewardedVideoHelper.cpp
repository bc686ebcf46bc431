/*
 * Runs timed sponsor breaks and stores the counters that limit them. ShowRewardedAds checks
 * IsReady, makes the panel, records the offer in the single helper instance and pushes the panel
 * onto the popup root. SponsorBreakCtrl then counts down in real time and hands one result to End,
 * from Close or, if the panel goes without its button, from OnDestroy. End frees the helper,
 * updates the counters and lets Report call the offer's function and send the analytics event.
 * Refused offers go straight to Report, leaving the running break and the counters alone.
 */
#include "scenes/frontend/RewardedVideoHelper.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include <nlohmann/json.hpp>

#include "base/Analytics.h"
#include "battle/Battle.h"
#include "battle/BattleSetup.h"
#include "battle/RandomX.h"
#include "base/Log.h"
#include "base/Storage.h"
#include "content/LocalText.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "scenes/battle/BattlePage.h"
#include "scenes/frontend/PanelStyle.h"
#include "scenes/frontend/PopupRootCtrl.h"
#include "scenes/frontend/TextFormat.h"

namespace hex {
namespace {

// Full width of the bar in panel units. The track is built with it and Refresh scales it, so a
// full bar covers the track exactly.
constexpr float BAR_WIDTH = 640;

std::int64_t SystemClock() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string LocalDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

}  // namespace

RewardedVideoHelper& RewardedVideoHelper::Instance() {
    static RewardedVideoHelper instance;
    return instance;
}

RewardedVideoHelper::RewardedVideoHelper() { Reset(); }

// The constructor relies on this to make Clock and Today callable. A pending callback is dropped
// without being called, and the stored counters stay as they are.
void RewardedVideoHelper::Reset() {
    _config = AdvertsConfig{};
    _showing = false;
    _id = 0;
    _onFinish = nullptr;
    _caller.reset();
    _hasCaller = false;
    Clock = SystemClock;
    Today = LocalDate;
}

int RewardedVideoHelper::CountdownSeconds() const {
    return _config.TestMode ? AdvertsConfig::TEST_COUNTDOWN_SECONDS : _config.CountdownSeconds;
}

// Falls back to the default state (Last 0, empty date, nothing finished) when no value can be
// read, which IsReady treats as no break so far.
RewardedVideoHelper::State RewardedVideoHelper::LoadState() const {
    State state;
    std::string text;
    if (Storage::Instance().TryGet(STATE_KEY, text) != IKeyValueStore::ReadResult::Found) return state;
    // With exceptions switched off, bad text gives a discarded value instead of a throw; the
    // object check below catches it.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    // A field that is missing or not an integer counts as 0, so one bad field does not cost the
    // others.
    const auto number = [&j](const char* key) -> std::int64_t {
        auto it = j.find(key);
        return it != j.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
    };
    if (!j.is_object()) {
        // Counters only: a damaged value starts them again rather than blocking the breaks.
        Log::Warning(std::string("RewardedVideoHelper: ") + STATE_KEY + " is damaged; the counters start again");
        return state;
    }
    state.Last = number("last");
    state.Finished = static_cast<int>(number("finished"));
    if (auto it = j.find("date"); it != j.end() && it->is_string()) state.Date = it->get<std::string>();
    return state;
}

bool RewardedVideoHelper::SaveState(const State& state) const {
    const nlohmann::json j{{"last", state.Last}, {"date", state.Date}, {"finished", state.Finished}};
    return Storage::Instance().Set(STATE_KEY, j.dump());
}

bool RewardedVideoHelper::IsReady() const {
    if (!_config.Enabled || _showing) return false;
    // Last 0 means no break yet and skips the cooldown. With a cooldown of 60 and Last at 1000, a
    // clock at 1059 is refused and 1060 passes.
    const State state = LoadState();
    const std::int64_t now = Clock();
    // A clock set back must not lock the breaks for good.
    if (state.Last != 0 && now >= state.Last && now - state.Last < _config.CooldownSeconds) return false;
    // A count from another date is read as 0 but not rewritten here; End resets the stored one.
    const int finished = state.Date == Today() ? state.Finished : 0;
    return finished < _config.DailyLimit;
}

void RewardedVideoHelper::ShowRewardedAds(int id, std::function<void(ShowResult)> onFinish, const Node* caller) {
    // Holds the caller's lifetime, not its pointer, because the node may be gone when the break
    // ends. An empty token also reads as expired, so the extra flag tells "no caller" from "caller
    // destroyed".
    std::weak_ptr<const void> token = caller != nullptr ? caller->Lifetime() : std::weak_ptr<const void>();
    if (_showing) {
        // One break at a time: the one that runs keeps its offer and its callback.
        Log::Warning("RewardedVideoHelper: a break is already showing; offer " + std::to_string(id) + " failed");
        Report(id, std::move(onFinish), token, caller != nullptr, ShowResult::Failed);
        return;
    }
    PopupRootCtrl* root = PopupRootCtrl::Instance();
    // The first reason that applies wins, and null means go on. Nothing is recorded until the
    // panel exists, so a refusal has nothing to undo.
    const char* why = !IsReady() ? "no break is ready" : root == nullptr ? "the scene has no popup layer" : nullptr;
    std::unique_ptr<Node> panel;
    if (why == nullptr) {
        panel = Templates::Has(AssetName::SponsorBreak) ? LoadHudTemplate(AssetName::SponsorBreak) : BuildSponsorBreak();
        // The panel must carry SponsorBreakCtrl, since that is what calls End. Without it _showing
        // would stay true and later offers would be refused.
        if (!panel || panel->Get<SponsorBreakCtrl>() == nullptr) why = "the break's panel cannot be made";
    }
    if (why != nullptr) {
        Log::Warning("RewardedVideoHelper: offer " + std::to_string(id) + " failed: " + why);
        Report(id, std::move(onFinish), token, caller != nullptr, ShowResult::Failed);
        return;
    }
    // Recorded before the push, because End ignores a result while nothing is showing.
    _showing = true;
    _id = id;
    _onFinish = std::move(onFinish);
    _caller = token;
    _hasCaller = caller != nullptr;
    Log::Info("RewardedVideoHelper: sponsor break for offer " + std::to_string(id));
    Analytics::Send(AD_START, {{"ad", id}});
    root->PushSubPanel(std::move(panel), true, true, 0.6f);
}

void RewardedVideoHelper::End(ShowResult result) {
    if (!_showing) return;
    _showing = false;
    // Failed costs the player nothing. Skipped starts the cooldown, and only Finished also counts
    // towards the daily limit.
    if (result != ShowResult::Failed) {
        State state = LoadState();
        const std::string today = Today();
        if (state.Date != today) {
            state.Date = today;
            state.Finished = 0;
        }
        if (result == ShowResult::Finished) ++state.Finished;
        state.Last = Clock();
        if (!SaveState(state)) Log::Error("RewardedVideoHelper: the break's counters cannot be stored");
    }
    // Moved into locals and cleared first: the callback may ask for another break, which would
    // overwrite these members.
    const int id = _id;
    auto onFinish = std::move(_onFinish);
    _onFinish = nullptr;
    Report(id, std::move(onFinish), _caller, _hasCaller, result);
}

void RewardedVideoHelper::Report(int id, std::function<void(ShowResult)> onFinish, std::weak_ptr<const void> caller,
                                 bool hasCaller, ShowResult result) {
    // Refused offers come through here too, so the callback can run before ShowRewardedAds
    // returns, and AD_COMPLETE can be sent without an AD_START.
    if (onFinish && (!hasCaller || !caller.expired())) onFinish(result);
    // One event per break, after the caller had its say.
    Analytics::Send(AD_COMPLETE, {{"ad", id}, {"result", static_cast<int>(result)}});
}

// ---------------------------------------------------------------------------- the panel

void SponsorBreakCtrl::Awake() {
    // The wait starts when the panel is made, not at its first frame.
    _seconds = RewardedVideoHelper::Instance().CountdownSeconds();
    _startedAt = Time::RealTime();
}

void SponsorBreakCtrl::Start() {
    RewardedVideoHelper& helper = RewardedVideoHelper::Instance();
    if (Title) Title->Text = LocalText::SPONSOR_BREAK();
    if (Note) Note->Text = LocalText::SPONSOR_BREAK_NOTE();
    if (TipTitle) TipTitle->Text = LocalText::SPONSOR_BREAK_TIP();
    if (TestMark) TestMark->SetActive(helper.Config().TestMode);
    if (Tip) {
        // One of the help pages, a different one each time.
        std::vector<const AssistantTableData*> pages;
        if (const auto* table = TableDataManager::GetRawDataTable(TableDataSheet::Assistant))
            for (const auto& [entry, row] : *table)
                if (const auto* page = dynamic_cast<const AssistantTableData*>(row.get())) pages.push_back(page);
        // Without the table or its pages the tip keeps the text it already has.
        if (!pages.empty()) {
            RandomX rand(Battle::Current().NewSeed());
            const AssistantTableData* page = pages[static_cast<std::size_t>(rand.Range(0, static_cast<int>(pages.size())))];
            Tip->Text = page->Name() + "\n" + page->Description();
        }
    }
    Refresh();
}

int SponsorBreakCtrl::Remaining() const {
    const double left = static_cast<double>(_seconds) - (Time::RealTime() - _startedAt);
    // Rounds up, so 14.2 of 15 seconds gone still shows 1, and 0 appears only when the wait is
    // over. The tiny subtraction stops floating-point noise just above a whole number from adding
    // a second.
    return left <= 0 ? 0 : static_cast<int>(std::ceil(left - 1e-9));
}

void SponsorBreakCtrl::Update(float) { Refresh(); }

void SponsorBreakCtrl::Refresh() {
    const int left = Remaining();
    if (Bar) {
        // After 3 of 15 seconds the share is 0.8 and the bar 512 wide. The cap stops the width
        // going negative once the time is up, and a wait of 0 avoids the division.
        const double share = _seconds > 0 ? 1.0 - std::min(1.0, (Time::RealTime() - _startedAt) / _seconds) : 0;
        Bar->SizeDelta = {BAR_WIDTH * static_cast<float>(share), 0};
    }
    // The bar moves each frame, but the text and button change only with the whole second. _shown
    // starts at -1, so the first call draws them; once it is 0 the endless pulse below is not
    // started again.
    if (left == _shown) return;
    _shown = left;
    if (Countdown) Countdown->Text = left > 0 ? Format(LocalText::SPONSOR_BREAK_WAIT(), left) : "✓";
    if (CloseButton) {
        if (left > 0) {
            CloseButton->SetColor(PanelStyle::INK_SOFT);
            if (Label* l = CloseButton->GetLabel()) l->Text = "×";
        } else {
            CloseButton->SetColor(PanelStyle::POSITIVE);
            if (Label* l = CloseButton->GetLabel()) l->Text = LocalText::SPONSOR_BREAK_COLLECT();
            Tweens::Scale(CloseButton, 1.06f, 0.5f)->SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo).SetRealTime();
        }
    }
}

void SponsorBreakCtrl::Close() {
    if (_ended) return;
    // Set before the panel is removed, because its destruction runs OnDestroy, which would
    // otherwise report Failed.
    _ended = true;
    AudioManager::Instance().LoadSound(AssetName::UI_Click);
    const ShowResult result = Remaining() > 0 ? ShowResult::Skipped : ShowResult::Finished;
    if (PopupRootCtrl* root = PopupRootCtrl::Instance()) root->PopSubPanel(GetNode());
    else GetNode()->Destroy();
    RewardedVideoHelper::Instance().End(result);
}

void SponsorBreakCtrl::OnDestroy() {
    if (_ended) return;
    // Gone without its button: the scene changed under it.
    _ended = true;
    RewardedVideoHelper::Instance().End(ShowResult::Failed);
}

std::unique_ptr<Node> BuildSponsorBreak() {
    auto panel = MakePanel("SponsorBreak", {900, 1280});
    auto* ctrl = panel->Add<SponsorBreakCtrl>();
    ctrl->Title = AddText(panel.get(), "Title", {0, 550}, {800, 90}, 60, PanelStyle::INK, true);
    ctrl->TestMark = AddText(panel.get(), "Test", {340, 590}, {160, 60}, 34, PanelStyle::NEGATIVE, true);
    ctrl->TestMark->Text = "TEST";
    ctrl->Note = AddText(panel.get(), "Note", {0, 420}, {800, 150}, 38, PanelStyle::INK_SOFT);
    // The countdown in a disc, and a bar that empties with it.
    // Opaque tints of the paper: translucent rounded boxes show their seams.
    auto* disc = AddImage(panel.get(), "Disc", {0, 200}, {220, 220}, Color::Hex(0xDCEBF3));
    disc->CornerRadius = 104;  // under half the size: no seam across the disc
    disc->PreserveAspect = false;
    ctrl->Countdown = AddText(panel.get(), "Countdown", {0, 200}, {220, 120}, 68, PanelStyle::INK, true);
    auto* track = AddImage(panel.get(), "Track", {0, 50}, {BAR_WIDTH, 18}, Color::Hex(0xDDDCD8));
    track->PreserveAspect = false;
    track->CornerRadius = 9;
    // A child of the track, anchored to its left edge over its full height. SizeDelta's x is
    // therefore the bar's width, and the left pivot makes it shrink towards the left, as Refresh
    // expects.
    ctrl->Bar = AddImage(track, "Bar", {0, 0}, {0, 0}, PanelStyle::ACCENT);
    ctrl->Bar->AnchorMin = {0, 0};
    ctrl->Bar->AnchorMax = {0, 1};
    ctrl->Bar->Pivot = {0, 0.5f};
    ctrl->Bar->PreserveAspect = false;
    ctrl->Bar->CornerRadius = 9;
    ctrl->TipTitle = AddText(panel.get(), "TipTitle", {0, -40}, {800, 60}, 40, PanelStyle::ACCENT, true);
    // A help page of any length: from under its heading down to the button, smaller if it must.
    ctrl->Tip = AddText(panel.get(), "Tip", {0, -265}, {800, 370}, 33, PanelStyle::INK);
    ctrl->Tip->Align = TextAlign::Top;
    ctrl->Tip->ShrinkToHeight = true;
    ctrl->CloseButton = AddButton(panel.get(), "Close", {0, -530}, {420, 130}, "×", PanelStyle::INK_SOFT);
    ctrl->CloseButton->AddListener([ctrl] { ctrl->Close(); });
    return panel;
}

}  // namespace hex
