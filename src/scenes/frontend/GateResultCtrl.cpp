/*
 * Runs the popup over a gate battle when it is paused or finished, and builds its node tree. Pause
 * and Result both pass through SetMainInfo, which shows the win conditions during a pause, and the
 * growing stars and first-win coins after a battle. Result only reads the gate's stars and the
 * first-win flag, so both must be stored before it is called; it also archives the game and saves
 * the profile. _shownStars steers the next and video buttons, and a finished video raises it
 * together with the stored stars. While stars and coins play, a flag in GameData holds back the
 * achievement notices.
 */
#include "scenes/frontend/GateResultCtrl.h"

#include "base/Analytics.h"
#include "base/Log.h"
#include "battle/Battle.h"
#include "battle/BattleCore.h"
#include "battle/BattleSetup.h"
#include "battle/NotificationCenter.h"
#include "battle/NotificationName.h"
#include "content/LocalText.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Touch.h"
#include "engine/Tween.h"
#include "records/Achievements.h"
#include "records/Archive.h"
#include "scenes/frontend/GameData.h"
#include "records/Recorder.h"
#include "scenes/battle/HudOverlays.h"
#include "scenes/frontend/PanelStyle.h"
#include "scenes/frontend/PopupRootCtrl.h"
#include "scenes/frontend/RecordSummary.h"
#include "scenes/frontend/RewardedVideoHelper.h"
#include "scenes/frontend/TextFormat.h"

namespace hex {
namespace {

void Sound(const std::string& name) { AudioManager::Instance().LoadSound(name); }

// The index is clamped, so anything past the third star repeats the third sound instead of reading
// outside the array.
const std::string& StarSound(int index) {
    static const std::string* sounds[3] = {&AssetName::UI_Star1, &AssetName::UI_Star2, &AssetName::UI_Star3};
    return *sounds[std::clamp(index, 0, 2)];
}

int StoredStars(int entry) {
    const int* stars = GameData::Instance().TheProfile.GateStars.Find(entry);
    return stars != nullptr ? *stars : 0;
}

}  // namespace

void GateResultCtrl::Start() {
    Labels();
    FitPanel(Body, PANEL_SIZE);
    // Registered under this object, so that OnDestroy can remove both handlers with one call.
    Touch::OnFingerDown(this, [this](Finger& f) { FingerDown(f.ScreenPosition); });
    Touch::OnFingerUp(this, [this](Finger&) { FingerUp(); });
}

// Start, Pause and Result all call this, because any of them may come first. The flag makes the
// later calls free; it also means that a text changed afterwards is not picked up.
void GateResultCtrl::Labels() {
    if (_labelled) return;
    _labelled = true;
    if (CoinLabel) CoinLabel->Text = LocalText::COIN();
    if (RewardText) RewardText->Text = LocalText::FIRST_PASS_REWARD();
    if (VideoButton)
        if (Label* text = VideoButton->GetLabel()) text->Text = LocalText::ADD_A_STAR();
}

// The touch handlers and the star sequence call back into this object, so both are dropped before
// it goes away.
void GateResultCtrl::OnDestroy() {
    Touch::RemoveHandlers(this);
    Tweens::Kill(this);
    // A closed popup never keeps the achievement notices waiting.
    ReleaseHold();
}

// Clears the shared flag only when this popup has set it. The several paths that end the show can
// therefore each call this, and a repeated call changes nothing.
void GateResultCtrl::ReleaseHold() {
    if (!_holding) return;
    _holding = false;
    GameData::Instance().AchievementCompleteShow = false;
}

// The next gate is the next entry number, so it may belong to another chapter; SetMainInfo
// compares chapters before it shows the button. Null without a current gate or without such a row.
const GateMapTableData* GateResultCtrl::NextGate() const {
    const GateMapTableData* gate = BattleCore::Instance().GateData();
    if (gate == nullptr) return nullptr;
    return TableDataManager::Get<GateMapTableData>(TableDataSheet::GateMap, gate->Entry() + 1);
}

// The index must be 0 to 2. The scale is set to zero before the star is activated, so it does not
// flash at full size, and OutBack lets it overshoot a little before it settles.
void GateResultCtrl::GrowStar(int index) {
    Image* star = Stars[static_cast<std::size_t>(index)];
    if (star == nullptr) return;
    star->SetLocalScale(0.0f);
    star->SetActive(true);
    Sound(StarSound(index));
    Tweens::Scale(star, 1.0f, STAR_GROW)->SetEase(Ease::OutBack);
}

void GateResultCtrl::SetMainInfo(const GateMapTableData& gate, bool asResult) {
    _asResult = asResult;
    // Taken from the profile, not from this battle: after a loss on a gate won earlier, its old
    // stars are still shown.
    _shownStars = StoredStars(gate.Entry());
    GameData& data = GameData::Instance();
    Node* coin = Coin != nullptr ? Coin->GetNode() : nullptr;
    if (asResult) {
        // Holds the achievement notices until the stars and coins have played. Every path below
        // has to end in ReleaseHold.
        data.AchievementCompleteShow = true;
        _holding = true;
        if (StarRow) StarRow->SetActive(true);
        // All stars start hidden, and GrowStar switches on those that were earned.
        for (Image* star : Stars)
            if (star) star->SetActive(false);
        if (Conditions) Conditions->SetActive(false);
        if (coin) coin->SetActive(false);
        if (CoinLabel) CoinLabel->SetActive(false);
        if (RewardText) RewardText->SetActive(false);
        // The flag and the reward are copied now because the sequence finishes many frames later,
        // when the game data may have moved on.
        const bool firstWin = data.FirstPassGate;
        const int reward = gate.Reward();
        auto seq = Tweens::NewSequence();
        // The target ties the sequence to this object, so that Tweens::Kill(this) in OnDestroy
        // finds it.
        seq->SetTarget(this);
        for (int i = 0; i < std::min(_shownStars, 3); ++i) {
            seq->AppendCallback([this, i] { GrowStar(i); });
            // The pause is as long as one star's growth, so the stars appear one by one: with two
            // stars the second starts after STAR_GROW and the sequence ends after twice that time.
            seq->AppendInterval(STAR_GROW);
        }
        // A gate won before is done once its stars are shown. A first win goes on to count the
        // coins up from 0, and the notices wait until the count has finished.
        seq->OnComplete([this, coin, firstWin, reward] {
            if (!firstWin) {
                ReleaseHold();
                return;
            }
            if (coin) coin->SetActive(true);
            if (CoinLabel) CoinLabel->SetActive(true);
            if (RewardText) RewardText->SetActive(true);
            Sound(AssetName::UI_Digital);
            if (Coin) Coin->SetTween(0, reward, COUNT, [this] { ReleaseHold(); });
            else ReleaseHold();
        });
        if (_shownStars <= 0 && !firstWin) ReleaseHold();  // nothing to show: notices at once
        Tweens::Add(seq);
    } else {
        if (StarRow) StarRow->SetActive(false);
        if (Conditions) Conditions->SetActive(true);
        // The lines run from three stars down to one, in the same order as the star icons beside
        // them and by the same limits that Result uses for its count.
        if (ConditionLines[0]) ConditionLines[0]->Text = Format(LocalText::WIN_IN_N_ROUND(), gate.Perfect());
        if (ConditionLines[1]) ConditionLines[1]->Text = Format(LocalText::WIN_IN_N_ROUND(), gate.Good());
        if (ConditionLines[2]) ConditionLines[2]->Text = LocalText::VICTORY();
        // The reward is for the first pass only, so it is shown just while the gate has no star.
        const bool rewardLeft = _shownStars <= 0;
        if (Coin) Coin->SetValue(gate.Reward());
        if (coin) coin->SetActive(rewardLeft);
        if (CoinLabel) CoinLabel->SetActive(rewardLeft);
        if (RewardText) RewardText->SetActive(rewardLeft);
    }
    const GateMapTableData* next = NextGate();
    // Needs a star on this gate and a next gate in the same chapter. On a chapter's last gate the
    // next entry belongs to another chapter, or does not exist, and the button stays hidden.
    if (NextButton) NextButton->SetActive(_shownStars > 0 && next != nullptr && next->Chapter() == gate.Chapter());
}

void GateResultCtrl::Pause() {
    Labels();
    BattleCore& core = BattleCore::Instance();
    // No video is offered during a pause; Update reads this flag.
    _adsShow = false;
    if (const GateMapTableData* gate = core.GateData()) SetMainInfo(*gate, false);
    if (Title) Title->Text = LocalText::PAUSE();
    _record = Recorder::Instance().TheRecord();
    GameHelper::FillRecordSummary(&_record, Icon, Mode, Size, Grade);
    if (Round) Round->Text = Format(LocalText::ROUND_S(), core.Round());
    if (ResumeButton) ResumeButton->SetActive(true);
    if (GraphBoard) GraphBoard->SetActive(false);
    if (ItemInfo) ItemInfo->SetActive(false);
    // Sets the video button at once instead of leaving it in its old state until the next Update.
    Update(0);
}

void GateResultCtrl::Result(bool win) {
    Labels();
    BattleCore& core = BattleCore::Instance();
    const GateMapTableData* gate = core.GateData();
    // A replay shows the same page, but it is not archived, earns no achievements and does not
    // save the profile.
    const bool replay = core.Mode() == BattleMode::Playback;
    _adsShow = true;
    // Comes before the closing Update call, which needs the _shownStars set here.
    if (gate != nullptr) SetMainInfo(*gate, true);
    if (Title) Title->Text = win ? LocalText::VICTORY() : LocalText::FAILURE();
    Sound(win ? AssetName::UI_Victory : AssetName::UI_Error);
    _record = Recorder::Instance().TheRecord();
    GameHelper::FillRecordSummary(&_record, Icon, Mode, Size, Grade);
    if (Round) Round->Text = Format(LocalText::ROUND_S(), core.Round());
    if (ResumeButton) ResumeButton->SetActive(false);
    if (GraphBoard) GraphBoard->SetActive(true);
    _items = BuildScoreGraph(GraphBoard, GraphItem, _record.Sections, GRAPH_WIDTH, GRAPH_HEIGHT, GRAPH_GROW);
    for (Image* bar : _items) bar->SetColor(UNSELECTED);
    if (ItemInfo) ItemInfo->SetActive(false);

    bool archived = false;
    // Archiving comes before the profile is saved below, so that the saved profile already holds
    // the new game's key.
    if (!replay) archived = Recorder::Instance().ArchiveCurrent();
    if (win && !replay) {
        // The achievements depend on the sum over all gates, not on this gate's stars.
        int total = 0;
        for (const auto& [entry, stars] : GameData::Instance().TheProfile.GateStars) total += stars;
        GameHelper::UpdateChallengeAchievements(GameData::Instance(), total);
        GameHelper::UploadAchievements(GameData::Instance());
    }
    // The recent games' keys live in the profile: a loss's archived record needs it saved too.
    if ((win && !replay) || archived) GameHelper::SaveArchive(ArchiveKey::Profile);

    // This battle's stars: a loss reports 0 even on a gate won before.
    int stars = 0;
    // With Perfect 10 and Good 15, a win in round 10 gives 3 stars, one in round 15 gives 2 and
    // one in round 16 gives 1. This count goes to analytics only; the stars on the page come from
    // the profile.
    if (win && gate != nullptr) stars = core.Round() <= gate->Perfect() ? 3 : core.Round() <= gate->Good() ? 2 : 1;
    const MapInfo& info = core.TheMapInfo();
    GameHelper::AnalyticsGameOver(core.Mode(), stars, info.GameEntry, GameHelper::AnalyticsMapSize(info.MapCol, info.MapRow),
                                  info.MaxPlayers, info.GameGrade);
    Update(0);
}

// Checked again on each call because a video may become ready while the popup is already open.
void GateResultCtrl::Update(float) {
    if (VideoButton == nullptr) return;
    // A video must add a star: never for a gate without one, never past three.
    VideoButton->SetActive(_adsShow && _shownStars >= 1 && _shownStars <= 2 && RewardedVideoHelper::Instance().IsReady());
}

// The offer is withdrawn before the video starts, so neither a second click nor Update can bring
// it back. It stays withdrawn after a failed or skipped video too.
void GateResultCtrl::WatchVideo() {
    if (VideoButton) VideoButton->SetActive(false);
    _adsShow = false;
    // The break reports its own start and end to analytics.
    RewardedVideoHelper::Instance().ShowRewardedAds(ADS_OFFER, [this](ShowResult r) { OnVideoResult(r); }, GetNode());
}

void GateResultCtrl::OnVideoResult(ShowResult result) {
    switch (result) {
        case ShowResult::Failed: Log::Error("Video failed to show"); return;
        case ShowResult::Skipped: Log::Warning("Video was skipped - Do NOT reward the player"); return;
        case ShowResult::Finished: break;
    }
    const GateMapTableData* gate = BattleCore::Instance().GateData();
    if (gate == nullptr) return;
    // Points into the profile itself, so the assignment below changes the stored value. Only an
    // existing entry is raised; the video does not create one.
    int* stored = GameData::Instance().TheProfile.GateStars.Find(gate->Entry());
    if (stored == nullptr) {
        Log::Warning("GateResultCtrl: no stars stored for gate " + std::to_string(gate->Entry()) + "; the video adds none");
        return;
    }
    // One star becomes two and two become three, never more. Places count from 0, so going from 1
    // to 2 grows the star at index 1.
    const int shown = std::min(_shownStars + 1, 3);
    *stored = shown;
    GrowStar(shown - 1);
    _shownStars = shown;
    // Summed after the new star is stored, so the achievements count it, and saved last, so the
    // file holds both. The next button needs no refresh: a video is offered only from one star on,
    // so the button's star condition was met already.
    int total = 0;
    for (const auto& [entry, stars] : GameData::Instance().TheProfile.GateStars) total += stars;
    GameHelper::UpdateChallengeAchievements(GameData::Instance(), total);
    GameHelper::SaveArchive(ArchiveKey::Profile);
}

void GateResultCtrl::Exit() {
    Sound(AssetName::UI_Click);
    NotificationCenter::Instance().Post(NotificationName::NotifySceneJump, std::string("Home"));
}

void GateResultCtrl::Retry() {
    Sound(AssetName::UI_Click);
    if (const GateMapTableData* gate = BattleCore::Instance().GateData()) GameHelper::EnterGateBattle(Battle::Current(), *gate);
}

void GateResultCtrl::Next() {
    // The button is hidden without a star, and the click checks the same condition again for
    // itself.
    if (_shownStars <= 0) return;
    const GateMapTableData* next = NextGate();
    if (next == nullptr) return;
    Sound(AssetName::UI_Click);
    GameHelper::EnterGateBattle(Battle::Current(), *next);
}

void GateResultCtrl::Resume() {
    Sound(AssetName::UI_Click);
    if (PopupRootCtrl* root = PopupRootCtrl::Instance()) root->PopSubPanel(GetNode());
}

void GateResultCtrl::FingerDown(Vec2 screen) {
    // The handlers stay registered while the popup is hidden or shown as a pause, so touches are
    // dropped unless a result is on screen.
    if (!_asResult || !GetNode()->ActiveInHierarchy()) return;
    ScoreGraphTouch{GraphBoard, ItemInfo, ItemInfoText}.Down(_items, _record.Sections.size(), screen, SELECTED,
                                                             [this](std::size_t i) {
                                                                 // The bar's index is also the section's index in the
                                                                 // record; the text counts from 1, so bar 0 reads as
                                                                 // section 1.
                                                                 const Section& s = _record.Sections[i];
                                                                 return Format(LocalText::SECTION_DETAIL(), static_cast<int>(i) + 1,
                                                                               s.Score, s.Power, s.Tiles);
                                                             });
}

// Needs no check of its own: before a result there are no bars to recolour.
void GateResultCtrl::FingerUp() { ScoreGraphTouch{GraphBoard, ItemInfo, ItemInfoText}.Up(_items, UNSELECTED); }

std::unique_ptr<Node> BuildGateResult() {
    // The popup layer scales what it pushes; the paper inside is what shrinks on a wide screen.
    auto panel = std::make_unique<UiNode>("GateResult");
    panel->SizeDelta = GateResultCtrl::PANEL_SIZE;
    auto* ctrl = panel->Add<GateResultCtrl>();
    UiNode* p = static_cast<UiNode*>(panel->AddChild(MakePanel("Body", GateResultCtrl::PANEL_SIZE)));
    ctrl->Body = p;
    // Result and the touch handlers read both colours, so they are set here with the rest of the
    // controller.
    ctrl->UNSELECTED = Color::Hex(0x3BA7E0, 0.6f);
    ctrl->SELECTED = PanelStyle::GOLD;
    ctrl->Title = AddText(p, "Title", {0, 635}, {800, 100}, 76, PanelStyle::INK, true);
    ctrl->Icon = AddImage(p, "Icon", {-380, 550}, {80, 80}, Color::White());
    ctrl->Mode = AddText(p, "Mode", {-200, 550}, {220, 60}, 36, PanelStyle::INK, true);
    ctrl->Size = AddText(p, "Size", {0, 550}, {220, 60}, 36, PanelStyle::INK);
    ctrl->Grade = AddText(p, "Grade", {190, 550}, {180, 60}, 36, PanelStyle::INK);
    ctrl->Round = AddText(p, "Round", {360, 550}, {180, 60}, 36, PanelStyle::INK);

    // Three hollow places, and the stars that grow into them.
    auto* row = p->Create<UiNode>("StarRow");
    row->Place({0.5f, 0.5f}, {0, 420}, {600, 170});
    ctrl->StarRow = row;
    for (int i = 0; i < 3; ++i) {
        // The places stand at x -190, 0 and 190, with the middle one 25 units higher. Place and
        // star share the same spot, so a grown star covers its hollow.
        const Vec2 at{-190.0f + 190.0f * i, i == 1 ? 15.0f : -10.0f};
        AddImage(row, "Place" + std::to_string(i), at, {150, 150}, Color::Hex(0x20344A, 0.18f), SpriteName::IconStar);
        ctrl->Stars[static_cast<std::size_t>(i)] = AddImage(row, "Star" + std::to_string(i), at, {150, 150}, PanelStyle::GOLD,
                                                            SpriteName::IconStar);
    }
    auto* conditions = p->Create<UiNode>("Conditions");
    conditions->Place({0.5f, 0.5f}, {0, 200}, {800, 300});
    ctrl->Conditions = conditions;
    for (int i = 0; i < 3; ++i) {
        const float y = 100.0f - 95.0f * i;
        // Row 0 gets three icons, row 1 two and row 2 one, at heights 100, 5 and -90. Each row's
        // text goes into the ConditionLines slot of the same index.
        for (int k = 0; k < 3 - i; ++k)
            AddImage(conditions, "Star" + std::to_string(i) + std::to_string(k), {-360.0f + 56.0f * k, y}, {52, 52},
                     PanelStyle::GOLD, SpriteName::IconStar);
        ctrl->ConditionLines[static_cast<std::size_t>(i)] =
            AddText(conditions, "Condition" + std::to_string(i), {110, y}, {540, 70}, 42, PanelStyle::INK, false, TextAlign::Left);
    }

    auto* board = p->Create<Image>("GraphBoard");
    board->Place({0.5f, 0.5f}, {0, 20}, {GateResultCtrl::GRAPH_WIDTH, GateResultCtrl::GRAPH_HEIGHT});
    board->SetColor(Color::Hex(0x20344A, 0.08f));
    board->CornerRadius = 20;
    board->RaycastTarget = false;
    ctrl->GraphBoard = board;
    // The item handed to BuildScoreGraph along with the board. Its own size is zero, so it shows
    // nothing by itself.
    ctrl->GraphItem = board->Create<Image>("GraphItem");
    ctrl->GraphItem->CornerRadius = 8;
    ctrl->GraphItem->SizeDelta = {0, 0};

    ctrl->RewardText = AddText(p, "RewardText", {-250, -345}, {360, 50}, 32, PanelStyle::INK_SOFT);
    ctrl->CoinLabel = AddText(p, "CoinLabel", {120, -345}, {200, 50}, 32, PanelStyle::INK_SOFT);
    auto* coinShaker = p->Create<UiNode>("Coin");
    coinShaker->Place({0.5f, 0.5f}, {0, -415}, {300, 90});
    auto* coinIcon = AddImage(coinShaker, "CoinIcon", {-110, 0}, {70, 70}, Color::White(), SpriteName::IconCoin);
    coinIcon->RaycastTarget = false;
    auto* coinNumber = coinShaker->Create<Label>("0", 68, "Number");
    coinNumber->Stretch();
    coinNumber->Bold = true;
    coinNumber->SetColor(PanelStyle::GOLD);
    // The animator sits on the node that holds both icon and number, so when SetMainInfo switches
    // the coin's node off, both disappear together.
    ctrl->Coin = coinShaker->Add<NumberAnimator>();
    ctrl->Coin->Number = coinNumber;
    ctrl->Coin->Shaker = coinShaker;

    Button* exit = AddButton(p, "Exit", {-300, -600}, {240, 110}, "\u2302", PanelStyle::INK_SOFT, SpriteName::IconHome);
    exit->AddListener([ctrl] { ctrl->Exit(); });
    Button* retry = AddButton(p, "Retry", {0, -600}, {240, 110}, "\u21BB", PanelStyle::ACCENT, SpriteName::IconRetry);
    retry->AddListener([ctrl] { ctrl->Retry(); });
    ctrl->NextButton = AddButton(p, "Next", {300, -600}, {240, 110}, "\u00BB", PanelStyle::POSITIVE, SpriteName::IconNext);
    ctrl->NextButton->AddListener([ctrl] { ctrl->Next(); });
    ctrl->VideoButton = AddButton(p, "VideoButton", {300, -415}, {240, 80}, "+1", PanelStyle::GOLD);
    ctrl->VideoButton->AddListener([ctrl] { ctrl->WatchVideo(); });
    // Hidden until Update finds that a video is allowed and ready.
    ctrl->VideoButton->SetActive(false);
    ctrl->ResumeButton = AddButton(p, "Resume", {400, 635}, {100, 100}, "X", PanelStyle::NEGATIVE, SpriteName::IconClose);
    ctrl->ResumeButton->AddListener([ctrl] { ctrl->Resume(); });

    // Created after the other parts, so it comes last among the paper's children. It takes no
    // taps, and it starts hidden until a bar is touched.
    auto* info = p->Create<Image>("ItemInfo");
    info->Place({0.5f, 0.5f}, {0, 180}, {560, 190});
    info->SetColor(Color::Hex(0x10161F, 0.92f));
    info->CornerRadius = 24;
    info->RaycastTarget = false;
    ctrl->ItemInfo = info;
    ctrl->ItemInfoText = AddText(info, "ItemInfoText", {0, 0}, {520, 170}, 32, Color::White());
    info->SetActive(false);
    return panel;
}

}  // namespace hex
