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
    // The same with the view's half size in world units: the camera may then go past the map's
    // edge cells (so tiles under the HUD can be brought clear of it) as long as at least a third
    // of the view still shows the map.
    static Vec2 Limit(Vec2 p, Vec2 bound, bool cylinder, Vec2 halfView);
    // Half the visible width and height of the camera.
    static Vec2 HalfView(const Camera& camera);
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
    const CameraFrame* Frame = nullptr;  // the battle scene's; none: no limits

    void Update(float dt) override;
    // Multiplies the zoom by `ratio` within the limits and applies it.
    void ApplyRatio(float ratio);
    // Zooms by `ratio` keeping the world point under `screen` (pixels, y up) where it is, then
    // keeps the camera within the map's limits.
    void ZoomAbout(float ratio, Vec2 screen);
    // ZoomIn widens the view (a larger orthographic size shows more of the map).
    void ZoomIn(float v) { ApplyRatio(1 + v); }
    void ZoomOut(float v) { ApplyRatio(1 - v); }
};

// Resets the zoom and its limits when the screen turns between portrait and landscape.
class OrthographicCtrl final : public Behaviour {
public:
    CameraZoomCtrl* Zoom = nullptr;
    float portraitOrthographic = 15;
    const CameraFrame* Frame = nullptr;  // the battle scene's; none: a map of one cell

    void Update(float dt) override;
    // The zoom for a screen of w x h: the same visible width in both orientations; zooming out
    // reaches at least the whole map (the frame's bound).
    void Apply(float w, float h);
    // The orthographic size that shows a map whose last cell's centre is `bound`, whole, with a
    // margin, on a screen of w x h.
    static float FitZoom(Vec2 bound, float w, float h);

private:
    Vec2 _lastSize{-1, -1};
    Vec2 _lastBound{-1, -1};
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
