#include "scenes/battle/CameraCtrl.h"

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

void CameraMoveCtrl::Update(float /*dt*/) {
    if (TheCamera == nullptr) return;
    const std::vector<Finger*> fingers = Touch::GetFingers(IgnoreStartedOverGui, IgnoreIsOverGui, RequiredFingerCount);
    if (fingers.empty()) return;
    const Vec3 now = TheCamera->ScreenToWorld(Touch::ScreenCenter(fingers));
    const Vec3 last = TheCamera->ScreenToWorld(Touch::LastScreenCenter(fingers));
    const Vec3 at = TheCamera->Position;
    Vec2 p{at.x - (now.x - last.x) * Sensitivity, at.y - (now.y - last.y) * Sensitivity};
    if (Frame != nullptr) p = Limit(p, Frame->Bound, Frame->Cylinder);
    TheCamera->Position = Vec3{p.x, p.y, at.z};
}

void CameraZoomCtrl::ApplyRatio(float ratio) {
    Zoom = Clamp(Zoom * ratio, ZoomMin, ZoomMax);
    if (TheCamera != nullptr) TheCamera->OrthographicSize = Zoom;
}

void CameraZoomCtrl::Update(float /*dt*/) {
    const std::vector<Finger*> fingers = Touch::GetFingers();
    ApplyRatio(Touch::PinchRatio(fingers, WheelSensitivity));
}

void OrthographicCtrl::Apply(float w, float h) {
    if (Zoom == nullptr) return;
    Zoom->Zoom = w < h ? portraitOrthographic : portraitOrthographic * h / w;
    Zoom->ZoomMin = Zoom->Zoom * 0.5f;
    Zoom->ZoomMax = Zoom->Zoom * 3;
    if (Zoom->TheCamera != nullptr) Zoom->TheCamera->OrthographicSize = Zoom->Zoom;
}

void OrthographicCtrl::Update(float /*dt*/) {
    const auto* rect = dynamic_cast<const UiNode*>(GetNode());
    if (rect == nullptr || Zoom == nullptr) return;
    const Rect screen = rect->ScreenRect();
    const Vec2 size{screen.w, screen.h};
    if (size == _lastSize || size.x <= 0 || size.y <= 0) return;
    _lastSize = size;
    Apply(size.x, size.y);
}

void Rotate::Start() { _angle = GetNode()->EulerY(); }

void Rotate::Update(float dt) {
    _angle += DEGREES_PER_SECOND * dt;
    GetNode()->SetEulerY(_angle);
}

}  // namespace hex
