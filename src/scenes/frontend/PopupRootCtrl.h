#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Ui.h"

namespace hex {

class NumberAnimator;

// The popup layer of a scene: a stack of panels over a dimming mask. A tap on the mask closes
// the top panel unless it is modal. One per scene; Instance() is the layer of the running scene.
class PopupRootCtrl final : public Behaviour {
public:
    static constexpr float ANIM_DURATION = 0.25f;
    static constexpr float DEFAULT_ALPHA = 0.25f;
    static constexpr float START_SCALE = 0.3f;

    static PopupRootCtrl* Instance() { return _instance; }
    // No layer or an empty one: nothing waits on a popup.
    static bool NoPopup() { return _instance == nullptr || _instance->IsEmpty(); }

    Image* Mask = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // Shows `panel` on top; it moves under the layer (anchored position kept, scale 1).
    void PushSubPanel(UiNode* panel, bool modal, bool animator, float alpha = DEFAULT_ALPHA);
    // The same for a panel not yet in a tree (fresh from a template); returns it.
    UiNode* PushSubPanel(std::unique_ptr<Node> panel, bool modal, bool animator, float alpha = DEFAULT_ALPHA);
    // Closes that panel (destroyed at the end of the frame). Panels not on the stack are left
    // alone; the pop is announced either way.
    void PopSubPanel(Node* panel);
    void PopSubPanel();
    UiNode* PeekSubPanel() const { return _panels.empty() ? nullptr : _panels.back(); }
    bool IsOnTop(const Node* panel) const { return panel != nullptr && PeekSubPanel() == panel; }
    bool IsEmpty() const { return _panels.empty(); }
    int Count() const { return static_cast<int>(_panels.size()); }
    // A tap on the mask.
    void PointerOutside(PointerEvent& e);
    // Coins fly from `start` (world position) to the counter of `animator`, which then counts
    // the last `number` coins up to the profile's coins (the caller has added them already).
    // At most MAX_COINS coins fly; the count is always whole.
    void AbsorbingCoins(Vec3 start, int number, NumberAnimator* animator);
    static constexpr int MAX_COINS = 60;
    static constexpr float COIN_FLIGHT = 0.6f;
    static constexpr double COUNT_DELAY = 1.0;
    static constexpr float COUNT_TIME = 1.5f;
    float MaskAlpha() const;

private:
    void SetupTop();
    UiNode* Layer() const;
    static inline PopupRootCtrl* _instance = nullptr;
    std::vector<UiNode*> _panels;
    std::vector<bool> _modals;
    std::vector<float> _alphas;
};

// Builds the popup layer as its template does: a full-screen node with the mask, hidden.
std::unique_ptr<Node> BuildPopupRoot();
// One flying coin.
std::unique_ptr<Node> BuildCoin();

}  // namespace hex
