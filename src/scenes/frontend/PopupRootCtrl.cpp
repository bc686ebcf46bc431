#include "scenes/frontend/PopupRootCtrl.h"

#include <algorithm>

#include "battle/NotificationCenter.h"
#include "battle/NotificationName.h"
#include "engine/Tween.h"

namespace hex {

void PopupRootCtrl::Awake() { _instance = this; }

void PopupRootCtrl::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

UiNode* PopupRootCtrl::Layer() const { return dynamic_cast<UiNode*>(GetNode()); }

UiNode* PopupRootCtrl::PushSubPanel(std::unique_ptr<Node> panel, bool modal, bool animator, float alpha) {
    auto* ui = dynamic_cast<UiNode*>(panel.get());
    UiNode* layer = Layer();
    if (ui == nullptr || layer == nullptr) return nullptr;
    layer->AddChild(std::move(panel));
    PushSubPanel(ui, modal, animator, alpha);
    return ui;
}

void PopupRootCtrl::PushSubPanel(UiNode* panel, bool modal, bool animator, float alpha) {
    UiNode* layer = Layer();
    if (panel == nullptr || layer == nullptr) return;
    if (!layer->ActiveSelf()) layer->SetActive(true);
    _panels.push_back(panel);
    _modals.push_back(modal);
    _alphas.push_back(alpha);
    if (panel->Parent() != layer) panel->SetParent(layer);
    panel->SetLocalScale(1);
    // Taps on the panel itself stop there instead of reaching the mask.
    panel->RaycastTarget = true;
    if (!panel->PointerDownHandler) panel->PointerDownHandler = [](PointerEvent& e) { e.Used = true; };
    SetupTop();
    if (animator) {
        panel->SetLocalScale(START_SCALE);
        Tweens::Scale(panel, 1.0f, ANIM_DURATION)->SetEase(Ease::OutBack).SetRealTime();
    }
    NotificationCenter::Instance().Post(NotificationName::NotifyPopupPush, panel->Name());
}

void PopupRootCtrl::PopSubPanel(Node* panel) {
    const std::string name = panel != nullptr ? panel->Name() : std::string();
    auto it = std::find(_panels.begin(), _panels.end(), panel);
    if (it != _panels.end()) {
        const auto at = it - _panels.begin();
        _panels.erase(it);
        _modals.erase(_modals.begin() + at);
        _alphas.erase(_alphas.begin() + at);
        Tweens::Kill(panel);
        panel->Destroy();
        if (_panels.empty()) {
            if (UiNode* layer = Layer()) layer->SetActive(false);
        }
        else {
            SetupTop();
        }
    }
    NotificationCenter::Instance().Post(NotificationName::NotifyPopupPop, name);
}

void PopupRootCtrl::PopSubPanel() {
    if (!_panels.empty()) PopSubPanel(_panels.back());
}

void PopupRootCtrl::PointerOutside(PointerEvent& e) {
    e.Used = true;
    if (_panels.empty() || _modals.back()) return;
    PopSubPanel(_panels.back());
}

float PopupRootCtrl::MaskAlpha() const { return Mask != nullptr ? Mask->GetColor().a : 0; }

void PopupRootCtrl::SetupTop() {
    if (_panels.empty()) return;
    if (Mask != nullptr) {
        Mask->SetColor(Color::Black().WithAlpha(_alphas.back()));
        Mask->SetAsLastSibling();
    }
    _panels.back()->SetAsLastSibling();
    // The layer itself stays in front of the page it belongs to.
    if (Node* layer = GetNode(); layer->Parent() != nullptr) layer->SetAsLastSibling();
}

std::unique_ptr<Node> BuildPopupRoot() {
    auto root = std::make_unique<UiNode>("PopupRoot");
    root->Stretch();
    auto* mask = root->Create<Image>("Mask");
    mask->Stretch(-200, -200, -200, -200);  // past the edges: no gap while panels bounce
    mask->SetColor(Color::Black().WithAlpha(PopupRootCtrl::DEFAULT_ALPHA));
    mask->RaycastTarget = true;
    auto* ctrl = root->Add<PopupRootCtrl>();
    ctrl->Mask = mask;
    mask->PointerDownHandler = [ctrl](PointerEvent& e) { ctrl->PointerOutside(e); };
    root->SetActive(false);
    return root;
}

}  // namespace hex
