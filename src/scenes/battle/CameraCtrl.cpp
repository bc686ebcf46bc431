/*
 * Turns touch input and the screen's size into the position and zoom of an orthographic camera.
 * Panning and wheel zooming pass their new position through Limit when a frame is set. The zoom
 * value lives in CameraZoomCtrl and is copied to the camera, while OrthographicCtrl resets it
 * together with its range.
 */
#include "scenes/battle/CameraCtrl.h"

#include <algorithm>

#include "battle/Map.h"
#include "engine/Touch.h"

namespace hex {

Vec2 CameraMoveCtrl::Limit(Vec2 p, Vec2 bound, bool cylinder) {
    if (cylinder) {
        const float w = bound.x + Map::TILE_W;
        if (p.x < 0) p.x = w;
        else if (p.x > w) p.x = 0;
    } else {
        p.x = Clamp(p.x, 0, bound.x);
    }
    p.y = Clamp(p.y, 0, bound.y);
    return p;
}

Vec2 CameraMoveCtrl::Limit(Vec2 p, Vec2 bound, bool cylinder, Vec2 halfView) {
    if (halfView.x <= 0 || halfView.y <= 0) return Limit(p, bound, cylinder);
    // The map's outline: half a cell beyond the first and last centres.
    const float half = static_cast<float>(Map::SIZE_Y);
    // Keeps a third of the full view, or the whole map if that is smaller, on screen. With lo -5,
    // hi 25 and view 12, overlap is 8 and from is -9: the view then spans -21 to 3 and still shows
    // 8 units of map.
    auto axis = [](float v, float lo, float hi, float firstCentre, float lastCentre, float view) {
        const float overlap = std::min(hi - lo, 2 * view / 3);
        const float from = std::min(firstCentre, lo + overlap - view);
        const float to = std::max(lastCentre, hi - overlap + view);
        return Clamp(v, from, to);
    };
    if (cylinder) {
        const float w = bound.x + Map::TILE_W;
        if (p.x < 0) p.x = w;
        else if (p.x > w) p.x = 0;
    } else {
        p.x = axis(p.x, -Map::TILE_W / 2, bound.x + Map::TILE_W / 2, 0, bound.x, halfView.x);
    }
    p.y = axis(p.y, -half, bound.y + half, 0, bound.y, halfView.y);
    return p;
}

Vec2 CameraMoveCtrl::HalfView(const Camera& camera) {
    const float h = camera.OrthographicSize;
    const float aspect = camera.ScreenSize.y > 0 ? camera.ScreenSize.x / camera.ScreenSize.y : 1;
    return {h * aspect, h};
}

void CameraMoveCtrl::Update(float /*dt*/) {
    if (TheCamera == nullptr) return;
    const std::vector<Finger*> fingers = Touch::GetFingers(IgnoreStartedOverGui, IgnoreIsOverGui, RequiredFingerCount);
    if (fingers.empty()) return;
    const Vec3 now = TheCamera->ScreenToWorld(Touch::ScreenCenter(fingers));
    const Vec3 last = TheCamera->ScreenToWorld(Touch::LastScreenCenter(fingers));
    const Vec3 at = TheCamera->Position;
    // Subtracting the drag makes the map follow the finger: 2 world units to the right move the
    // camera 2 to the left at Sensitivity 1.
    Vec2 p{at.x - (now.x - last.x) * Sensitivity, at.y - (now.y - last.y) * Sensitivity};
    if (Frame != nullptr) p = Limit(p, Frame->Bound, Frame->Cylinder, HalfView(*TheCamera));
    TheCamera->Position = Vec3{p.x, p.y, at.z};
}

void CameraZoomCtrl::ApplyRatio(float ratio) {
    Zoom = Clamp(Zoom * ratio, ZoomMin, ZoomMax);
    if (TheCamera != nullptr) TheCamera->OrthographicSize = Zoom;
}

void CameraZoomCtrl::ZoomAbout(float ratio, Vec2 screen) {
    const float before = Zoom;
    ApplyRatio(ratio);
    // At a zoom limit nothing changed, so the camera must not creep towards the pointer.
    if (TheCamera == nullptr || Zoom == before || TheCamera->ScreenSize.y <= 0) return;
    // Screen offsets from the middle keep their world point: move by what the zoom shifted.
    const Vec2 offset = screen - TheCamera->ScreenSize / 2;
    // World units per pixel lost by the zoom. From 20 to 10 on a screen 1000 high it is 0.02, so a
    // point 100 pixels right of the middle moves the camera 2 units right.
    const float shift = 2 * (before - Zoom) / TheCamera->ScreenSize.y;
    const Vec3 at = TheCamera->Position;
    Vec2 p{at.x + offset.x * shift, at.y + offset.y * shift};
    if (Frame != nullptr) p = CameraMoveCtrl::Limit(p, Frame->Bound, Frame->Cylinder, CameraMoveCtrl::HalfView(*TheCamera));
    TheCamera->Position = Vec3{p.x, p.y, at.z};
}

void CameraZoomCtrl::Update(float /*dt*/) {
    const std::vector<Finger*> fingers = Touch::GetFingers();
    if (fingers.size() < 2 && Touch::WheelSteps() != 0) {
        ZoomAbout(Touch::PinchRatio(fingers, WheelSensitivity), Touch::WheelScreenPosition());
        return;
    }
    ApplyRatio(Touch::PinchRatio(fingers, WheelSensitivity));
}

float OrthographicCtrl::FitZoom(Vec2 bound, float w, float h) {
    if (w <= 0 || h <= 0) return 0;
    const float mapW = bound.x + 2 * Map::TILE_W, mapH = bound.y + 2 * static_cast<float>(Map::SIZE_Y) + 1;
    // The width is turned into a half height by the screen's shape, and the larger need wins: a 60
    // x 20 map on 1000 x 500 takes max(10, 15) * 1.1 = 16.5.
    return std::max(mapH / 2, mapW / 2 * h / w) * 1.1f;
}

void OrthographicCtrl::Apply(float w, float h) {
    if (Zoom == nullptr) return;
    Zoom->Zoom = w < h ? portraitOrthographic : portraitOrthographic * h / w;
    // Both limits derive from the zoom just set, so that line has to come first.
    Zoom->ZoomMin = Zoom->Zoom * 0.5f;
    Zoom->ZoomMax = std::max(Zoom->Zoom * 3, FitZoom(Frame != nullptr ? Frame->Bound : Vec2{}, w, h));
    if (Zoom->TheCamera != nullptr) Zoom->TheCamera->OrthographicSize = Zoom->Zoom;
}

void OrthographicCtrl::Update(float /*dt*/) {
    const auto* rect = dynamic_cast<const UiNode*>(GetNode());
    if (rect == nullptr || Zoom == nullptr) return;
    const Rect screen = rect->ScreenRect();
    const Vec2 size{screen.w, screen.h};
    const Vec2 bound = Frame != nullptr ? Frame->Bound : Vec2{};
    // Acts only on a change, so the player's own zoom survives the other frames. An empty screen
    // is not remembered, and a later valid size still counts as new.
    if ((size == _lastSize && bound == _lastBound) || size.x <= 0 || size.y <= 0) return;
    _lastSize = size;
    _lastBound = bound;
    Apply(size.x, size.y);
}

// Starting from the node's present angle avoids a jump on the first update.
void Rotate::Start() { _angle = GetNode()->EulerY(); }

void Rotate::Update(float dt) {
    _angle += DEGREES_PER_SECOND * dt;
    GetNode()->SetEulerY(_angle);
}

}  // namespace hex
