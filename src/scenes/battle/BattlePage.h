#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/Notification.h"
#include "engine/Node.h"
#include "engine/Ui.h"

namespace hex {

class NotificationCenter;

class MultiplayerListCtrl;
class NumberAnimator;
class Canvas;

// A control that reports its own press and release (the counters' explanation boxes).
class HoldArea final : public UiNode {
public:
    explicit HoldArea(std::string name = "HoldArea") : UiNode(std::move(name)) { RaycastTarget = true; }
    std::function<void()> OnDown, OnUp;
    bool WantsPointer() const override { return true; }
    void OnPointerDown(PointerEvent& e) override {
        e.Used = true;
        if (OnDown) OnDown();
    }
    void OnPointerUp(PointerEvent&) override {
        if (OnUp) OnUp();
    }
};

// The battle screen's overlay: counters, the bottom bar with its tips and the next-step button,
// the campaign goal, the online turn line, the replay console, the fold-out tools, the opening
// curtain, and the panels it opens. It reads the rules and sends instructions only through the hub.
class BattlePage final : public Behaviour, public INotificationSubscriber {
public:
    static constexpr float HANDLE_CONTENT_WIDTH = 100;
    static constexpr float HANDLE_CONTENT_HEIGHT = 500;
    static constexpr float LINE_WIDTH = 800;
    static constexpr float LINE_HEIGHT = 12;
    static constexpr float BOTTOM_UP_Y = 50;
    static constexpr float BOTTOM_DOWN_Y = -160;
    static constexpr float BOTTOM_MOVE = 0.25f;
    static constexpr float LEFT_HIDDEN_X = -160;
    static constexpr int MAX_VIDEO_SPEED = 16;  // X 8
    // Gains read green and losses red everywhere on the HUD.
    static constexpr Color GAIN_COLOR = Color::Hex(0x7FD67F);
    static constexpr Color LOSS_COLOR = Color::Hex(0xFF6B6B);

    // ---- controls (set by the page's template before its first frame)
    NumberAnimator* Score = nullptr;
    NumberAnimator* Round = nullptr;
    NumberAnimator* Points = nullptr;
    Label* ScoreTitle = nullptr;
    Label* RoundTitle = nullptr;
    Label* PointsTitle = nullptr;
    Label* PointAdd = nullptr;
    UiNode* Bottom = nullptr;
    Label* BottomText = nullptr;
    Label* BottomTips = nullptr;
    Button* NextButton = nullptr;
    UiNode* GateGroup = nullptr;
    Label* GateInfo = nullptr;
    std::vector<Image*> GateStars;
    UiNode* Curtain = nullptr;
    Label* CurtainText = nullptr;
    Label* DefeatTips = nullptr;
    Image* Line = nullptr;
    UiNode* Top = nullptr;
    UiNode* TopLeft = nullptr;
    UiNode* TopRight = nullptr;
    UiNode* LeftGroup = nullptr;
    MultiplayerListCtrl* Left = nullptr;
    UiNode* HandleViewport = nullptr;
    Image* HandleIcon = nullptr;
    Button* EyeButton = nullptr;
    Image* EyeIcon = nullptr;
    Image* RotationLock = nullptr;
    UiNode* PlaybackConsole = nullptr;
    Label* VideoStep = nullptr;
    Label* VideoSpeed = nullptr;
    Button* VideoPlayBtn = nullptr;
    Button* VideoPauseBtn = nullptr;
    Slider* VideoProgress = nullptr;
    UiNode* FieldDetail = nullptr;
    Label* FieldDetailText = nullptr;

    // Wall-clock time in 100 ns ticks (the online turn limit); tests install their own.
    static inline std::function<std::int64_t()> WallTicks;

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void FixedUpdate(float dt) override;
    void OnDestroy() override;

    std::vector<std::string> AttentionList() override;
    void Notify(const Notification& n) override;

    // ---- control actions
    // Ends the person's step, or outside their turn skips the computers' pauses (the online
    // clock and the tutorial call it directly).
    void NextStep();
    // The next-step button and keys: a press acts on what the bar showed when it began. One
    // begun in the computers' turn only speeds them up; one begun in the first moments of a
    // step, before the bar showed that step's action, ends nothing.
    void NextStepDown();
    void NextStepUp();
    static constexpr double PRESS_GRACE = 0.3;  // seconds after the bar shows a step's action
    void Pause();
    void SwitchHandle();
    void SwitchFog();
    void SwitchRotation();
    void SwitchPowers();
    void ShowAssistant();
    void ShowFieldDetail(const std::string& label);
    void HideFieldDetail();
    void VideoPlay();
    void VideoPause();
    void VideoSpeedUp();
    void VideoSpeedDown();
    void VideoNextStep();
    void VideoPrevStep();
    // Blinks the points when the person has none in their turn; false when it does not apply.
    bool ZeroPointWarning();

    // ---- what the page shows and holds (tests, the tutorial)
    void SetScore(bool animate);
    void SetTurn(bool animate);
    void SetPoints(bool animate);
    void SetTips();
    void SetLine();
    void SetGateInfo();
    void BottomDownUp();
    void CountStart();
    void CountEnd();
    void GameResultPopup();

    bool BottomActived() const { return _bottomActived; }
    bool ShowFog() const { return _showFog; }
    bool HandleUnfold() const { return _handleUnfold; }
    int VideoSpeedValue() const { return _videoSpeed; }
    bool VideoPaused() const { return _videoPaused; }
    int VideoLength() const { return _videoLength; }
    bool WinOrLose() const { return _winOrLose; }
    int LitStars() const { return _litStars; }
    static std::string SpeedLabel(int videoSpeed);

private:
    void ApplyRotation(bool rotatable);
    void ShowAwayOperator();
    void ShowDefeatNotice(const std::string& text);
    void PlayOpening();
    void Blink(Label* label, Color rgb);
    std::unique_ptr<Node> LoadPanel(const std::string& name) const;
    void Subscribe();

    int _tiles = -1;  // -1: no turn counted yet
    int _score = 0;
    bool _bottomActived = true;
    // What a press of the next-step button began on.
    enum class PressKind { None, Skip, EndStep, Ignored };
    PressKind _press = PressKind::None;
    int _pressSerial = 0;
    int _stepSerial = 0;          // one more for each of the person's steps the bar shows
    double _actionShownAt = -1e9; // real time the bar came back with the step's action
    bool _handleUnfold = false;
    bool _handleStable = true;
    bool _showFog = false;
    std::int64_t _ticks = 0;
    bool _winOrLose = false;
    bool _videoPaused = false;
    int _videoSpeed = 2;
    int _videoLength = 100;
    int _litStars = 0;
    NotificationCenter* _bus = nullptr;  // the bus subscribed to, the battle's of its time
    bool _awayShown = false;             // the bottom bar names a seat that is away
};

// Loads a panel or banner template: from the templates package when it is loaded, otherwise
// straight from the registry (the same builders; headless tools and tests).
std::unique_ptr<Node> LoadHudTemplate(const std::string& name);

// Builds the battle page into the scene's canvas and returns it.
BattlePage* BuildBattlePage(Canvas& canvas);
// Registers the templates of the battle screen's panels and of the popup layer.
void RegisterHudTemplates();

}  // namespace hex
