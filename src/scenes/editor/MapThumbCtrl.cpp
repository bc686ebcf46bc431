#include "scenes/editor/MapThumbCtrl.h"

#include "content/LocalText.h"
#include "engine/Assets.h"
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
        star->SetColor(i < stars ? Color::White() : HOLLOW);
    }
}

void MapThumbCtrl::InitThumb(const MapInfo* info) {
    if (Thumb == nullptr) return;
    Thumb->SetColor(Color::White());
    Thumb->Picture = MapThumb::Instance().GenThumb(info);
}

}  // namespace hex
