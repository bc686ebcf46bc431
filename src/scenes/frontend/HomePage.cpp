/*
 * Builds the home scene and runs it: the mode cards, the bottom bar, the sub-pages and the reward
 * for a watched video. BuildHomeScene creates the nodes and hands their pointers to the HomePage
 * component; Start then fills in texts, locks and continue buttons from the game data and shows
 * the page. ShowPage keeps one entry of SubPages active and _visible in step with it, while popups
 * go to the shared popup layer, whose push and pop notifications come back through Notify. Update
 * watches the page size and calls Relayout when the orientation changes.
 */
#include "scenes/frontend/HomePage.h"

#include <algorithm>
#include <exception>

#include "battle/Battle.h"
#include "battle/BattleContinue.h"
#include "battle/BattleCore.h"
#include "battle/GameConstant.h"
#include "battle/NotificationCenter.h"
#include "battle/BattleSetup.h"
#include "battle/RandomX.h"
#include "base/Log.h"
#include "content/LocalText.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "engine/App.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Device.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "online/RejoinFlow.h"
#include "online/backend/BackendNetwork.h"
#include "records/Achievements.h"
#include "records/Archive.h"
#include "scenes/frontend/GameData.h"
#include "records/GameService.h"
#include "scenes/battle/BattlePage.h"
#include "scenes/battle/HudOverlays.h"
#include "scenes/frontend/GetTileStyle.h"
#include "scenes/frontend/FrontendTemplates.h"
#include "scenes/frontend/GatePages.h"
#include "scenes/frontend/HomeSubPages.h"
#include "scenes/frontend/PanelStyle.h"
#include "scenes/frontend/UiNotificationName.h"
#include "scenes/frontend/PopupRootCtrl.h"
#include "scenes/frontend/RewardedVideoHelper.h"
#include "scenes/frontend/StandardHintCtrl.h"
#include "scenes/frontend/TextFormat.h"

namespace hex {
namespace {

constexpr Color BACKGROUND = Color::Hex(0x1B2838);
constexpr Color CARD_CHALLENGE = Color::Hex(0x2FA866);
constexpr Color CARD_TOURNAMENT = Color::Hex(0x3B8FD9);
constexpr Color CARD_EDITOR = Color::Hex(0xD98C2B);
constexpr Vec2 CARD_SIZE{900, 250};

// A registered template wins over the built-in builder. The result can be null, as when no
// template is registered and no fallback is given, so callers test it before use.
std::unique_ptr<Node> Panel(const std::string& name, std::unique_ptr<Node> (*fallback)()) {
    if (Templates::Has(name)) return LoadHudTemplate(name);
    return fallback != nullptr ? fallback() : nullptr;
}

void Sound(const std::string& name) { AudioManager::Instance().LoadSound(name); }

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    // Text made of blanks alone has no first character to cut from, so it becomes empty, which
    // OnEndEdit refuses. For "  Ann " the first index is 2 and the last is 4, giving a length of 4
    // - 2 + 1 = 3.
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

std::string GateName(int entry) {
    const auto* gate = TableDataManager::Get<GateMapTableData>(TableDataSheet::GateMap, entry);
    // Without a table row the number serves as the name, so a lock hint still points at a gate.
    return gate != nullptr ? gate->Name() : std::to_string(entry);
}

// A round badge with a number at the top-right corner of a button.
Label* AddBadge(UiNode* button) {
    auto* badge = button->Create<Image>("Badge");
    badge->Place({1, 1}, {-14, -14}, {64, 64});
    badge->CornerRadius = 32;
    badge->SetColor(PanelStyle::NEGATIVE);
    badge->RaycastTarget = false;
    Label* number = AddText(badge, "Number", {0, 0}, {64, 64}, 34, Color::White(), true);
    badge->SetActive(false);
    return number;
}

// The label is a child of the badge, so hiding its parent hides the whole round. Zero and negative
// values switch it off; the text is written either way.
void SetBadge(Label* badge, int value) {
    if (badge == nullptr) return;
    badge->Text = std::to_string(value);
    if (Node* b = badge->Parent()) b->SetActive(value > 0);
}

}  // namespace

void HomePage::Awake() {
    NotificationCenter::Instance().AddSubscriber(this);
    _subscribed = true;
}

void HomePage::OnDestroy() {
    // The flag makes the removal happen once, and not at all if Awake never ran.
    if (_subscribed) NotificationCenter::Instance().RemoveSubscriber(this);
    _subscribed = false;
}

std::vector<std::string> HomePage::AttentionList() {
    // These are the names Notify branches on, so keep the two in step.
    return {NotificationName::NotifyPopupPush, NotificationName::NotifyPopupPop, NotificationName::NotifyStyleUnlocked};
}

void HomePage::Notify(const Notification& n) {
    if (n.name == NotificationName::NotifyPopupPush) {
        if (_visible == HomeSubPage::Main && VideoContainer) VideoContainer->SetActive(false);
    } else if (n.name == NotificationName::NotifyPopupPop) {
        // With popups stacked, an early pop leaves others open; the video button comes back when
        // the last one has gone. Its container sits under the main page, so switching it on during
        // another page shows nothing.
        if (PopupRootCtrl::NoPopup()) {
            if (VideoContainer) VideoContainer->SetActive(true);
            RefreshBadges();  // a purchase in the popup may have changed them
        }
    } else if (n.name == NotificationName::NotifyStyleUnlocked) {
        // A style bought in the collection over the home page: the counter shows what is left.
        if (CoinAnimator) CoinAnimator->SetValue(GameData::Instance().TheProfile.Coin);
    }
}

// One star on the unlock gate is enough, and so is a nonzero overall score, so a profile with
// scores but without that star still gets in.
bool HomePage::TournamentUnlocked() {
    Profile& profile = GameData::Instance().TheProfile;
    return profile.GetGateStars(GameConstant::TOURNAMENT_UNLOCK_GATE) > 0 || profile.GetOverallScore() != 0;
}

bool HomePage::EditorUnlocked() {
    return GameData::Instance().TheProfile.GetGateStars(GameConstant::EDITOR_UNLOCK_GATE) > 0;
}

std::string HomePage::OverallScoreText(int score) {
    // A score of zero or less shows blanks: 0 gives "_ _ _" and 1250 gives "1250".
    return Format(LocalText::THE_OVERALL_SCORE(), score > 0 ? std::to_string(score) : std::string("_ _ _"));
}

// Index i ties CONTINUE_MODES, _continues and ContinueButtons together. A mode outside the list is
// not offered.
bool HomePage::ContinueOffered(BattleMode mode) const {
    for (std::size_t i = 0; i < CONTINUE_MODES.size(); ++i)
        if (CONTINUE_MODES[i] == mode) return _continues[i];
    return false;
}

void HomePage::Start() {
    Node* page = GetNode();
    page->SetGroupAlpha(1);  // filled in now: it may show
    GameData& data = GameData::Instance();
    Profile& profile = data.TheProfile;

    // 1. Clock, popup layer, language, coin counter.
    Time::SetTimeScale(1);
    // The layer becomes a sibling of the page rather than its child, and the last one, so that it
    // draws over the page. If a layer already exists, no second one is made.
    if (page->Parent() != nullptr && PopupRootCtrl::Instance() == nullptr) {
        if (auto root = Panel(AssetName::PopupRoot, BuildPopupRoot)) {
            Node* layer = page->Parent()->AddChild(std::move(root));
            layer->SetAsLastSibling();
            layer->SetActive(false);
        }
    }
    // The language is set before section 2 fetches its texts; moved below them, the labels could
    // come up in the earlier language.
    TableDataManager::SetLanguage(data.TheOptions.Language);
    // The counter stays invisible until FlyCoins raises its alpha.
    if (CoinCounter) CoinCounter->SetGroupAlpha(0);

    // 2. Texts.
    if (VersionText) VersionText->Text = "V " + Device::AppVersion();
    if (ChallengeLabel) ChallengeLabel->Text = LocalText::CHALLENGE();
    if (TournamentLabel) TournamentLabel->Text = LocalText::TOURNAMENT();
    if (EditorLabel) EditorLabel->Text = LocalText::EDITOR();
    for (Button* b : ContinueButtons)
        if (b != nullptr)
            if (Label* l = b->GetLabel()) l->Text = LocalText::CONTINUE();
    if (LobbyButton)
        if (Label* l = LobbyButton->GetLabel()) l->Text = LocalText::ONLINE();

    // 3. Name and overall score (read once).
    if (UserName) {
        UserName->SetText(profile.UserName, false);
        UserName->CharacterLimit = NAME_LIMIT;
    }
    _overallScore = profile.GetOverallScore();
    if (OverallScore) OverallScore->Text = OverallScoreText(_overallScore);

    // 4. Locks and continue buttons.
    if (TournamentButton && !TournamentUnlocked()) TournamentButton->NormalTint = LOCKED_TINT;
    if (EditorButton && !EditorUnlocked()) EditorButton->NormalTint = LOCKED_TINT;
    for (std::size_t i = 0; i < CONTINUE_MODES.size(); ++i) {
        _continues[i] = GameHelper::OfferContinue(Battle::Current(), CONTINUE_MODES[i]);
        if (ContinueButtons[i]) ContinueButtons[i]->SetActive(_continues[i]);
        if (_continues[i])
            Log::Info("HomePage: the interrupted battle of mode " + std::to_string(static_cast<int>(CONTINUE_MODES[i])) +
                      " can be continued");
    }
    if (Tip) Tip->SetActive(false);

    // Buttons of popups and scenes this build does not have stay hidden.
    if (CollectionButton) CollectionButton->SetActive(Templates::Has(HomePopup::Collection));
    if (LeaderboardButton) LeaderboardButton->SetActive(Templates::Has(HomePopup::Leaderboard));
    if (LobbyButton) LobbyButton->SetActive(App::HasScene("Lobby"));
    // Runs after the SetActive calls above, because it spaces the row by which buttons are active.
    ArrangeBottomBar();

    // 5. The platform's game service.
    GameService::Instance().SignIn([](bool signedIn, const std::string& message) {
        if (signedIn) Log::Info("HomePage: signed in to the game service");
        else Log::Info("HomePage: game service: " + message);
    });

    for (auto& [name, sub] : SubPages) sub->SetActive(name == HomeSubPage::Main);
    _visible = HomeSubPage::Main;
    Refresh();
    // An online battle this copy was cut off from: back into it, or out for good.
    if (RejoinFlow* flow = RejoinFlow::Instance()) flow->OfferOnHome();
    // Back from the editor or its test battle: the page it was opened from.
    if (!data.HomeReturnPage.empty()) {
        // Taking the name out empties the field, so the next plain visit home stays on the main
        // page. The name is looked up first because ShowPage logs an error for an unknown one.
        const std::string page = std::exchange(data.HomeReturnPage, std::string());
        if (SubPages.count(page) != 0) ShowPage(page);
    }
}

void HomePage::ArrangeBottomBar() {
    if (BottomBar == nullptr) return;
    std::vector<UiNode*> shown;
    // Only direct children that are buttons count, which leaves out the bar's background and the
    // video container.
    for (const auto& child : BottomBar->Children())
        if (auto* b = dynamic_cast<Button*>(child.get()); b != nullptr && b->ActiveSelf()) shown.push_back(b);
    const float step = 190;
    // Centres the row: with five buttons x runs from -380 to 380 and the bar is 190 * 5 + 20 = 970
    // wide; with four it runs from -285 to 285 and the bar is 780.
    for (std::size_t i = 0; i < shown.size(); ++i)
        shown[i]->AnchoredPosition = {step * (static_cast<float>(i) - static_cast<float>(shown.size() - 1) / 2), 0};
    BottomBar->SizeDelta = {step * static_cast<float>(shown.size()) + 20, BottomBar->SizeDelta.y};
}

void HomePage::Refresh() {
    if (CoinAnimator) CoinAnimator->SetValue(GameData::Instance().TheProfile.Coin);
    RefreshBadges();
}

void HomePage::RefreshBadges() {
    SetBadge(CollectionBadge, GameHelper::CalCollectionPoints(GameData::Instance()));
    SetBadge(AchievementsBadge, GameHelper::CalAchievementsPoints(GameData::Instance()));
}

void HomePage::Update(float) {
    // Two switches decide whether the video button shows: readiness sets the button here, while
    // the page and the popups set its container. Merging them would let one undo the other.
    if (VideoButton) {
        const bool ready = RewardedVideoHelper::Instance().IsReady();
        if (VideoButton->ActiveSelf() != ready) VideoButton->SetActive(ready);
    }
    if (auto* ui = dynamic_cast<UiNode*>(GetNode())) {
        const Vec2 size = ui->Size();
        // A size of zero is skipped, so the first layout waits for real measurements.
        if (size.x > 0 && size.y > 0 && (size.x != _size.x || size.y != _size.y)) {
            _size = size;
            // _laidOut forces the first layout even if the orientation equals the starting value
            // of _landscape. Later, 1080x1920 turning into 1920x1080 lays out again, while a
            // resize that keeps the orientation just stores the size. A square counts as portrait.
            if (!_laidOut || (size.x > size.y) != _landscape) Relayout(size);
        }
    }
}

void HomePage::Relayout(Vec2 size) {
    _laidOut = true;
    _landscape = size.x > size.y;
    if (BottomBar) {
        if (_landscape) {
            // The pivot moves with the anchors, so the bar sits in the corner at any width or
            // scale. At 0.6 a five-button bar of 970 covers 582 units.
            BottomBar->AnchorMin = BottomBar->AnchorMax = BottomBar->Pivot = {0, 0};
            BottomBar->AnchoredPosition = {0, 0};
            BottomBar->SetLocalScale(0.6f);
        } else {
            BottomBar->AnchorMin = BottomBar->AnchorMax = BottomBar->Pivot = {0.5f, 0};
            BottomBar->AnchoredPosition = {0, 120};
            BottomBar->SetLocalScale(1.0f);
        }
    }
    // The video button's pulse starts again from rest.
    if (VideoButton) {
        // Without the kill a second endless pulse would run beside the first, and without the
        // reset the new one would swing from whatever scale the old one had reached.
        Tweens::Kill(VideoButton);
        VideoButton->SetLocalScale(1.0f);
        Tweens::Scale(VideoButton, 1.08f, 0.6f)->SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    }
    if (ModeColumn) {
        // Portrait: the cards one under the other; landscape: side by side.
        const std::array<Button*, 3> cards{ChallengeButton, TournamentButton, EditorButton};
        for (std::size_t i = 0; i < cards.size(); ++i) {
            if (cards[i] == nullptr) continue;
            const float k = static_cast<float>(i);
            auto* hex = dynamic_cast<UiNode*>(cards[i]->Find("Hex"));
            auto* label = dynamic_cast<UiNode*>(cards[i]->Find("Label"));
            if (_landscape) {
                // Side by side: the hex above a centred name.
                cards[i]->SizeDelta = {560, 340};
                // The centres fall at x -600, 0 and 600; with cards 560 wide, 40 units stay free
                // between neighbours.
                cards[i]->AnchoredPosition = {-600 + 600 * k, 0};
                if (hex) hex->Place({0.5f, 0.5f}, {0, 70}, {130, 130});
                if (label) label->Place({0.5f, 0.5f}, {0, -40}, {520, 100});
            } else {
                cards[i]->SizeDelta = CARD_SIZE;
                // The centres fall at y 400, 100 and -200; with cards 250 high, 50 units stay free
                // between them.
                cards[i]->AnchoredPosition = {0, 400 - 300 * k};
                if (hex) hex->Place({0, 0.5f}, {130, 10}, {150, 150});
                if (label) {
                    // The landscape Place call turns the stretched anchors into a point, so
                    // portrait has to set them all again. On a stretched label the width is the
                    // card's less 260: 900 - 260 = 640, which centred at 90 leaves 220 free on the
                    // left for the hex and 40 on the right.
                    label->AnchorMin = {0, 0.5f};
                    label->AnchorMax = {1, 0.5f};
                    label->Pivot = {0.5f, 0.5f};
                    label->SizeDelta = {-260, 110};
                    label->AnchoredPosition = {90, 35};
                }
            }
            if (auto* l = dynamic_cast<Label*>(label)) l->Align = _landscape ? TextAlign::Center : TextAlign::Left;
        }
        if (LobbyButton) LobbyButton->AnchoredPosition = _landscape ? Vec2{0, -270} : Vec2{0, -520};
        if (Tip && Tip->Parent() && ChallengeButton) {
            // Over the challenge label, but never past the screen's edge.
            auto* anchor = static_cast<UiNode*>(Tip->Parent());
            // std::clamp needs a low bound that is not above the high one, so room stops at zero
            // when the tip is wider than the page. On a page 1920 wide with a tip of 1000, room is
            // 460 and the challenge card's -600 becomes -460.
            const float room = std::max(0.0f, (size.x - Tip->SizeDelta.x) / 2);
            anchor->AnchoredPosition = {std::clamp(ChallengeButton->AnchoredPosition.x, -room, room),
                                        ChallengeButton->AnchoredPosition.y};
        }
    }
}

void HomePage::ShowPage(const std::string& name) {
    // An unknown name leaves the current page and _visible as they are.
    if (SubPages.count(name) == 0) {
        Log::Error("HomePage: no sub-page " + name);
        return;
    }
    for (auto& [n, sub] : SubPages) sub->SetActive(n == name);
    _visible = name;
    Sound(AssetName::UI_Click);
    // The popup test matters when the page changes beneath an open popup: the container then waits
    // for the pop notification.
    if (VideoContainer) VideoContainer->SetActive(name == HomeSubPage::Main && PopupRootCtrl::NoPopup());
    if (name == HomeSubPage::Main) Refresh();
}

void HomePage::GotoMainPage() { ShowPage(HomeSubPage::Main); }
void HomePage::GotoGateCatalogPage() { ShowPage(HomeSubPage::GateCatalog); }
void HomePage::GotoProfilePage() { ShowPage(HomeSubPage::Profile); }
void HomePage::GotoAchievementsPage() { ShowPage(HomeSubPage::Achievements); }
void HomePage::GotoSettingsPage() { ShowPage(HomeSubPage::Settings); }

// No page changes here, and without a tip label the error sound still plays.
void HomePage::Locked(const std::string& text, UiNode* shaker) {
    if (Tip) GameHelper::ShakerTips(Tip, text, -200, 100, shaker);
    Sound(AssetName::UI_Error);
}

void HomePage::GotoCreateGamePage() {
    if (TournamentUnlocked()) ShowPage(HomeSubPage::CreateGame);
    else Locked(Format(LocalText::TOURNAMENT_UNLOCK_NEED(), GateName(GameConstant::TOURNAMENT_UNLOCK_GATE)), TournamentButton);
}

void HomePage::GotoEditorHomePage() {
    if (EditorUnlocked()) ShowPage(HomeSubPage::EditorHome);
    else Locked(Format(LocalText::EDITOR_UNLOCK_NEED(), GateName(GameConstant::EDITOR_UNLOCK_GATE)), EditorButton);
}

// Sets up the interrupted battle in BattleCore before asking for the scene jump, since the jump
// relies on that setup. Multiplayer and playback are turned away, and a failure, returned or
// thrown, is logged and leaves the player on the home page.
void HomePage::ContinueGame(BattleMode mode) {
    if (mode == BattleMode::Multiplayer || mode == BattleMode::Playback) return;
    try {
        std::string error;
        if (!GameHelper::SetUpContinue(BattleCore::Instance(), mode, &error)) {
            Log::Error("HomePage.ContinueGame: " + error);
            return;
        }
        Sound(AssetName::UI_Click);
        NotificationCenter::Instance().Post(NotificationName::NotifySceneJump, std::string("Battle"));
    } catch (const std::exception& e) {
        Log::Error(std::string("HomePage.ContinueGame: ") + e.what());
    }
}

void HomePage::MultiplayerGame() {
    Sound(AssetName::UI_Click);
    NotificationCenter::Instance().Post(NotificationName::NotifySceneJump, std::string("Lobby"));
}

void HomePage::ShowLeaderboardPage() {
    PopupRootCtrl* root = PopupRootCtrl::Instance();
    // Without a popup layer or a registered template the tap does nothing, not even a sound.
    if (root == nullptr || !Templates::Has(HomePopup::Leaderboard)) return;
    if (auto panel = LoadHudTemplate(HomePopup::Leaderboard))
        root->PushSubPanel(std::move(panel), true, false, PopupRootCtrl::DEFAULT_ALPHA);
    Sound(AssetName::UI_Click);
}

void HomePage::ShowCollectionPage() {
    PopupRootCtrl* root = PopupRootCtrl::Instance();
    if (root == nullptr || !Templates::Has(HomePopup::Collection)) return;
    if (auto panel = LoadHudTemplate(HomePopup::Collection))
        root->PushSubPanel(std::move(panel), true, false, PopupRootCtrl::DEFAULT_ALPHA);
    Sound(AssetName::UI_Click);
}

void HomePage::ShowVideo() {
    PopupRootCtrl* root = PopupRootCtrl::Instance();
    std::unique_ptr<Node> made = Panel(AssetName::StandardHint, BuildStandardHint);
    auto* hint = made ? made->Get<StandardHintCtrl>() : nullptr;
    // If the layer is missing, the node was not pushed and is freed with made on return. Otherwise
    // hint stays usable after the move below, because the node itself stays where it is.
    if (root == nullptr || hint == nullptr) return;
    hint->Init(LocalText::WATCH_VIDEO_TITLE(), Format(LocalText::WATCH_VIDEO_CONTENT(), GameConstant::ADS_COIN));
    Node* owner = GetNode();
    // The video is asked for only after the player confirms, and its outcome goes to
    // OnVideoResult.
    hint->OnConfirm = [this, hint, owner] {
        hint->Close();
        RewardedVideoHelper::Instance().ShowRewardedAds(VIDEO_OFFER, [this](ShowResult r) { OnVideoResult(r); }, owner);
    };
    hint->OnCancel = [hint] { hint->Close(); };
    root->PushSubPanel(std::move(made), false, true, PopupRootCtrl::DEFAULT_ALPHA);
    Sound(AssetName::UI_Click);
}

// Finished alone earns the reward. Coins and gift go into the profile and are saved before the
// popup and the coin flight start, so the reward does not depend on the animation running to its
// end.
void HomePage::OnVideoResult(ShowResult result) {
    switch (result) {
        case ShowResult::Failed: Log::Error("Video failed to show"); return;
        case ShowResult::Skipped: Log::Warning("Video was skipped - Do NOT reward the player"); return;
        case ShowResult::Finished: break;
    }
    GameData& data = GameData::Instance();
    RandomX rand(Battle::Current().NewSeed());  // --seed makes the gift repeatable
    const int style = GameHelper::RewardHomeVideo(data, rand);
    GameHelper::SaveArchive(ArchiveKey::Profile);
    Log::Info("HomePage: break finished, " + std::to_string(GameConstant::ADS_COIN) + " coins" +
              (style != 0 ? ", tile style " + std::to_string(style) : std::string()));
    // Refresh is not used here because it would set the coin counter at once; CoinAnimator goes to
    // the coin flight in FlyCoins instead.
    RefreshBadges();
    if (style != 0) ShowGift(style);
    FlyCoins(GameConstant::ADS_COIN);
}

void HomePage::ShowGift(int entry) {
    PopupRootCtrl* root = PopupRootCtrl::Instance();
    std::unique_ptr<Node> made = Panel(AssetName::GetTileStyle, BuildGetTileStyle);
    auto* gift = made ? made->Get<GetTileStyleCtrl>() : nullptr;
    // By now the style belongs to the profile, so giving up here drops the announcement and not
    // the gift.
    if (root == nullptr || gift == nullptr) return;
    gift->Init(entry);
    root->PushSubPanel(std::move(made), true, false, 0.8f);
    Sound(AssetName::UI_Victory);
}

void HomePage::FlyCoins(int number) {
    PopupRootCtrl* root = PopupRootCtrl::Instance();
    auto* ui = dynamic_cast<UiNode*>(GetNode());
    const Canvas* canvas = ui != nullptr ? ui->GetCanvas() : nullptr;
    if (root != nullptr && canvas != nullptr) {
        // Interface world units are canvas units from the screen centre over PIXELS_PER_METER.
        const float unit = static_cast<float>(GameConstant::PIXELS_PER_METER) * canvas->Scale();
        const Vec2 screen = canvas->ScreenSize();
        // Turns an offset from the screen centre into pixels: on a screen 1080 wide, a
        // COIN_START.x of 0 lands at 540, and each whole step adds unit pixels.
        const Vec3 start{screen.x / 2 + COIN_START.x * unit, screen.y / 2 + COIN_START.y * unit, 0};
        root->AbsorbingCoins(start, number, CoinAnimator);
    }
    if (CoinCounter) {
        // Ends a fade still running from an earlier reward, which would otherwise go on dimming
        // the counter. The counter stays full for 3 seconds and is gone after 6.
        Tweens::Kill(CoinCounter);
        CoinCounter->SetGroupAlpha(1);
        Tweens::FadeGroup(CoinCounter, 0, 3.0f)->SetDelay(3.0f).SetEase(Ease::Linear);
    }
}

// Leaves the field showing either the trimmed new name or the stored one. With "Ann" stored and "
// Ann " typed, the field goes back to "Ann" and the method returns before it reaches the backend
// or the archive.
void HomePage::OnEndEdit() {
    if (UserName == nullptr) return;
    Profile& profile = GameData::Instance().TheProfile;
    const std::string name = Trim(UserName->Text());
    if (name.empty() || Utf8Length(name) > NAME_LIMIT) {
        // Names go into rooms, the wire and leaderboards: the stored one stays.
        Log::Warning("HomePage: a name must have 1 to " + std::to_string(NAME_LIMIT) + " characters; kept '" +
                     profile.UserName + "'");
        UserName->SetText(profile.UserName, false);
        return;
    }
    UserName->SetText(name, false);
    if (name == profile.UserName) return;
    profile.UserName = name;
    BackendNetwork::Instance().OfferDisplayName(name);
    GameHelper::SaveArchive(ArchiveKey::Profile);
}

// ---------------------------------------------------------------------------- the scene

namespace {

// Every card is placed at the centre until the first Relayout spreads them, and its label is empty
// until Start. The label and the continue button come back through the out parameters; the node
// tree owns them.
Button* AddCard(UiNode* parent, const std::string& name, Color color, Label** label, Button** cont) {
    auto* card = parent->Create<SunkenButton>(name);
    card->Place({0.5f, 0.5f}, {0, 0}, CARD_SIZE);
    card->CornerRadius = 48;
    card->SetColor(color);
    auto* hex = card->Create<Image>("Hex");
    hex->Place({0, 0.5f}, {130, 10}, {150, 150});
    hex->Picture = UiSprite("Tile");
    hex->PreserveAspect = true;
    hex->SetColor(Color::White().WithAlpha(0.35f));
    hex->RaycastTarget = false;
    if (!hex->Picture) hex->SetActive(false);
    auto* text = card->Create<Label>(std::string(), 72, "Label");
    text->AnchorMin = {0, 0.5f};
    text->AnchorMax = {1, 0.5f};
    text->Pivot = {0.5f, 0.5f};
    text->SizeDelta = {-260, 110};
    text->AnchoredPosition = {90, 35};
    text->Bold = true;
    text->Align = TextAlign::Left;
    text->Outline = 3;
    text->OutlineColor = Color::Black().WithAlpha(0.25f);
    *label = text;
    auto* go = card->Create<SunkenButton>("Continue");
    go->Place({1, 0}, {-30, 30}, {300, 90}, {1, 0});
    go->CornerRadius = 45;
    go->SetColor(Color::White());
    go->SetLabel("", 38, PanelStyle::INK);
    // Hidden until Start knows whether this mode has an interrupted battle.
    go->SetActive(false);
    *cont = go;
    return card;
}

// The x given here lasts until Start calls ArrangeBottomBar, which spaces the visible buttons
// anew.
Button* AddRoundButton(UiNode* bar, const std::string& name, float x, const std::string& icon, Color color) {
    Button* b = AddButton(bar, name, {x, 0}, {160, 160}, "", color, icon);
    return b;
}

}  // namespace

void BuildHomeScene(Scene& scene) {
    scene.MainCamera().Background = BACKGROUND;
    Canvas& ui = scene.Ui();
    auto* root = ui.Create<UiNode>("HomePage");
    root->Stretch();
    root->KeepInSafeArea = true;
    // The component is added before its widgets exist, and its pointers are filled in further
    // down. Awake therefore must not reach for them; that work belongs in Start.
    auto* home = root->Add<HomePage>();
    // The scene is drawn once before its first update: an empty page must not flash.
    root->SetGroupAlpha(0);

    auto* main = root->Create<UiNode>(HomeSubPage::Main);
    main->Stretch();
    home->SubPages[HomeSubPage::Main] = main;

    // Faint hexes behind everything.
    for (int i = 0; i < 6; ++i) {
        auto* deco = main->Create<Image>("Deco" + std::to_string(i));
        const Vec2 at[] = {{0.08f, 0.9f}, {0.92f, 0.72f}, {0.1f, 0.45f}, {0.95f, 0.3f}, {0.2f, 0.12f}, {0.7f, 0.95f}};
        // Sizes cycle through 260, 300 and 340 as i % 3 goes round.
        deco->Place(at[i], {0, 0}, {260.0f + 40.0f * static_cast<float>(i % 3), 260.0f + 40.0f * static_cast<float>(i % 3)});
        deco->Picture = UiSprite("Tile");
        deco->PreserveAspect = true;
        deco->SetColor(Color::White().WithAlpha(0.05f));
        deco->RaycastTarget = false;
        if (!deco->Picture) deco->SetActive(false);
    }

    // Header: name, overall score, version, coins.
    auto* header = main->Create<Image>("Header");
    header->AnchorMin = {0, 1};
    header->AnchorMax = {1, 1};
    header->Pivot = {0.5f, 1};
    header->SizeDelta = {0, 250};
    header->SetColor(Color::Hex(0x263A52));
    auto* name = header->Create<TextInput>("UserName");
    name->Place({0, 1}, {40, -34}, {640, 110}, {0, 1});
    name->Placeholder = "Name";
    name->CornerRadius = 24;
    home->UserName = name;
    name->OnEndEdit = [home](const std::string&) { home->OnEndEdit(); };
    home->OverallScore = AddText(header, "OverallScore", {0, 0}, {900, 70}, 44, Color::White().WithAlpha(0.85f), false,
                                 TextAlign::Left);
    home->OverallScore->Place({0, 1}, {48, -160}, {900, 70}, {0, 1});
    home->VersionText = AddText(header, "Version", {0, 0}, {300, 50}, 30, Color::White().WithAlpha(0.5f), false,
                                TextAlign::Right);
    home->VersionText->Place({1, 1}, {-36, -28}, {300, 50}, {1, 1});
    auto* coins = header->Create<UiNode>("CoinCounter");
    coins->Place({1, 1}, {-36, -110}, {360, 100}, {1, 1});
    auto* coinIcon = AddImage(coins, "Icon", {0, 0}, {84, 84}, Color::White(), "IconCoin");
    coinIcon->Place({1, 0.5f}, {-50, 0}, {84, 84});
    Label* coinText = AddText(coins, "Number", {0, 0}, {260, 90}, 60, PanelStyle::GOLD, true, TextAlign::Right);
    coinText->Place({1, 0.5f}, {-110, 0}, {260, 90}, {1, 0.5f});
    home->CoinCounter = coins;
    home->CoinAnimator = coins->Add<NumberAnimator>();
    home->CoinAnimator->Number = coinText;
    home->CoinAnimator->Shaker = coinIcon;

    // The modes.
    auto* column = main->Create<UiNode>("Modes");
    column->Place({0.5f, 0.5f}, {0, 40}, {1000, 1200});
    home->ModeColumn = column;
    Button* cont[3] = {};
    home->ChallengeButton = AddCard(column, "Challenge", CARD_CHALLENGE, &home->ChallengeLabel, &cont[0]);
    home->TournamentButton = AddCard(column, "Tournament", CARD_TOURNAMENT, &home->TournamentLabel, &cont[1]);
    home->EditorButton = AddCard(column, "Editor", CARD_EDITOR, &home->EditorLabel, &cont[2]);
    // Continue buttons in the mode order of CONTINUE_MODES: campaign, ladder, editor tests.
    for (int i = 0; i < 3; ++i) {
        home->ContinueButtons[i] = cont[i];
        // Captured by value below, since this variable is gone by the time the button is pressed.
        const BattleMode mode = HomePage::CONTINUE_MODES[i];
        cont[i]->AddListener([home, mode] { home->ContinueGame(mode); });
    }
    home->ChallengeButton->AddListener([home] { home->GotoGateCatalogPage(); });
    home->TournamentButton->AddListener([home] { home->GotoCreateGamePage(); });
    home->EditorButton->AddListener([home] { home->GotoEditorHomePage(); });
    home->LobbyButton = AddButton(column, "Lobby", {0, -520}, {560, 130}, "", PanelStyle::INK_SOFT, "IconOnline");
    // A pill this wide reads as a way in only with its name: the globe, then the word.
    if (auto* globe = dynamic_cast<UiNode*>(home->LobbyButton->Find("Icon"))) globe->AnchoredPosition = {-160, 0};
    // Start replaces this word with the localized one.
    home->LobbyButton->SetLabel("Online", 52)->Stretch(100, 8, 16, 8);
    home->LobbyButton->AddListener([home] { home->MultiplayerGame(); });
    auto* tipAnchor = column->Create<UiNode>("TipAnchor");
    // Relayout moves this anchor to the challenge card and leaves the tip's own offset alone.
    tipAnchor->Place({0.5f, 0.5f}, {0, 400}, {1000, 10});
    home->Tip = AddText(tipAnchor, "Tip", {0, 0}, {1000, 120}, 46, Color::White(), true);
    home->Tip->Outline = 4;
    home->Tip->OutlineColor = Color::Hex(0x0D1620);

    // Bottom bar: profile, achievements, collection, leaderboards, settings; the break above.
    auto* bar = main->Create<UiNode>("BottomBar");
    bar->Place({0.5f, 0}, {0, 120}, {1000, 180}, {0.5f, 0});
    home->BottomBar = bar;
    auto* barBack = bar->Create<Image>("Back");
    // Stretched, so the background follows the width ArrangeBottomBar sets; it is created before
    // the buttons so that it draws behind them.
    barBack->Stretch();
    barBack->CornerRadius = 90;
    barBack->SetColor(Color::Hex(0x263A52));
    barBack->RaycastTarget = false;
    Button* profile = AddRoundButton(bar, "Profile", -380, "IconProfile", PanelStyle::ACCENT);
    Button* achievements = AddRoundButton(bar, "Achievements", -190, "IconTrophy", PanelStyle::GOLD);
    home->CollectionButton = AddRoundButton(bar, "Collection", 0, "IconStyles", PanelStyle::POSITIVE);
    home->LeaderboardButton = AddRoundButton(bar, "Leaderboards", 190, "IconRanking", Color::Hex(0x8E6BD9));
    Button* settings = AddRoundButton(bar, "Settings", 380, "IconGear", PanelStyle::INK_SOFT);
    home->AchievementsBadge = AddBadge(achievements);
    home->CollectionBadge = AddBadge(home->CollectionButton);
    profile->AddListener([home] { home->GotoProfilePage(); });
    achievements->AddListener([home] { home->GotoAchievementsPage(); });
    home->CollectionButton->AddListener([home] { home->ShowCollectionPage(); });
    home->LeaderboardButton->AddListener([home] { home->ShowLeaderboardPage(); });
    settings->AddListener([home] { home->GotoSettingsPage(); });
    // A plain node and not a button, so ArrangeBottomBar gives it no place in the row. Anchored to
    // the bar's top right corner, it moves along when the bar changes width.
    auto* video = bar->Create<UiNode>("Video");
    video->Place({1, 1}, {-90, 60}, {180, 180}, {0.5f, 0});
    home->VideoContainer = video;
    home->VideoButton = AddButton(video, "VideoButton", {0, 0}, {170, 170}, "", PanelStyle::NEGATIVE, "IconVideo");
    auto* plus = AddText(home->VideoButton, "Coins", {0, -110}, {260, 60}, 38, PanelStyle::GOLD, true);
    plus->Text = "+" + std::to_string(GameConstant::ADS_COIN);
    plus->Outline = 3;
    plus->OutlineColor = Color::Hex(0x0D1620);
    home->VideoButton->AddListener([home] { home->ShowVideo(); });

    // Sub-pages from the one table; pages not built yet are titled empty pages.
    for (const HomeSubPageEntry& entry : HomeSubPages()) {
        // An entry without Title shows its name instead. A builder that returns null adds nothing
        // to SubPages, so ShowPage reports that name as missing.
        std::unique_ptr<UiNode> page =
            entry.Build ? entry.Build(*home) : BuildTitledPage(entry.Name, entry.Title ? entry.Title() : entry.Name, *home);
        if (!page) continue;
        page->SetName(entry.Name);
        auto* added = static_cast<UiNode*>(root->AddChild(std::move(page)));
        added->SetActive(false);
        home->SubPages[entry.Name] = added;
    }
}

void RegisterFrontendTemplates() {
    // Once registered, these names make Panel take the template path instead of its fallback.
    Templates::Register(AssetName::PopupRoot, BuildPopupRoot);
    Templates::Register(AssetName::StandardHint, BuildStandardHint);
    Templates::Register(AssetName::Coin, BuildCoin);
    Templates::Register(AssetName::GetTileStyle, BuildGetTileStyle);
    Templates::Register(AssetName::SponsorBreak, BuildSponsorBreak);
    RegisterCampaignTemplates();
}

void RegisterHomeScene() {
    // Templates are registered ahead of the scene, because Start hides the collection and
    // leaderboard buttons when their templates are not there.
    RegisterFrontendTemplates();
    RegisterPageTemplates();
    App::RegisterScene("Home", BuildHomeScene);
}

}  // namespace hex
