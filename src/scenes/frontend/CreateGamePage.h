#pragma once
#include <memory>
#include <string>
#include <vector>

#include "battle/Notification.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/Ui.h"

namespace hex {

class ConfigItemCtrl;
class FitToParent;
class NumberAnimator;

// The ladder set-up: map, size and grade selectors, the tile style with the collection badge,
// the gallery button with its red dot, the grade's fog notice and bonuses, and the start.
// Every choice goes into the profile at once; the profile is saved when the game starts.
class CreateGamePage final : public Behaviour, public INotificationSubscriber {
public:
    static constexpr float CONFIG_DURATION = 0.35f;
    static constexpr float CONFIG_X_L = -378;
    static constexpr float CONFIG_X_R = 378;
    static constexpr float CONFIG_Y = 30;
    static constexpr Ease CONFIG_EASE = Ease::OutQuint;
    static constexpr float BONUS_DURATION = 0.5f;

    Image* TileStyle = nullptr;
    UiNode* Badge = nullptr;
    Label* BadgeText = nullptr;
    UiNode* RedDot = nullptr;
    ConfigItemCtrl* MapConfig = nullptr;
    ConfigItemCtrl* SizeConfig = nullptr;
    ConfigItemCtrl* GradeConfig = nullptr;
    UiNode* MapDisplay = nullptr;
    Image* MapIcon = nullptr;
    Label* MapName = nullptr;
    UiNode* SizeDisplay = nullptr;
    Label* SizeName = nullptr;
    Label* SizeLabel = nullptr;
    UiNode* GradeDisplay = nullptr;
    Label* GradeName = nullptr;
    Label* FogNotice = nullptr;
    NumberAnimator* ScoreBonus = nullptr;
    NumberAnimator* CoinBonus = nullptr;
    Label* Tips = nullptr;
    UiNode* TipsAnchor = nullptr;  // the tip's frame: follows the control it speaks of
    FitToParent* Fit = nullptr;

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;
    std::vector<std::string> AttentionList() override;
    void Notify(const Notification& n) override;

    // Builds the selectors from the profile (once, when the page starts).
    void Init();
    // Each time the page is shown: the badge follows the coins.
    void OnShow();
    void StartGame();
    void ShowPlaygroundPage();
    void ShowCollectionPage();
    void ShowLeaderboardPage();

    bool Initialised() const { return _initialised; }
    bool RedDotShown() const;
    int BadgeCount() const;

private:
    void BuildMapSelector();
    void BuildSizeSelector();
    void BuildGradeSelector();
    void OnMapChanged(int dir);
    void OnSizeChanged(int dir);
    void OnGradeChanged(int dir);
    void ShowStyle(int entry);
    // A rising tip over `over` (a part of the page), shaking `shaker`.
    void Tip(const std::string& text, float from, float to, UiNode* shaker, Node* over);
    // Slides a new text or icon in: the old picture moves out to the other side.
    void Slide(UiNode* shown, bool forward, ConfigItemCtrl* lock);
    bool _subscribed = false;
    bool _initialised = false;
    int _mapIndex = -1, _sizeIndex = -1, _gradeIndex = -1;
    std::int64_t _lastFrame = -2;
};

std::unique_ptr<Node> BuildCreateGamePage();

}  // namespace hex
