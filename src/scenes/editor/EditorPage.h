#pragma once
#include <array>
#include <string>
#include <vector>

#include "scenes/battle/CameraFrame.h"
#include "battle/MapInfo.h"
#include "battle/Notification.h"
#include "engine/Node.h"
#include "engine/Touch.h"
#include "engine/Ui.h"
#include "engine/World.h"
#include "scenes/editor/EditorCanvas.h"

namespace hex {

class MonoTile;
class Scene;

// The map editor's screen: the map as the battle shows it, painted with a touch. Terrain mode
// sets tile types; force mode places or erases owners with a power. Every stroke is saved.
class EditorPage final : public Behaviour, public INotificationSubscriber {
public:
    static constexpr float CAMERA_Z = -100.0f;
    static constexpr float SELECT_Y = 20.0f;

    // Scene references.
    Node* TileRoot = nullptr;
    Camera* MainCamera = nullptr;
    // The edge masks of a wrap-around map (travelling with the camera), as the battle has them.
    Node* VisorRoot = nullptr;
    Node* Visor_L = nullptr;
    Node* Visor_R = nullptr;
    OptionSelector* ModeList = nullptr;
    OptionSelector* BrushList = nullptr;
    OptionSelector* PlayerList = nullptr;
    UiNode* TerrainPanel = nullptr;
    UiNode* ForcePanel = nullptr;
    std::array<Button*, 5> TypeButtons{};
    Image* ForceStyle = nullptr;
    Label* PowerText = nullptr;
    Button* PlaceButton = nullptr;
    Button* EraseButton = nullptr;
    Button* IncreaseButton = nullptr;
    Button* DecreaseButton = nullptr;
    Button* MenuButton = nullptr;

    void Start() override;
    void FixedUpdate(float dt) override;
    void LateUpdate(float dt) override;
    void OnDestroy() override;
    std::vector<std::string> AttentionList() override;
    void Notify(const Notification& n) override;

    void Init(MapInfo& info, TileType defaultType);
    void SwitchMode();
    void SwitchBrush();
    void SwitchType(int index);
    void SwitchPlayer();
    void IncreasePower();
    void DecreasePower();
    void Press(bool incr);
    void Release(bool incr);
    // A click of + or -: one step, unless it ends a hold that already repeated.
    void PowerClick(bool incr);
    void BrushForce();
    void ClearForce();
    void ShowMenu();

    void OnFingerDown(const Finger& finger);
    void OnFingerSet(const Finger& finger);
    void OnFingerUp(const Finger& finger);

    EditorCanvas& Canvas() { return _canvas; }
    const std::vector<MonoTile*>& TileViews() const { return _tileList; }
    Tile* BrushCenter() const { return _brushCenter; }
    // The sheet sprite of a seat's list entry: the style's image, "Creep" or "Neutral".
    static std::string StyleSprite(int style);

public:
    // The camera's limits over the map being edited (the camera controls read them).
    const CameraFrame& CameraLimits() const { return _camera; }

private:
    CameraFrame _camera;
    void ShowPower();
    void RefreshForceSprite();
    void PlaceViews();
    EditorCanvas _canvas;
    MapInfo _info;
    std::vector<MonoTile*> _tileList;
    Tile* _brushCenter = nullptr;
    bool _subscribed = false;
    bool _touchRegistered = false;
};

// Registers the "Editor" scene.
void RegisterEditorScene();
void BuildEditorScene(Scene& scene);

}  // namespace hex
