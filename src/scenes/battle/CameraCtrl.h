#pragma once
#include "engine/Node.h"
#include "engine/Ui.h"
#include "engine/World.h"
#include "scenes/battle/CameraFrame.h"

namespace hex {

// Pans the battle camera with one finger and keeps it over the map (wrapping on cylinders).
class CameraMoveCtrl final : public Behaviour {
public:
    explicit CameraMoveCtrl(Camera* camera = nullptr) : TheCamera(camera) {}
    Camera* TheCamera;
    const CameraFrame* Frame = nullptr;  // the battle scene's; none: no limits
    bool IgnoreStartedOverGui = true;
    bool IgnoreIsOverGui = false;
    int RequiredFingerCount = 1;
    float Sensitivity = 1;

    void Update(float dt) override;
    // The camera position the limits allow: `bound` is the largest position (the last cell's
    // centre); cylinder maps wrap x over bound.x + TILE_W.
    static Vec2 Limit(Vec2 p, Vec2 bound, bool cylinder);
};

// Zooms the battle camera by pinch (and the mouse wheel) within limits.
class CameraZoomCtrl final : public Behaviour {
public:
    explicit CameraZoomCtrl(Camera* camera = nullptr) : TheCamera(camera) {}
    Camera* TheCamera;
    float WheelSensitivity = 0.1f;
    float Zoom = 20;
    float ZoomMin = 10;
    float ZoomMax = 40;

    void Update(float dt) override;
    // Multiplies the zoom by `ratio` within the limits and applies it.
    void ApplyRatio(float ratio);
    // ZoomIn widens the view (a larger orthographic size shows more of the map).
    void ZoomIn(float v) { ApplyRatio(1 + v); }
    void ZoomOut(float v) { ApplyRatio(1 - v); }
};

// Resets the zoom and its limits when the screen turns between portrait and landscape.
class OrthographicCtrl final : public Behaviour {
public:
    CameraZoomCtrl* Zoom = nullptr;
    float portraitOrthographic = 15;

    void Update(float dt) override;
    // The zoom for a screen of w x h: the same visible width in both orientations.
    void Apply(float w, float h);

private:
    Vec2 _lastSize{-1, -1};
};

// Spins its node about the vertical axis at a constant rate (a decoration).
class Rotate final : public Behaviour {
public:
    static constexpr float DEGREES_PER_SECOND = 100;
    void Start() override;
    void Update(float dt) override;

private:
    float _angle = 0;
};

}  // namespace hex
