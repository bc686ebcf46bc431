/*
 * Keeps a stack of panels in front of one shared dimming mask and flies coins across the same
 * layer. The lists _panels, _modals and _alphas share one index, so a push or a pop has to change
 * them together; the back entry is the top panel. SetupTop runs after a push, and after a pop that
 * leaves panels, to restore the drawing order, while a tap on the mask goes through PointerOutside
 * to a pop. The layer node is switched on by a push or a coin flight and off again once the stack
 * is empty.
 */
#include "scenes/frontend/PopupRootCtrl.h"

#include <algorithm>

#include <cmath>
#include <cstdlib>

#include "battle/NotificationCenter.h"
#include "scenes/frontend/UiNotificationName.h"
#include "battle/RandomX.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "scenes/frontend/GameData.h"
#include "scenes/battle/HudOverlays.h"
#include "scenes/frontend/PanelStyle.h"

namespace hex {

void PopupRootCtrl::Awake() { _instance = this; }

// Another layer may have registered itself before this one goes; without the check its
// registration would be wiped out.
void PopupRootCtrl::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

UiNode* PopupRootCtrl::Layer() const { return dynamic_cast<UiNode*>(GetNode()); }

// The raw pointer is taken before the move and stays usable because the layer then owns the panel.
// On failure nullptr comes back and the panel dies with its unique_ptr.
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
    // A panel that brings its own handler keeps it, and that handler then decides whether the
    // event is marked used.
    if (!panel->PointerDownHandler) panel->PointerDownHandler = [](PointerEvent& e) { e.Used = true; };
    SetupTop();
    if (animator) {
        // Starts at 0.3 and grows to 1 within 0.25 s; OutBack overshoots 1 briefly before it
        // settles.
        panel->SetLocalScale(START_SCALE);
        Tweens::Scale(panel, 1.0f, ANIM_DURATION)->SetEase(Ease::OutBack).SetRealTime();
    }
    NotificationCenter::Instance().Post(NotificationName::NotifyPopupPush, panel->Name());
}

void PopupRootCtrl::PopSubPanel(Node* panel) {
    // Copied first, because the name is still posted after the panel has been given up for
    // destruction.
    const std::string name = panel != nullptr ? panel->Name() : std::string();
    auto it = std::find(_panels.begin(), _panels.end(), panel);
    if (it != _panels.end()) {
        const auto at = it - _panels.begin();
        _panels.erase(it);
        _modals.erase(_modals.begin() + at);
        _alphas.erase(_alphas.begin() + at);
        // The opening animation may still be running and must not go on scaling a panel that is
        // being destroyed.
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
    // Marked used even when the top panel is modal, so the tap is swallowed without closing
    // anything.
    e.Used = true;
    if (_panels.empty() || _modals.back()) return;
    PopSubPanel(_panels.back());
}

void PopupRootCtrl::AbsorbingCoins(Vec3 start, int number, NumberAnimator* animator) {
    UiNode* layer = Layer();
    if (layer == nullptr) return;
    if (!layer->ActiveSelf()) layer->SetActive(true);
    // Coins fly over the page; without a panel open there is nothing to dim or to block.
    if (_panels.empty() && Mask != nullptr) Mask->SetActive(false);
    std::unique_ptr<Node> made = Templates::Has(AssetName::Coin) ? Templates::Build(AssetName::Coin) : BuildCoin();
    if (!made) return;
    Node* source = layer->AddChild(std::move(made));
    source->SetWorldPosition(start);
    // Without an animator or its shaker the coins fly back to where they started.
    const Vec3 target = animator != nullptr && animator->TheShaker() != nullptr ? animator->TheShaker()->WorldPosition()
                                                                                : start;
    const Canvas* canvas = layer->GetCanvas();
    const float unit = 100 * (canvas != nullptr ? canvas->Scale() : 1);  // 100 canvas units per metre
    RandomX rand(RandomX::DefaultSeed());
    auto draw = [&rand](int mod) { return static_cast<int>(std::abs(rand.Next() % mod)); };
    const int n = number < MAX_COINS ? number : MAX_COINS;
    for (int i = 0; i < n; ++i) {
        auto copy = Templates::Has(AssetName::Coin) ? Templates::Build(AssetName::Coin) : BuildCoin();
        if (!copy) break;
        Node* coin = layer->AddChild(std::move(copy));
        coin->SetWorldPosition(start);
        // Each coin gets a distance factor of 1.00 to 1.99, a whole angle of 0 to 359 degrees and
        // an outward time of 0.5 to 0.999 s. Draws of 50, 90 and 250 give 1.5, 90 degrees and 0.75
        // s: at canvas scale 1 the coin moves 150 units straight up, turns for the target and is
        // destroyed after 1.35 s.
        const float r = static_cast<float>(draw(100) + 100) / 100;
        const double a = static_cast<double>(draw(360)) * 3.14159265358979323846 / 180;
        const float t = static_cast<float>(draw(500) + 500) / 1000;
        const Vec3 spread = start + Vec3{r * unit * static_cast<float>(std::cos(a)), r * unit * static_cast<float>(std::sin(a)), 0};
        auto seq = Tweens::NewSequence();
        seq->SetTarget(coin);
        auto out = Tweens::Move(coin, spread, t);
        out->SetEase(Ease::OutCubic);
        seq->Append(out);
        seq->Append(Tweens::Move(coin, target, COIN_FLIGHT));
        seq->OnComplete([coin] { coin->Destroy(); });
    }
    // Only made transparent, not destroyed: the delayed count below is bound to this node and
    // removes it when it runs.
    source->SetColor(source->GetColor().WithAlpha(0));
    // The longest flight is 1 s out and 0.6 s in; then an empty layer goes away again.
    Routines::Invoke(
        [this] {
            // Checked again at this moment, since a panel pushed during the flight needs the layer
            // to stay on.
            if (_panels.empty())
                if (UiNode* l = Layer()) l->SetActive(false);
        },
        1.0 + COIN_FLIGHT + 0.1, this, "AbsorbingCoinsDone");
    Routines::Invoke(
        [source, number, animator] {
            // Read when the count starts, not when the coins take off. With 120 coins in the
            // profile and a number of 20, the counter runs from 100 to 120.
            const int coins = GameData::Instance().TheProfile.Coin;
            if (animator != nullptr) animator->SetTween(coins - number, coins, COUNT_TIME);
            AudioManager::Instance().LoadSound(AssetName::UI_Digital);
            source->Destroy();
        },
        COUNT_DELAY, source, "AbsorbingCoins");
}

float PopupRootCtrl::MaskAlpha() const { return Mask != nullptr ? Mask->GetColor().a : 0; }

// Moving the mask to the end and then the top panel leaves the mask directly behind that panel and
// in front of the others: with A and B pushed, the order becomes A, mask, B. Swapping the two
// steps would put the mask over the top panel. The mask takes the alpha of the top panel, so a pop
// brings back the dimming of the panel below.
void PopupRootCtrl::SetupTop() {
    if (_panels.empty()) return;
    if (Mask != nullptr) {
        Mask->SetActive(true);
        Mask->SetColor(Color::Black().WithAlpha(_alphas.back()));
        Mask->SetAsLastSibling();
    }
    _panels.back()->SetAsLastSibling();
    // The layer itself stays in front of the page it belongs to.
    if (Node* layer = GetNode(); layer->Parent() != nullptr) layer->SetAsLastSibling();
}

std::unique_ptr<Node> BuildCoin() {
    auto coin = std::make_unique<Image>("Coin");
    coin->Place({0.5f, 0.5f}, {0, 0}, {72, 72});
    coin->Picture = UiSprite("IconCoin");
    if (!coin->Picture) {
        // Half of the 72 unit size, so the fallback without a picture is a full gold disc.
        coin->CornerRadius = 36;
        coin->SetColor(PanelStyle::GOLD);
    }
    coin->RaycastTarget = false;
    return coin;
}

std::unique_ptr<Node> BuildPopupRoot() {
    auto root = std::make_unique<UiNode>("PopupRoot");
    root->Stretch();
    root->KeepInSafeArea = true;  // the panels; the mask reaches past every edge anyway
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
