#pragma once
#include <optional>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battle/BattleCore.h"
#include "battle/Notification.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Touch.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "scenes/battle/CameraFrame.h"
#include "scenes/battle/HudOverlays.h"
#include "scenes/battle/MonoTile.h"

namespace hex {

class NotificationCenter;

// The battle scene's controller: builds a view per cell, starts the battle, drives time
// (online queue and clock, replay feed, computer players), turns touches into instructions
// and rules notifications into view updates.
class MonoBattle final : public Behaviour, public INotificationSubscriber {
public:
    static constexpr float CAMERA_Z = -100.0f;
    static constexpr float DRAG_THRESHOLD = 256.0f;  // squared pixels: 16 px
    static constexpr float AI_SHOW_INTERVAL = 0.8f;
    static constexpr float REPLAY_INTERVAL = 0.8f;
    static constexpr int POOL_SIZE = 6;

    static constexpr Color WHITE{1, 1, 1, 1};
    static constexpr Color RED{1, 0, 0, 1};
    static constexpr Color GREEN{0.2f, 0.8f, 0.2f, 1};
    static constexpr Color MAGENTA{1, 0, 1, 1};
    static constexpr Color ORANGE = Color::Rgba8(255, 160, 0, 255);
    static constexpr float TEXT_SIZE = 32;
    // Held growth: the first point as the hold begins, then a steady pour a person can stop
    // within a point, quicker once the finger has held for a while.
    static constexpr float POUR_INTERVAL = 0.2f;       // 5 points a second
    static constexpr float POUR_FAST_AFTER = 1.0f;     // seconds of pouring
    static constexpr float POUR_FAST_INTERVAL = 0.1f;  // then 10 a second
    // Points a hold has earned after `seconds` past the tap threshold.
    static int PouredPoints(float seconds);
    // In a replay the camera glides to each visible move that happens outside the middle of the
    // view, unless the person touched the screen in the last few seconds.
    static constexpr float FOLLOW_SLACK = 0.6f;     // of the half view
    static constexpr float FOLLOW_DURATION = 0.4f;
    static constexpr double FOLLOW_PAUSE = 4;       // seconds after a touch
    void FollowInReplay(const Tile* tile);

    // Scene references, set by the scene before the first frame.
    Node* TileRoot = nullptr;
    Node* TargetRoot = nullptr;
    Node* FogRoot = nullptr;
    Node* Visor_L = nullptr;
    Node* Visor_R = nullptr;
    Node* VisorRoot = nullptr;  // parent of the visors; follows the camera
    Node* HudRoot = nullptr;
    Camera* MainCamera = nullptr;
    // Where the HUD's score and points counters are on screen (pixels, y up): the floating
    // numbers fly there. Without them, 160 pixels either side of the middle, 100 below the top.
    std::function<std::optional<Vec2>()> ScoreCounterAt, PointsCounterAt;

    // Whether no popup panel is open; the front end's panel stack installs the real test.
    static inline std::function<bool()> PopupIsEmpty;
    // One computer-player action; the battle's by default (tests count the calls).
    std::function<void()> TickAutomators;

    MonoBattle();
    ~MonoBattle() override;

    // ---- lifecycle
    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void LateUpdate(float dt) override;
    void OnDestroy() override;

    // ---- touch
    void OnFingerDown(const Finger& finger);
    void OnFingerSet(const Finger& finger);
    void OnFingerUp(const Finger& finger);

    // ---- selection
    bool TestExpand();
    void MarkExpand();
    void ClearExpand();
    void RealizeVirtualGrowup();

    // ---- bus
    std::vector<std::string> AttentionList() override;
    void Notify(const Notification& notification) override;

    // ---- visuals
    void RePower(std::uint8_t seat);
    void RePower();
    void ReForce(std::uint8_t seat);
    void ReForce();
    void SetFog();
    bool HasFog(const Tile* tile) const;
    void ShowRipple();
    void HideRipple();
    void HideRipple(const Tile* tile);
    void BurstWave(const Tile* tile);
    void HintTileExpand(const TileExpand& expand);
    void HintTileGrowup(const TileGrowup& growup);
    void HintTileEvent(const Tile* tile, int change, Color color);
    void HintTileEvent(const Tile* tile, const std::string& text, Color color);
    // Re-places every view around the camera on wrap-around maps.
    void PlaceAroundCamera();
    // Tile views under settled, opaque fog are not drawn at all (half the picture on fogged maps).
    void HideCoveredViews();
    // Where a cell is drawn: its centre, moved by a map width to the copy nearest camera x.
    static Vec2 WrapAround(Vec2 center, float cameraX, float mapWidth);

    // ---- state, for the HUD and tests
    MonoTile* TileView(int index) const;
    Node* FogView(int index) const;
    Node* TargetMarker(int index) const;
    Node* RippleOn(int index) const;
    Node* WaveOn(int index) const;
    const Tile* Selected() const { return _selected; }
    const Tile* Focused() const { return _focused; }
    const std::vector<Tile*>& Targets() const { return _targets; }
    int VirtualGrowupCount() const { return _virtualGrowup; }
    bool Operational() const { return _operational; }
    bool StepByStep() const { return _stepByStep; }
    bool SkipAIShow() const { return _skipAIShow; }
    int Pin() const { return _pin; }
    float ReplayTimer() const { return _timer; }
    std::size_t FreeTargets() const { return _targetStack.size(); }
    std::size_t FreeRipples() const { return _rippleStack.size(); }
    std::size_t FreeWaves() const { return _waveStack.size(); }
    int PooledRipples() const { return _pooledRipples; }
    // Ripples grow and fade in a few held steps a second, all on one beat: between the steps the
    // picture stands still and the game can rest.
    static constexpr float RIPPLE_SECONDS = 1.0f;
    static constexpr int RIPPLE_STEPS = 4;
    const Tween* RippleBeat() const { return _rippleBeat.get(); }
    // Where the camera looks; the scene's camera.
    Vec3 CameraPosition() const;
    void SetCameraPosition(Vec3 p);
    // The camera's limits and start for the battle on screen, worked out when the views are built.
    const CameraFrame& CameraLimits() const { return _camera; }

private:
    Routine AutomatorRoutine();
    bool PopupEmpty() const { return !PopupIsEmpty || PopupIsEmpty(); }
    bool TouchGuards(const Finger& finger) const;
    bool DragCancel(const Finger& finger);
    void OnGameStart();
    void OnOperatorSet();
    void OnExpand(const TileExpand& expand);
    void JumpToNextExpandable();
    std::unique_ptr<Node> Load(const std::string& name) const;
    Node* PopPooled(std::vector<Node*>& stack);
    void PlaceAtCell(Node* view, int index) const;
    Vec3 TilePosition(const Tile* tile) const;
    Vec3 ScreenPointToWorld(Vec2 screen) const;
    bool Wraps() const;
    void Play(const std::string& sound) const;

    bool _popupOpen = false;
    double _followPausedUntil = 0;
    std::map<int, MonoTile*> _tileDict;
    std::map<int, Node*> _fogDict;
    std::map<int, Node*> _targetDict;
    std::vector<Node*> _targetStack;
    std::map<int, Node*> _rippleDict;
    std::vector<Node*> _rippleStack;
    std::map<int, Node*> _waveDict;
    std::vector<Node*> _waveStack;
    bool _stepByStep = false;
    bool _skipAIShow = false;
    HudBubbleCtrl* _bubble = nullptr;
    int _pin = 0;
    float _timer = 1.0f;
    bool _operational = false;
    Tile* _selected = nullptr;
    Tile* _focused = nullptr;
    std::vector<Tile*> _targets;
    int _virtualGrowup = 0;
    // The rising "+N" of the growth on one tile: later points add to it instead of piling up.
    HudFloatingCtrl* _growFloater = nullptr;
    int _growFloaterTile = -1;
    int _growFloaterValue = 0;
    void HintGrowth(const Tile* tile, int added);
    int _pooledRipples = 0;
    TweenPtr _rippleBeat;
    float _rippleGrowth = 0;  // the beat's eased value: the ripples' scale, and 1 − their alpha
    void ShowRippleStep(Node* ripple) const;
    void StopRippleBeat();
    NotificationCenter* _bus = nullptr;  // the bus subscribed to, the battle's of its time
    bool _touchRegistered = false;
    CameraFrame _camera;
};

}  // namespace hex
