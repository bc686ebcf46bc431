/*
 * Builds a two-button hint panel and routes its clicks to callbacks its owner sets.
 * BuildStandardHint wires both buttons to the controller, whose Confirm and Cancel only forward to
 * the owner's callback, so the panel stays up until something calls Close. AfterDestroy runs from
 * OnDestroy.
 */
#include "scenes/frontend/StandardHintCtrl.h"

#include "engine/Assets.h"
#include "engine/Audio.h"
#include "scenes/frontend/PanelStyle.h"
#include "scenes/frontend/PopupRootCtrl.h"

namespace hex {

void StandardHintCtrl::Init(const std::string& title, const std::string& content) {
    if (Title != nullptr) Title->Text = title;
    if (Content != nullptr) Content->Text = content;
}

// An unset callback is skipped, because calling an empty std::function throws.
void StandardHintCtrl::Confirm() {
    if (OnConfirm) OnConfirm();
}

void StandardHintCtrl::Cancel() {
    if (OnCancel) OnCancel();
}

void StandardHintCtrl::Close() {
    AudioManager::Instance().LoadSound(AssetName::UI_Click);
    // The popup root takes the panel off its layer when there is one; otherwise the node is
    // destroyed directly.
    if (PopupRootCtrl* root = PopupRootCtrl::Instance()) root->PopSubPanel(GetNode());
    else GetNode()->Destroy();
}

void StandardHintCtrl::OnDestroy() {
    // A copy: the callback may drop this hint's owner.
    if (StandardHintDelegate after = AfterDestroy) after();
}

std::unique_ptr<Node> BuildStandardHint() {
    auto panel = MakePanel("StandardHint", {860, 560});
    auto* ctrl = panel->Add<StandardHintCtrl>();
    ctrl->Title = AddText(panel.get(), "Title", {0, 200}, {780, 90}, 56, PanelStyle::INK, true);
    ctrl->Content = AddText(panel.get(), "Content", {0, 40}, {760, 220}, 42, PanelStyle::INK_SOFT);
    ctrl->CancelButton = AddButton(panel.get(), "Cancel", {-200, -185}, {340, 120}, "×", PanelStyle::NEGATIVE, "IconClose");
    ctrl->ConfirmButton = AddButton(panel.get(), "Confirm", {200, -185}, {340, 120}, "✓", PanelStyle::POSITIVE, "IconChecked");
    ctrl->CancelButton->AddListener([ctrl] { ctrl->Cancel(); });
    ctrl->ConfirmButton->AddListener([ctrl] { ctrl->Confirm(); });
    return panel;
}

}  // namespace hex
