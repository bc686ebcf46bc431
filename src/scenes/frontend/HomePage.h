#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>

#include "battle/BattleTypes.h"
#include "battle/Notification.h"
#include "engine/Node.h"
#include "engine/Ui.h"

namespace hex {

class NumberAnimator;
class Scene;
enum class ShowResult;

// The main menu: the player's name, overall score and coins; the campaign, the ladder, the map
// editor and online rooms; continuing interrupted battles; the sub-pages; the collection and
// the leaderboards; and the sponsor break that pays coins and now and then a tile style.
class HomePage final : public Behaviour, public INotificationSubscriber {
public:
    // The modes whose interrupted battles can be continued, in the order of their buttons.
    static constexpr std::array<BattleMode, 3> CONTINUE_MODES{BattleMode::Challenge, BattleMode::Tournament,
                                                             BattleMode::Debugging};
    static constexpr int VIDEO_OFFER = 1;
    static constexpr int NAME_LIMIT = 20;  // characters
    static constexpr Color LOCKED_TINT = Color::Rgba8(80, 80, 80);
    static inline const Vec3 COIN_START{-0.33f, 2.25f, 0};  // interface world units from the screen centre

    Label* VersionText = nullptr;
    TextInput* UserName = nullptr;
    Label* OverallScore = nullptr;
    Label* ChallengeLabel = nullptr;
    Label* TournamentLabel = nullptr;
    Label* EditorLabel = nullptr;
    Button* ChallengeButton = nullptr;
    Button* TournamentButton = nullptr;
    Button* EditorButton = nullptr;
    Button* LobbyButton = nullptr;
    std::array<Button*, 3> ContinueButtons{};
    UiNode* ModeColumn = nullptr;
    UiNode* BottomBar = nullptr;
    UiNode* VideoContainer = nullptr;
    Button* VideoButton = nullptr;
    UiNode* CoinCounter = nullptr;
    NumberAnimator* CoinAnimator = nullptr;
    Button* CollectionButton = nullptr;
    Button* LeaderboardButton = nullptr;
    Label* CollectionBadge = nullptr;
    Label* AchievementsBadge = nullptr;
    Label* Tip = nullptr;
    std::map<std::string, UiNode*> SubPages;

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;
    std::vector<std::string> AttentionList() override;
    void Notify(const Notification& n) override;

    void GotoMainPage();
    void GotoGateCatalogPage();
    void GotoProfilePage();
    void GotoAchievementsPage();
    void GotoSettingsPage();
    void GotoCreateGamePage();
    void GotoEditorHomePage();
    void ShowPage(const std::string& name);
    const std::string& VisiblePage() const { return _visible; }
    void ContinueGame(BattleMode mode);
    void MultiplayerGame();
    void ShowLeaderboardPage();
    void ShowCollectionPage();
    void ShowVideo();
    void OnVideoResult(ShowResult result);
    void OnEndEdit();

    // The entry locks (from the profile).
    static bool TournamentUnlocked();
    static bool EditorUnlocked();
    // "_ _ _" for no score.
    static std::string OverallScoreText(int score);
    bool ContinueOffered(BattleMode mode) const;
    // The page became visible: coins and badges again.
    void Refresh();
    // The bottom bar for the orientation of `size` (canvas units).
    void Relayout(Vec2 size);
    bool Landscape() const { return _landscape; }

private:
    void RefreshBadges();
    // Spaces the bottom bar's shown buttons evenly.
    void ArrangeBottomBar();
    void Locked(const std::string& text, UiNode* shaker);
    void ShowGift(int entry);
    void FlyCoins(int number);
    bool _subscribed = false;
    int _overallScore = 0;
    bool _landscape = false;
    bool _laidOut = false;
    Vec2 _size;
    std::string _visible;
    std::array<bool, 3> _continues{};
};

// Builds the home scene's page into `scene`.
void BuildHomeScene(Scene& scene);
// Registers "Home" and the frontend's panel templates with the engine.
void RegisterHomeScene();
// The frontend's panel templates (popup layer, hint, coin, gift, sponsor break).
void RegisterFrontendTemplates();

}  // namespace hex
