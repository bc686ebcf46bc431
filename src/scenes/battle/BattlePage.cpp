/*
 * Runs the battle overlay from two directions: notifications from the battle change the counters,
 * tips and panels as they arrive, while the fixed step polls the online turn clock, the replay
 * position and the queue of achievement banners. Button, key and timeout input meets in NextStep,
 * which hands the end of a step to Hub. The bottom bar gates that input: _bottomActived is false
 * while the bar moves, SceneOpening is true while the curtain plays, and NextStep does nothing in
 * either case. Start reads the mode, map and round from BattleCore, so the battle has to be set up
 * before the page's first frame. A template may leave out many of the controls, which is why they
 * are checked for null before use.
 */
#include "scenes/battle/BattlePage.h"

#include <chrono>

#include "battle/BattleCore.h"
#include "battle/Hub.h"
#include "battle/NotificationCenter.h"
#include "scenes/frontend/UiNotificationName.h"
#include "base/Log.h"
#include "content/LocalText.h"
#include "content/TableData.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/Touch.h"
#include "engine/Tween.h"
#include "records/Archive.h"
#include "scenes/frontend/GameData.h"
#include "records/Recorder.h"
#include "online/net/GlobalNetwork.h"
#include "scenes/battle/AchievementComplete.h"
#include "scenes/battle/GamePauseCtrl.h"
#include "scenes/frontend/GateResultCtrl.h"
#include "scenes/battle/GameResultCtrl.h"
#include "scenes/battle/HudOverlays.h"
#include "scenes/battle/MultiplayerListCtrl.h"
#include "scenes/battle/TestRun.h"
#include "scenes/battle/DeviceBridge.h"
#include "scenes/frontend/PanelStyle.h"
#include "scenes/frontend/PopupRootCtrl.h"
#include "scenes/frontend/TextFormat.h"

namespace hex {
namespace {

// One tick is 100 ns, so a turn of 30 seconds is compared as 300,000,000 ticks.
constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;

// Only the difference between two readings has meaning. The steady clock never runs backwards, so
// a change of the system's date cannot end or stretch a turn. When WallTicks is installed it
// replaces the clock completely.
std::int64_t Ticks() {
    if (BattlePage::WallTicks) return BattlePage::WallTicks();
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // Whole ticks only: 1,234 ns becomes 12.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
}

void Sound(const std::string& name) { AudioManager::Instance().LoadSound(name); }

bool Is(const Notification& n, const char* name) { return n.name == name; }

}  // namespace

std::unique_ptr<Node> LoadHudTemplate(const std::string& name) {
    // The package counts as loaded only if its head is listed and the bundle of that very name and
    // version is present. The end test has to come first, because head->second is not valid
    // without an entry.
    auto head = GameSetting::AbHeadDict.find(AssetBundleKey::Templates);
    if (head != GameSetting::AbHeadDict.end() &&
        AssetBundleManager::GetAssetBundle(head->second.Name, head->second.Version) != nullptr)
        return GameHelper::LoadTemplate(AssetBundleKey::Templates, name);
    return Templates::Build(name);
}

std::unique_ptr<Node> BattlePage::LoadPanel(const std::string& name) const { return LoadHudTemplate(name); }

// ------------------------------------------------------------------------ life cycle

void BattlePage::Awake() {
    // Writes the stored setting back unchanged; the call is made for its other effects, on the
    // device's rotation and the lock icon.
    ApplyRotation(GameData::Instance().Rotatable);
    Subscribe();
}

// _bus doubles as the mark of being subscribed, so a second call adds nothing.
void BattlePage::Subscribe() {
    if (_bus != nullptr) return;
    _bus = &NotificationCenter::Instance();
    _bus->AddSubscriber(this);
}

void BattlePage::OnDestroy() {
    // Unsubscribes through the pointer kept at subscription rather than through Instance(), so the
    // page leaves the same bus it joined.
    if (_bus != nullptr) _bus->RemoveSubscriber(this);
    _bus = nullptr;
    // A replay leaves the clock as it found it.
    if (BattleCore::Instance().Mode() == BattleMode::Playback) Time::SetTimeScale(1);
}

void BattlePage::Start() {
    BattleCore& core = BattleCore::Instance();
    Node* page = GetNode();

    // The popup layer sits beside the page, in front of it.
    if (page->Parent() != nullptr && PopupRootCtrl::Instance() == nullptr) {
        if (auto root = LoadPanel(AssetName::PopupRoot)) {
            Node* layer = page->Parent()->AddChild(std::move(root));
            layer->SetAsLastSibling();
            layer->SetActive(false);
        }
    }

    if (ScoreTitle) ScoreTitle->Text = LocalText::SCORE();
    if (RoundTitle) RoundTitle->Text = LocalText::ROUND();
    if (PointsTitle) PointsTitle->Text = LocalText::POINTS();
    // Set directly because SetTurn and SetPoints return early outside the person's turn. Without
    // these two lines the counters would not get their first values when another seat moves first.
    if (Round) Round->SetValue(core.Round());
    if (Points) Points->SetValue(core.My() != nullptr ? core.My()->Point : 0);
    SetScore(false);
    SetTurn(false);
    SetPoints(false);
    SetTips();
    // Transparent until ShowDefeatNotice turns it opaque and fades it out again.
    if (DefeatTips) DefeatTips->SetColor(Color::White().WithAlpha(0));
    if (Left) {
        Left->Init();
        Left->Refresh();
    }

    // On a fog map the fog stays; elsewhere the person may look through their side's eyes.
    _showFog = core.TheMapInfo().HasFog;
    // With fog on the map the button is dead, so it cannot be used to lift the fog.
    if (EyeButton) EyeButton->Interactable = !_showFog;
    if (EyeIcon) SetSprite(EyeIcon, _showFog ? "IconEyeOff" : "IconEyeOn");

    const bool online = core.Mode() == BattleMode::Multiplayer;
    if (Line) {
        Line->SetActive(online);
        // SetLine also stamps _ticks, the moment from which FixedUpdate measures the turn, so it
        // has to run here when the person moves first.
        if (online && core.IsMyTurn()) SetLine();
    }

    const bool playback = core.Mode() == BattleMode::Playback;
    if (Bottom) Bottom->SetActive(!playback);
    if (PlaybackConsole) PlaybackConsole->SetActive(playback);
    if (playback) {
        _videoLength = Recorder::Instance().InstrsCount();
        if (VideoProgress) {
            VideoProgress->MinValue = 0;
            // At least 1, so that an empty recording still leaves the slider a range above zero.
            VideoProgress->MaxValue = static_cast<float>(_videoLength > 0 ? _videoLength : 1);
            VideoProgress->SetValue(0, false);
        }
        if (VideoSpeed) VideoSpeed->Text = SpeedLabel(_videoSpeed);
        // A replay starts out running, so only the pause button is offered.
        if (VideoPlayBtn) VideoPlayBtn->SetActive(false);
        if (VideoPauseBtn) VideoPauseBtn->SetActive(true);
        // _videoSpeed counts in halves: the initial 2 gives a time scale of 1, which SpeedLabel
        // shows as "X 1".
        Time::SetTimeScale(static_cast<float>(_videoSpeed) * 0.5f);
    }

    if (core.Mode() == BattleMode::Challenge) SetGateInfo();
    else if (GateGroup) GateGroup->SetActive(false);

    if (HandleViewport) {
        // Zero height together with clipping is the folded state; SwitchHandle unfolds it by
        // growing the height to HANDLE_CONTENT_HEIGHT.
        HandleViewport->SizeDelta = {HANDLE_CONTENT_WIDTH, 0};
        HandleViewport->ClipChildren = true;
    }
    if (HandleIcon) SetSprite(HandleIcon, "IconPlus");
    if (FieldDetail) FieldDetail->SetActive(false);

    PlayOpening();
}

void BattlePage::PlayOpening() {
    GameData& data = GameData::Instance();
    BattleCore& core = BattleCore::Instance();
    data.SceneOpening = true;
    // A turn that began before the page's first frame must not keep its bar animation.
    if (Bottom) Tweens::Kill(Bottom, true);

    // These are the starting places outside the layout; the slides at the end of the method hold
    // the resting ones. Top, for example, goes from y 180 to 0. A change to one set usually needs
    // a look at the other.
    if (Top) Top->AnchoredPosition = {0, 180};
    if (TopLeft) TopLeft->AnchoredPosition = {-100, 100};
    if (TopRight) TopRight->AnchoredPosition = {100, 100};
    if (Bottom) Bottom->AnchoredPosition = {0, BOTTOM_DOWN_Y};
    if (LeftGroup) LeftGroup->AnchoredPosition = {LEFT_HIDDEN_X, LeftGroup->AnchoredPosition.y};

    auto seq = Tweens::NewSequence();
    seq->SetTarget(this);
    if (Curtain) {
        Curtain->SetActive(true);
        // Flat in y, so the curtain opens from a line to its full height.
        Curtain->SetLocalScale(Vec2{1, 0});
        seq->Append(Tweens::Scale(Curtain, Vec2{1, 1}, 0.3f));
    }
    // A campaign battle with gate data is titled by its level; otherwise the map's name is shown.
    if (CurtainText) {
        const GateMapTableData* gate = core.GateData();
        CurtainText->Text = core.Mode() == BattleMode::Challenge && gate != nullptr
                                ? Format(LocalText::LEVEL_N(), gate->Name())
                                : core.TheMapInfo().Name;
        CurtainText->SetColor(Color::White().WithAlpha(0));
        auto in = Tweens::Fade(CurtainText, 1, 0.7f);
        // OutExpo arrives early and InExpo leaves late, so the title stands almost fully visible
        // in the middle without a separate pause.
        in->SetEase(Ease::OutExpo);
        auto out = Tweens::Fade(CurtainText, 0, 0.7f);
        out->SetEase(Ease::InExpo);
        seq->Append(in);
        seq->Append(out);
    }
    if (Curtain) {
        auto close = Tweens::Scale(Curtain, Vec2{1, 0}, 0.3f);
        close->SetEase(Ease::Linear);
        seq->Append(close);
    }
    // Runs between the closing of the curtain and the slides. Listeners therefore hear of the open
    // curtain while SceneOpening is still true and the bars are not yet in place.
    seq->AppendCallback([this] {
        if (Curtain) Curtain->SetActive(false);
        NotificationCenter::Instance().Post(NotificationName::NotifyCurtainOpened);
    });
    // Returns whether the next slide is still the first. The first control that exists is appended
    // and the later ones join it, so they move at once. A null control passes the flag on: if Top
    // is missing, TopLeft is appended instead of joining the callback before it.
    auto slide = [&seq](UiNode* n, Vec2 to, bool first) {
        if (n == nullptr) return first;
        auto t = Tweens::AnchorMove(n, to, 0.5f);
        t->SetEase(Ease::OutCubic);
        if (first) seq->Append(t);
        else seq->Join(t);
        return false;
    };
    bool first = true;
    first = slide(Top, {0, 0}, first);
    first = slide(TopLeft, {20, -10}, first);
    first = slide(TopRight, {-20, -10}, first);
    first = slide(Bottom, {0, BOTTOM_UP_Y}, first);
    // With the powers switched off the group stays at LEFT_HIDDEN_X until SwitchPowers brings it
    // in.
    if (data.ShowPowers && LeftGroup) first = slide(LeftGroup, {0, LeftGroup->AnchoredPosition.y}, first);
    seq->OnComplete([] { GameData::Instance().SceneOpening = false; });
}

// ------------------------------------------------------------------------ per step

void BattlePage::Update(float) {
    // On a desktop the space bar and return press the next-step button.
    if (Keys::Pressed(Key::Space) || Keys::Pressed(Key::Return)) {
        // Press and release follow each other at once, so a key goes through the same checks as
        // the button, the grace period included.
        NextStepDown();
        NextStepUp();
    }
}

void BattlePage::FixedUpdate(float) {
    BattleCore& core = BattleCore::Instance();
    GameData& data = GameData::Instance();

    // Called before the turn test and also in the person's own turn, because that is when it may
    // have to put the normal tips back.
    if (core.Mode() == BattleMode::Multiplayer) ShowAwayOperator();
    if (core.Mode() == BattleMode::Multiplayer && core.IsMyTurn()) {
        const Player* op = core.Operator();
        // The test limit counts only when it is above zero and below the room's time. With a
        // RoundTime of 60, a TurnSeconds of 5 gives 5, while 0 or 90 leaves 60.
        const int roundTime = core.TheMapInfo().RoundTime;
        // A test run may cut the local turn short; the room's turn time stays what it is.
        const float limit = TestRun::TurnSeconds > 0 && TestRun::TurnSeconds < static_cast<float>(roundTime)
                                ? TestRun::TurnSeconds
                                : static_cast<float>(roundTime);
        // Either clock can end the turn: the operator's remaining time, or the ticks since SetLine
        // last ran. If there is no operator, the ticks alone decide.
        const bool timeUp = (op != nullptr && op->RoundRemainTime <= 0) ||
                            Ticks() - _ticks > static_cast<std::int64_t>(limit * static_cast<float>(TICKS_PER_SECOND));
        // Repeated on each fixed step while time is up. NextStep refuses while the bar is moving,
        // so if the turn goes from Expand to Growup, the second step is ended once the bar is back
        // up.
        if (timeUp) NextStep();
        if (Line && op != nullptr && roundTime > 0) {
            // Held at zero so that an overrun does not give the line a negative width. With 15 of
            // 60 seconds left it is 15 * 800 / 60 = 200 wide.
            const float remain = op->RoundRemainTime > 0 ? op->RoundRemainTime : 0;
            Line->SizeDelta = {remain * LINE_WIDTH / static_cast<float>(roundTime), LINE_HEIGHT};
        }
    }

    if (core.Mode() == BattleMode::Playback) {
        const int step = Recorder::Instance().Step();
        if (VideoStep) VideoStep->Text = Format("{0} / {1}", step, _videoLength);
        if (VideoProgress) VideoProgress->SetValue(static_cast<float>(step), false);
    }

    // Polled rather than tied to a notification: seven taxable tiles show as "(+7)".
    if (PointAdd) PointAdd->Text = Format("(+{0})", static_cast<int>(core.GetTaxableTiles(core.MySeat()).size()));

    // One banner at a time: the queue waits while AchievementCompleteShow is set. This method only
    // reads that flag.
    if (!data.AchievementCompleteShow && !data.AchievementComplete.empty()) {
        const int entry = data.AchievementComplete.front();
        // Taken off the queue before the panel is loaded, so an entry whose banner cannot be built
        // is dropped instead of being tried again on each step.
        data.AchievementComplete.pop_front();
        if (auto banner = LoadPanel(AssetName::AchievementComplete)) {
            // The banner becomes a sibling of the page, where Start also puts the popup layer, so
            // the order between the two can be set below.
            Node* parent = GetNode()->Parent() != nullptr ? GetNode()->Parent() : GetNode();
            Node* added = parent->AddChild(std::move(banner));
            if (auto* ctrl = added->Get<AchievementComplete>()) ctrl->Init(entry);
            // Below the popup layer's panels, above the map and the page.
            if (PopupRootCtrl* root = PopupRootCtrl::Instance(); root && root->GetNode()->Parent() == parent) {
                root->GetNode()->SetAsLastSibling();
            }
        }
    }
}

// ------------------------------------------------------------------------ counters and tips

void BattlePage::SetScore(bool animate) {
    if (Score == nullptr) return;
    BattleCore& core = BattleCore::Instance();
    // Unlike the turn and the points, the score has no test for the person's turn, so it also
    // follows changes made while others play.
    const int target = core.CalScore(core.MySeat());
    if (!animate) Score->SetValue(target);
    else if (Score->CurrentNumber() != target) Score->SetTween(Score->CurrentNumber(), target, 1);
}

void BattlePage::SetTurn(bool animate) {
    BattleCore& core = BattleCore::Instance();
    // Outside the person's turn the counter keeps the number it last showed.
    if (Round == nullptr || !core.IsMyTurn()) return;
    const int target = core.Round();
    if (!animate) Round->SetValue(target);
    else if (Round->CurrentNumber() != target) Round->SetTween(Round->CurrentNumber(), target, 1);
}

void BattlePage::SetPoints(bool animate) {
    BattleCore& core = BattleCore::Instance();
    if (Points == nullptr || !core.IsMyTurn() || core.My() == nullptr) return;
    // The tween starts from the number on screen, which NotifyVirtualGrowup may already have
    // lowered. If that equals the real points, nothing moves.
    const int target = core.My()->Point;
    if (!animate) Points->SetValue(target);
    else if (Points->CurrentNumber() != target) Points->SetTween(Points->CurrentNumber(), target, 1);
}

void BattlePage::ShowAwayOperator() {
    const BattleCore& core = BattleCore::Instance();
    const Player* op = core.Operator();
    // -1 means that nobody is being waited for. Zero seconds still counts as away, because the
    // test below is for 0 or more.
    const int away = op == nullptr || core.IsMyTurn() || core.Step() == BattleStep::Finish
                         ? -1
                         : GlobalNetwork::Instance().AwaySeconds(op->Seat);
    if (away >= 0) {
        // Everyone waits for this seat: say whom for and how long at most.
        if (BottomText) BottomText->Text = Format(LocalText::PLAYER_AWAY_TIPS(), op->Name, away);
        _awayShown = true;
    } else if (_awayShown) {
        // Cleared before the tips are restored, so this happens once per absence and the bar is
        // not rewritten on every fixed step.
        _awayShown = false;
        SetTips();
    }
}

// Chooses the texts by turn first and then by step; a step that is neither Finish nor Growup is
// treated as expanding. In Growup, 3 points fill GROWUP_TIPS with 3, while 0 points give
// GROWUP_NON_TIPS.
void BattlePage::SetTips() {
    BattleCore& core = BattleCore::Instance();
    std::string text, tips;
    if (!core.IsMyTurn()) {
        text = LocalText::WAITING_TIPS();
        tips = LocalText::ACCELERATE_TIPS();
    } else if (core.Step() == BattleStep::Finish) {
        text = LocalText::FINISH_TIPS();
    } else if (core.Step() == BattleStep::Growup) {
        const Player* op = core.Operator();
        const int points = op != nullptr ? op->Point : 0;
        text = points < 1 ? LocalText::GROWUP_NON_TIPS() : Format(LocalText::GROWUP_TIPS(), points);
        tips = LocalText::GROWUP_END_TIPS();
    } else {
        const int count = static_cast<int>(core.GetExpandableTiles(core.MySeat()).size());
        text = count == 0 ? LocalText::EXPAND_NON_TIPS() : Format(LocalText::EXPAND_TIPS(), count);
        tips = LocalText::EXPAND_END_TIPS();
    }
    // The step has finished: the battle's end overrides the waiting tip.
    if (core.Step() == BattleStep::Finish) {
        text = LocalText::FINISH_TIPS();
        tips.clear();
    }
    if (BottomText) BottomText->Text = text;
    if (BottomTips) BottomTips->Text = tips;
}

// Lowers the bar, refreshes the tips and raises it again, 0.25 s each way. Input stays closed
// until the bar is up. For other seats' turns it does nothing, so callers have to refresh the tips
// themselves.
void BattlePage::BottomDownUp() {
    if (!BattleCore::Instance().IsMyTurn()) return;
    _bottomActived = false;
    // Makes any press still being held out of date: NextStepUp compares this number with the one
    // noted when the press began.
    ++_stepSerial;
    // Without a bar the end state is reached at once, with the same notification, so whoever waits
    // for NotifyBottomActived still hears it.
    if (Bottom == nullptr) {
        SetTips();
        _bottomActived = true;
        _actionShownAt = Time::RealTime();
        NotificationCenter::Instance().Post(NotificationName::NotifyBottomActived);
        return;
    }
    Tweens::Kill(Bottom, true);
    // Cleared again after the kill: should the kill run the earlier sequence's completion, that
    // would set the flag to true while this move is only beginning.
    _bottomActived = false;
    auto seq = Tweens::NewSequence();
    seq->SetTarget(Bottom);
    auto down = Tweens::AnchorMove(Bottom, {Bottom->AnchoredPosition.x, BOTTOM_DOWN_Y}, BOTTOM_MOVE);
    auto up = Tweens::AnchorMove(Bottom, {Bottom->AnchoredPosition.x, BOTTOM_UP_Y}, BOTTOM_MOVE);
    seq->Append(down);
    // The tips are worked out when the bar is down, not when the sequence is built, so they fit
    // the step at that moment.
    seq->AppendCallback([this] { SetTips(); });
    seq->Append(up);
    seq->OnComplete([this] {
        _bottomActived = true;
        // Starts the grace period. NextStepDown ignores a press in the person's turn until
        // PRESS_GRACE seconds after this.
        _actionShownAt = Time::RealTime();
        NotificationCenter::Instance().Post(NotificationName::NotifyBottomActived);
    });
}

// Decides at the press what the release may do. A moving bar or the opening wins over all else.
// Skipping the computers' turn needs no grace period, but ending a step does: 0.2 s after the bar
// came up a press is ignored, 0.4 s after it counts.
void BattlePage::NextStepDown() {
    BattleCore& core = BattleCore::Instance();
    _pressSerial = _stepSerial;
    if (!_bottomActived || GameData::Instance().SceneOpening) _press = PressKind::Ignored;
    else if (!core.IsMyTurn()) _press = PressKind::Skip;
    else if (Time::RealTime() - _actionShownAt < PRESS_GRACE) _press = PressKind::Ignored;
    else _press = PressKind::EndStep;
}

void BattlePage::NextStepUp() {
    // A click without a press (a widget pressed from code) begins here.
    if (_press == PressKind::None) NextStepDown();
    // Ignored is kept apart from None so that the release after an ignored press does nothing,
    // instead of being judged afresh as a click without a press.
    const PressKind press = _press;
    _press = PressKind::None;
    BattleCore& core = BattleCore::Instance();
    if (press == PressKind::Skip) {
        // The turn is tested again at the release. A press begun in the computers' turn and let go
        // in the person's would otherwise end a step the person has not played.
        if (!core.IsMyTurn()) NextStep();
    } else if (press == PressKind::EndStep) {
        // The serial catches a step change during the press: begun at serial 4 and released at 5,
        // it ends nothing, even though it is still the person's turn.
        if (core.IsMyTurn() && _pressSerial == _stepSerial) NextStep();
    }
}

void BattlePage::NextStep() {
    // Tested here as well as in NextStepDown, because the turn clock comes straight to this
    // method.
    if (!_bottomActived || GameData::Instance().SceneOpening) return;
    BattleCore& core = BattleCore::Instance();
    if (!core.IsMyTurn()) {
        NotificationCenter::Instance().Post(NotificationName::NotifySkipAIShow);
        return;
    }
    // Only Expand and Growup can be ended by hand; in another step the call passes without a sound
    // or an instruction.
    if (core.Step() == BattleStep::Expand) {
        Sound(AssetName::UI_Click);
        Hub::Instance().ExpandEnd();
    } else if (core.Step() == BattleStep::Growup) {
        Sound(AssetName::UI_Click);
        Hub::Instance().GrowupEnd();
    }
}

void BattlePage::SetLine() {
    BattleCore& core = BattleCore::Instance();
    if (core.Mode() != BattleMode::Multiplayer || Line == nullptr) return;
    if (core.IsMyTurn()) {
        Line->SetActive(true);
        Line->SizeDelta = {LINE_WIDTH, LINE_HEIGHT};
        // The new start of the turn for the wall-clock limit. It goes with the full line, which
        // FixedUpdate shortens from here on.
        _ticks = Ticks();
    } else {
        Line->SetActive(false);
    }
}

// Shows the best goal still within reach. With Perfect 8 and Good 12, round 8 lights three stars,
// rounds 9 to 12 two, and round 13 one, with a plain victory as the goal. Without gate data both
// limits are 0, so any round above 0 gives one star.
void BattlePage::SetGateInfo() {
    BattleCore& core = BattleCore::Instance();
    if (core.Mode() != BattleMode::Challenge) return;
    const GateMapTableData* gate = core.GateData();
    const int perfect = gate != nullptr ? gate->Perfect() : 0;
    const int good = gate != nullptr ? gate->Good() : 0;
    std::string text;
    if (core.Round() <= perfect) {
        text = Format(LocalText::WIN_IN_N_ROUND(), perfect);
        _litStars = 3;
    } else if (core.Round() <= good) {
        text = Format(LocalText::WIN_IN_N_ROUND(), good);
        _litStars = 2;
    } else {
        text = LocalText::VICTORY();
        _litStars = 1;
    }
    if (GateInfo) GateInfo->Text = text;
    // Stars light from the front of the list: _litStars of 2 turns on indexes 0 and 1 and turns
    // the others off.
    for (std::size_t i = 0; i < GateStars.size(); ++i)
        if (GateStars[i]) GateStars[i]->SetActive(static_cast<int>(i) < _litStars);
}

// ------------------------------------------------------------------------ tournament turn records

void BattlePage::CountStart() {
    BattleCore& core = BattleCore::Instance();
    if (core.Mode() != BattleMode::Tournament || !core.IsMyTurn()) return;
    // The baseline for CountEnd. Both the battle's start and each new operator lead here, and a
    // repeated call simply takes the figures again.
    _tiles = static_cast<int>(core.GetGrowableTiles(core.MySeat()).size());
    _score = core.CalScore(core.MySeat());
}

void BattlePage::CountEnd() {
    BattleCore& core = BattleCore::Instance();
    // A negative _tiles means there is no baseline, either because no turn was counted yet or
    // because this one already was.
    if (core.Mode() != BattleMode::Tournament || _tiles < 0) return;
    const Player* op = core.Operator();
    if (op == nullptr || op->Seat != core.MySeat()) return;
    // What the turn gained: 12 tiles at its start and 17 now make 5. Losses come out negative.
    const int tiles = static_cast<int>(core.GetGrowableTiles(core.MySeat()).size()) - _tiles;
    const int score = core.CalScore(core.MySeat()) - _score;
    _tiles = -1;  // one turn counts once
    Profile& profile = GameData::Instance().TheProfile;
    bool changed = false;
    // A record has to be beaten, not equalled, so a tie causes no write.
    if (tiles > profile.FastestOccupy) {
        profile.FastestOccupy = tiles;
        changed = true;
    }
    if (score > profile.FastestScore) {
        profile.FastestScore = score;
        changed = true;
    }
    // One save covers both records.
    if (changed) GameHelper::SaveArchive(ArchiveKey::Profile);
}

// ------------------------------------------------------------------------ notifications

std::vector<std::string> BattlePage::AttentionList() {
    namespace N = NotificationName;
    // Matches the branches in Notify one for one; a notification added to one needs its
    // counterpart in the other.
    return {N::NotifyBattleStart, N::NotifyOperatorSet,    N::NotifyExpand,         N::NotifyExpandEnd,
            N::NotifyGrowup,      N::NotifyGrowupEnd,      N::NotifyTileClear,      N::NotifyTileDestroy,
            N::NotifyPlayerDefeated, N::NotifyPlayerSurrender, N::NotifyBattleEnd, N::NotifyTileClicked,
            N::NotifyVirtualGrowup};
}

void BattlePage::Notify(const Notification& n) {
    namespace N = NotificationName;
    BattleCore& core = BattleCore::Instance();
    if (Is(n, N::NotifyBattleStart)) {
        CountStart();
    } else if (Is(n, N::NotifyOperatorSet)) {
        // Returns at once when the new operator is someone else, so the calls below are what
        // brings the tips and the line up to date in that case.
        BottomDownUp();
        SetTurn(true);
        SetPoints(true);
        SetGateInfo();
        SetTips();
        SetLine();
        CountStart();
    } else if (Is(n, N::NotifyExpand)) {
        SetScore(true);
        SetTips();
        if (Left) Left->Refresh();
    } else if (Is(n, N::NotifyExpandEnd)) {
        BottomDownUp();
        if (core.IsMyTurn()) ZeroPointWarning();
    } else if (Is(n, N::NotifyGrowup)) {
        SetPoints(true);
        SetTips();
        if (Left) Left->Refresh();
    } else if (Is(n, N::NotifyGrowupEnd)) {
        CountEnd();
    } else if (Is(n, N::NotifyTileClear)) {
        if (Left) Left->Refresh();
    } else if (Is(n, N::NotifyTileDestroy)) {
        SetScore(false);
        if (Left) Left->Refresh();
    } else if (Is(n, N::NotifyPlayerDefeated)) {
        if (Left) Left->Refresh();
        // The payload holds a pointer to a player, so both levels are tested. If either is
        // missing, the list is still refreshed but no notice appears.
        if (const auto* p = n.Data<Player*>(); p && *p) ShowDefeatNotice(Format(LocalText::HAS_BEEN_DEFEATED(), (*p)->Name));
    } else if (Is(n, N::NotifyPlayerSurrender)) {
        if (Left) Left->Refresh();
        if (const auto* p = n.Data<Player*>(); p && *p) ShowDefeatNotice(Format(LocalText::HAS_SURRENDERED(), (*p)->Name));
    } else if (Is(n, N::NotifyBattleEnd)) {
        SetScore(true);
        // Without a payload the earlier value stays, which is false at first.
        if (const bool* win = n.Data<bool>()) _winOrLose = *win;
        SetTips();
        // A second battle end within the second restarts the wait instead of opening two result
        // panels.
        Routines::CancelInvoke(this, "GameResultPopup");
        Routines::Invoke([this] { GameResultPopup(); }, 1.0, this, "GameResultPopup");
    } else if (Is(n, N::NotifyTileClicked)) {
        const Tile* tile = nullptr;
        // The sender may have posted the tile as const or not, and the payload is asked for by
        // type, so both forms are tried.
        if (const auto* t = n.Data<Tile*>()) tile = *t;
        else if (const auto* ct = n.Data<const Tile*>()) tile = *ct;
        if (tile != nullptr && Left) Left->Bounce(tile->Seat());
    } else if (Is(n, N::NotifyVirtualGrowup)) {
        // Previews a spending that op->Point does not reflect yet. With 5 points and a count of 2
        // the tip speaks of 3, while the counter goes down by one from whatever it shows.
        // SetPoints brings it back to the real figure on the next NotifyGrowup in the person's
        // turn.
        const int* count = n.Data<int>();
        const Player* op = core.Operator();
        if (count == nullptr || op == nullptr) return;
        if (Points) Points->SetValue(Points->CurrentNumber() - 1);
        const int left = op->Point - *count;
        if (BottomText) BottomText->Text = left < 1 ? LocalText::GROWUP_NON_TIPS() : Format(LocalText::GROWUP_TIPS(), left);
    }
}

void BattlePage::ShowDefeatNotice(const std::string& text) {
    Log::Info("BattlePage: " + text);
    Sound(AssetName::UI_Error);
    if (DefeatTips == nullptr) return;
    // Stops the fade of an earlier notice, which would otherwise go on dimming the new text.
    Tweens::Kill(DefeatTips);
    DefeatTips->Text = text;
    DefeatTips->SetColor(Color::White());
    // InExpo keeps the text readable for most of the 3 seconds and lets it vanish near the end.
    Tweens::Fade(DefeatTips, 0, 3)->SetEase(Ease::InExpo);
}

// ------------------------------------------------------------------------ panels

void BattlePage::GameResultPopup() {
    PopupRootCtrl* root = PopupRootCtrl::Instance();
    if (root == nullptr) {
        Log::Error("BattlePage: no popup layer for the result panel");
        return;
    }
    if (BattleCore::Instance().Mode() == BattleMode::Challenge && Templates::Has(AssetName::GateResult)) {
        // The campaign's own panel brings its result form.
        if (auto panel = LoadPanel(AssetName::GateResult)) {
            // Fetched before the move, since panel is empty afterwards. It is used only when the
            // push returned a panel, because ownership has been given away by then.
            auto* ctrl = panel->Get<GateResultCtrl>();
            if (root->PushSubPanel(std::move(panel), true, true, 0.25f) && ctrl) ctrl->Result(_winOrLose);
        }
        return;
    }
    auto panel = LoadPanel(AssetName::GameResult);
    if (!panel) return;
    auto* ctrl = panel->Get<GameResultCtrl>();
    UiNode* shown = root->PushSubPanel(std::move(panel), true, true, 0.25f);
    // Filled in only after the panel has been accepted by the popup layer, as in the campaign's
    // branch above.
    if (ctrl && shown) ctrl->Init(_winOrLose);
}

void BattlePage::Pause() {
    PopupRootCtrl* root = PopupRootCtrl::Instance();
    // Without a popup layer the button does nothing at all, not even click.
    if (root == nullptr) return;
    Sound(AssetName::UI_Click);
    if (BattleCore::Instance().Mode() == BattleMode::Challenge && Templates::Has(AssetName::GateResult)) {
        if (auto panel = LoadPanel(AssetName::GateResult)) {
            auto* ctrl = panel->Get<GateResultCtrl>();
            if (root->PushSubPanel(std::move(panel), false, true, 0.25f) && ctrl) ctrl->Pause();
        }
        // Leaves even if the campaign's panel could not be loaded; the general pause panel is not
        // used in its place.
        return;
    }
    auto panel = LoadPanel(AssetName::GamePause);
    if (!panel) return;
    auto* ctrl = panel->Get<GamePauseCtrl>();
    root->PushSubPanel(std::move(panel), false, true, 0.25f);
    if (ctrl) ctrl->Init();
}

void BattlePage::ShowAssistant() {
    PopupRootCtrl* root = PopupRootCtrl::Instance();
    if (root == nullptr) return;
    Sound(AssetName::UI_Click);
    if (auto panel = LoadPanel(AssetName::GameAssistant)) root->PushSubPanel(std::move(panel), false, true, 0.25f);
}

// ------------------------------------------------------------------------ switches

void BattlePage::SwitchHandle() {
    // Taps during the 0.3 s of folding are dropped, so _handleUnfold and the size on screen cannot
    // drift apart.
    if (!_handleStable) return;
    Sound(AssetName::UI_Click);
    _handleStable = false;
    _handleUnfold = !_handleUnfold;
    if (HandleIcon) SetSprite(HandleIcon, _handleUnfold ? "IconMinus" : "IconPlus");
    if (HandleViewport == nullptr) {
        // No tween will run to set the flag back, so it is done here; otherwise the switch would
        // stay locked.
        _handleStable = true;
        return;
    }
    Tweens::Kill(HandleViewport);
    Tweens::Size(HandleViewport, {HANDLE_CONTENT_WIDTH, _handleUnfold ? HANDLE_CONTENT_HEIGHT : 0}, 0.3f)
        ->OnComplete([this] { _handleStable = true; });
}

void BattlePage::SwitchFog() {
    Sound(AssetName::UI_Click);
    _showFog = !_showFog;
    // Posts the new state, after the flip. The page itself changes only its icon and leaves the
    // map to the listeners.
    NotificationCenter::Instance().Post(NotificationName::NotifySwitchFog, _showFog);
    if (EyeIcon) SetSprite(EyeIcon, _showFog ? "IconEyeOff" : "IconEyeOn");
}

void BattlePage::ApplyRotation(bool rotatable) {
    GameData& data = GameData::Instance();
    data.Rotatable = rotatable;
    DeviceBridge::SetAutoRotation(rotatable);
    // Locking records how the device is held at this moment. With rotation free, the stored
    // orientation is left as it was.
    if (!rotatable)
        data.Orientation = DeviceBridge::IsLandscape() ? DisplayOrientation::Landscape : DisplayOrientation::Portrait;
    if (RotationLock) SetSprite(RotationLock, rotatable ? "IconRotatableOn" : "IconRotatableOff");
}

void BattlePage::SwitchRotation() {
    Sound(AssetName::UI_Click);
    ApplyRotation(!GameData::Instance().Rotatable);
}

void BattlePage::SwitchPowers() {
    Sound(AssetName::UI_Click);
    GameData& data = GameData::Instance();
    // The choice is kept even when there is no group to move; PlayOpening reads it to decide
    // whether the group slides in.
    data.ShowPowers = !data.ShowPowers;
    if (LeftGroup == nullptr) return;
    // A second tap in mid-slide replaces the first move, so the two do not pull the group in
    // opposite directions.
    Tweens::Kill(LeftGroup);
    Tweens::AnchorMove(LeftGroup, {data.ShowPowers ? 0 : LEFT_HIDDEN_X, LeftGroup->AnchoredPosition.y}, 0.5f)
        ->SetEase(Ease::OutCubic);
}

void BattlePage::ShowFieldDetail(const std::string& label) {
    if (FieldDetail == nullptr) return;
    Label* title = nullptr;
    if (label == "Score") {
        title = ScoreTitle;
        if (FieldDetailText) FieldDetailText->Text = LocalText::SCORE_TIPS();
    } else if (label == "Round") {
        title = RoundTitle;
        if (FieldDetailText) FieldDetailText->Text = LocalText::ROUND_TIPS();
    } else if (label == "Points") {
        title = PointsTitle;
        if (FieldDetailText) FieldDetailText->Text = LocalText::POINT_TIPS();
    }
    // An unknown label still opens the box, with the text and the place it had before.
    FieldDetail->SetActive(true);
    if (title == nullptr) return;
    // The box goes under the title, in the box's parent's coordinates.
    const Vec3 at = title->WorldPosition();
    // Setting the world position and reading back the local one converts the title's place into
    // the parent's coordinates. The box is then put 220 lower: a local y of 400 becomes 180.
    FieldDetail->SetWorldPosition(at);
    const Vec3 local = FieldDetail->LocalPosition();
    FieldDetail->SetLocalPosition({local.x, local.y - 220, local.z});
    Tweens::Kill(FieldDetail);
    // Starts again from transparent, so a new press shows the full fade even if the previous one
    // was cut short.
    FieldDetail->SetGroupAlpha(0);
    Tweens::FadeGroup(FieldDetail, 1, 0.35f);
}

void BattlePage::HideFieldDetail() {
    if (FieldDetail) FieldDetail->SetActive(false);
}

// ------------------------------------------------------------------------ replay console

std::string BattlePage::SpeedLabel(int videoSpeed) {
    // The speeds 1, 2, 4, 8 and 16 read as X 0.5, X 1, X 2, X 4 and X 8. Only 1 needs its own
    // text, because halving it as an integer would give 0.
    if (videoSpeed > 1) return "X " + std::to_string(videoSpeed / 2);
    return "X 0.5";
}

void BattlePage::VideoPlay() {
    Sound(AssetName::UI_Click);
    _videoPaused = false;
    // Takes up the speed chosen last, including one changed during the pause: a _videoSpeed of 4
    // gives a scale of 2.
    Time::SetTimeScale(static_cast<float>(_videoSpeed) * 0.5f);
    Log::Info("Replay playing at " + SpeedLabel(_videoSpeed));
    if (VideoPlayBtn) VideoPlayBtn->SetActive(false);
    if (VideoPauseBtn) VideoPauseBtn->SetActive(true);
}

void BattlePage::VideoPause() {
    Sound(AssetName::UI_Click);
    _videoPaused = true;
    // Pausing stops the game's time but leaves _videoSpeed alone, so VideoPlay can resume with it.
    Time::SetTimeScale(0);
    Log::Info("Replay paused at " + std::to_string(Recorder::Instance().Step()));
    if (VideoPlayBtn) VideoPlayBtn->SetActive(true);
    if (VideoPauseBtn) VideoPauseBtn->SetActive(false);
}

void BattlePage::VideoSpeedUp() {
    Sound(AssetName::UI_Click);
    // Doubling from 2 keeps the value a power of two, and the test stops it at exactly
    // MAX_VIDEO_SPEED.
    if (_videoSpeed < MAX_VIDEO_SPEED) _videoSpeed *= 2;
    // While paused only the label changes; setting the scale here would start the replay again.
    if (!_videoPaused) Time::SetTimeScale(static_cast<float>(_videoSpeed) * 0.5f);
    if (VideoSpeed) VideoSpeed->Text = SpeedLabel(_videoSpeed);
    Log::Info("Replay speed " + SpeedLabel(_videoSpeed));
}

void BattlePage::VideoSpeedDown() {
    Sound(AssetName::UI_Click);
    // Stops at 1, half speed; a further halving would give 0 and freeze the replay.
    if (_videoSpeed > 1) _videoSpeed /= 2;
    if (!_videoPaused) Time::SetTimeScale(static_cast<float>(_videoSpeed) * 0.5f);
    if (VideoSpeed) VideoSpeed->Text = SpeedLabel(_videoSpeed);
    Log::Info("Replay speed " + SpeedLabel(_videoSpeed));
}

void BattlePage::VideoNextStep() { Sound(AssetName::UI_Click); }
void BattlePage::VideoPrevStep() { Sound(AssetName::UI_Click); }

// ------------------------------------------------------------------------ zero points

bool BattlePage::ZeroPointWarning() {
    BattleCore& core = BattleCore::Instance();
    const Player* my = core.My();
    // Applies only to a player in their own turn, before the end of the battle, with exactly zero
    // points. In other cases nothing blinks or sounds.
    if (!core.IsMyTurn() || core.Step() == BattleStep::Finish || my == nullptr || my->Point != 0) return false;
    if (Points && Points->Number) Blink(Points->Number, Color::Rgba8(255, 0, 255));
    if (PointAdd) Blink(PointAdd, Color::Rgba8(255, 160, 160));
    Sound(AssetName::UI_Warning);
    return true;
}

void BattlePage::Blink(Label* label, Color rgb) {
    // A new warning replaces one still running, so two sequences do not fight over the label's
    // alpha.
    Tweens::Kill(label);
    auto seq = Tweens::NewSequence();
    seq->SetTarget(label);
    // Four pulses of one second, each rising from transparent to opaque.
    for (int i = 0; i < 4; ++i) {
        // From the second pulse on, the reset has to be a callback: called directly, it would run
        // while the sequence is being built and not between the pulses. The first one is done at
        // once, so the label disappears without delay.
        if (i > 0) seq->AppendCallback([label, rgb] { label->SetColor(rgb.WithAlpha(0)); });
        else label->SetColor(rgb.WithAlpha(0));
        auto t = Tweens::Fade(label, 1, 1);
        t->SetEase(Ease::OutQuart);
        seq->Append(t);
    }
    // Ends opaque, in the warning colour.
    seq->OnComplete([label, rgb] { label->SetColor(rgb.WithAlpha(1)); });
}

}  // namespace hex
