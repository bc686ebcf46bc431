/*
 * Builds a map thumbnail as one button and fills it in for an editor slot, a chapter or a gate.
 * Build makes the nodes and stores plain pointers to them in the control, and the setters check
 * those for null before use. InitThumb keeps its own copy of the map, because LateUpdate may have
 * to draw the texture again when the size on screen has changed. Both go through MakeTexture,
 * which notes the size drawn and the frame, and that frame number, shared by the thumbnails,
 * spreads the redraws over several frames.
 */
#include "scenes/editor/MapThumbCtrl.h"

#include <algorithm>

#include "content/LocalText.h"
#include "engine/Assets.h"
#include "engine/Time.h"
#include "scenes/editor/MapThumb.h"
#include "scenes/frontend/PanelStyle.h"

namespace hex {

std::unique_ptr<Button> MapThumbCtrl::Build(const std::string& name) {
    auto root = std::make_unique<Button>(name);
    root->SizeDelta = SIZE;
    root->SetColor(Color::Hex(0x1B2838, 0.55f));
    root->CornerRadius = 18;
    root->PressedTint = {0.85f, 0.85f, 0.85f, 1};
    auto* ctrl = root->Add<MapThumbCtrl>();
    ctrl->Root = root.get();
    // The 800 x 640 picture at half size, above the strip.
    ctrl->Thumb = root->Create<Image>("Thumb");
    // 380 / 304 is 1.25, the same as 800 / 640, so the picture keeps its proportions.
    ctrl->Thumb->SizeDelta = {380, 304};
    ctrl->Thumb->AnchoredPosition = {0, 36};
    ctrl->Thumb->SetColor(Color{1, 1, 1, 0});  // no picture yet
    ctrl->Bottom = AddImage(root.get(), "Bottom", {0, -160}, {400, 80}, STRIP_EXISTED);
    ctrl->Name = AddText(ctrl->Bottom, "Name", {0, 0}, {390, 70}, 44, Color::White(), true);
    ctrl->Status = AddText(root.get(), "Status", {0, 150}, {380, 56}, 36, Color::White(), true);
    ctrl->Status->Outline = 3;
    for (int i = 0; i < 3; ++i) {
        ctrl->Stars[static_cast<std::size_t>(i)] =
            AddImage(root.get(), "Star" + std::to_string(i), {-90.0f + 90.0f * i, -96}, {76, 76}, HOLLOW, SpriteName::IconStar);
        ctrl->Stars[static_cast<std::size_t>(i)]->SetActive(false);
    }
    ctrl->Lock = AddImage(root.get(), "Lock", {0, 36}, {120, 120}, Color::White(), SpriteName::IconLock);
    ctrl->Lock->SetActive(false);
    return root;
}

void MapThumbCtrl::EditorEmpty() {
    if (Name) Name->Text = LocalText::EMPTY_SLOT();
    if (Bottom) Bottom->SetColor(STRIP_EMPTY);
}

void MapThumbCtrl::EditorLocked() {
    if (Name) Name->Text = LocalText::LOCKED();
    if (Bottom) Bottom->SetColor(STRIP_LOCKED);
}

void MapThumbCtrl::EditorExisted(const MapInfo& info) {
    if (Name) Name->Text = info.Name;
    if (Bottom) Bottom->SetColor(STRIP_EXISTED);
}

void MapThumbCtrl::InitChapter(const std::string& name, const std::string& status, bool locked) {
    if (Name) Name->Text = name;
    if (Status) Status->Text = status;
    if (Lock) Lock->SetActive(locked);
}

void MapThumbCtrl::InitGate(const std::string& name, int stars) {
    if (Name) Name->Text = name;
    if (Status) Status->Text.clear();
    for (int i = 0; i < 3; ++i) {
        Image* star = Stars[static_cast<std::size_t>(i)];
        if (star == nullptr) continue;
        star->SetActive(true);
        // With 2 stars, indexes 0 and 1 turn white and index 2 is hollow; counts below 0 or above
        // 3 need no clamping.
        star->SetColor(i < stars ? Color::White() : HOLLOW);
    }
}

void MapThumbCtrl::InitThumb(const MapInfo* info) {
    if (Thumb == nullptr) return;
    if (info != nullptr) _info = *info;
    else _info.reset();
    _pictured = true;
    // A made size of zero means nothing is drawn for this map yet: LateUpdate then neither waits
    // for a steady size nor keeps to one thumbnail a frame.
    _made = _seen = {0, 0};
    Canvas* canvas = Thumb->GetCanvas();
    // Off any screen (a tool, a test): the whole picture.
    if (canvas == nullptr) {
        MakeTexture(MapThumb::THUMB_W, MapThumb::THUMB_H);
        return;
    }
    // A thumbnail made this frame has no place yet.
    if (ShownSize().first <= 0) canvas->Layout();
    const auto [w, h] = ShownSize();
    if (w > 0 && h > 0) MakeTexture(w, h);
    else {  // hidden for now: drawn once it shows
        Thumb->Picture.reset();
        Thumb->SetColor(Color{1, 1, 1, 0});
    }
}

std::pair<int, int> MapThumbCtrl::ShownSize() const {
    if (Thumb == nullptr) return {0, 0};
    const Affine m = Thumb->WorldMatrix();
    // Truncated as the software renderer truncates its target rectangle.
    const int w = static_cast<int>(Thumb->LocalRect().w * m.ScaleX());
    // At a scale of 0.625 the 380 x 304 node gives 237 x 190, the half pixel dropped; larger sides
    // are capped at the picture's own 800 and 640.
    const int h = static_cast<int>(Thumb->LocalRect().h * m.ScaleY());
    return {std::min(w, MapThumb::THUMB_W), std::min(h, MapThumb::THUMB_H)};
}

namespace {
// Thumbnails drawn in the same frame would add up to a hitch: one a frame.
std::int64_t g_lastMadeFrame = -1;
}  // namespace

void MapThumbCtrl::MakeTexture(int w, int h) {
    Thumb->SetColor(Color::White());
    Thumb->Picture = MapThumb::Instance().GenThumb(_info ? &*_info : nullptr, w, h);
    _made = {w, h};
    g_lastMadeFrame = Time::FrameCount();
}

void MapThumbCtrl::LateUpdate(float) {
    if (!_pictured || Thumb == nullptr) return;
    // After 380 x 304 was made, a first frame at 475 x 380 is just noted in _seen; a second frame
    // at that size counts as settled and gets a new texture.
    const std::pair<int, int> shown = ShownSize();
    // A size that is still changing (a panel scaling in) is drawn scaled until it settles.
    const bool settled = shown == _seen || _made == std::pair<int, int>{0, 0};
    _seen = shown;
    if (!settled || shown == _made || shown.first <= 0 || shown.second <= 0) return;
    // The size still counts as settled while waiting, so a thumbnail held back here tries again
    // next frame.
    if (_made != std::pair<int, int>{0, 0} && Time::FrameCount() == g_lastMadeFrame) return;
    MakeTexture(shown.first, shown.second);
}

}  // namespace hex
