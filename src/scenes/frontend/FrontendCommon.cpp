/*
 * Gives the frontend pages their common tools: short calls for sounds and popup panels, a count of
 * owned styles, and the page body that fits itself to its parent. MakePage puts a FitToParent on
 * the body, and its LateUpdate then runs Fit, which picks the arrangement and the scale. Arrange
 * moves the registered parts only when the orientation flips.
 */
#include "scenes/frontend/FrontendCommon.h"

#include <algorithm>

#include "content/TableData.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "scenes/frontend/GameData.h"
#include "scenes/frontend/PopupRootCtrl.h"

namespace hex {

namespace Frontend {

void Sound(const std::string& name, int priority) { AudioManager::Instance().LoadSound(name, false, priority); }

void ClosePanel(Node* panel) {
    if (PopupRootCtrl* root = PopupRootCtrl::Instance()) root->PopSubPanel(panel);
}

UiNode* OpenPanel(const std::string& templateName, bool modal, bool animator, float alpha) {
    PopupRootCtrl* root = PopupRootCtrl::Instance();
    if (root == nullptr) return nullptr;
    std::unique_ptr<Node> panel = GameHelper::LoadTemplate(AssetBundleKey::Templates, templateName);
    if (!panel) return nullptr;
    return root->PushSubPanel(std::move(panel), modal, animator, alpha);
}

// Goes by the table's rows, so a style the profile knows but the table lacks is not counted.
int OwnedStyleCount() {
    const Profile& profile = GameData::Instance().TheProfile;
    int n = 0;
    for (const auto* row : TableRows<TileStyleTableData>(TableDataSheet::TileStyle))
        n += profile.GetTileStyle(row->Entry()) == 1 ? 1 : 0;
    return n;
}

}  // namespace Frontend

void FitToParent::LateUpdate(float) { Fit(); }

void FitToParent::Landscape(UiNode* node, Vec2 position, Vec2 size) {
    if (node == nullptr) return;
    // The node's present place is stored as its portrait one, so it must be laid out first; the
    // raw pointer must stay valid as long as this component uses it.
    _parts.push_back({node, position, size, node->AnchoredPosition, node->SizeDelta});
    // Fit arranges only on a flip, so a part added while already in landscape is placed here.
    if (_landscape) Arrange(true);
}

Vec2 FitToParent::Shift(const UiNode* node) const {
    if (!_landscape) return {};
    for (const Part& p : _parts)
        if (p.Node == node) return {p.Position.x - p.PortraitPosition.x, p.Position.y - p.PortraitPosition.y};
    return {};
}

void FitToParent::Arrange(bool landscape) {
    _landscape = landscape;
    for (const Part& p : _parts) {
        p.Node->AnchoredPosition = landscape ? p.Position : p.PortraitPosition;
        // A size with a zero side leaves the part's size alone in both directions.
        if (p.Size.x > 0 && p.Size.y > 0) p.Node->SizeDelta = landscape ? p.Size : p.PortraitSize;
    }
    if (auto* ui = dynamic_cast<UiNode*>(GetNode())) ui->SizeDelta = landscape ? LandscapeDesign : Design;
}

void FitToParent::Fit() {
    auto* ui = dynamic_cast<UiNode*>(GetNode());
    auto* parent = ui != nullptr ? dynamic_cast<UiNode*>(ui->Parent()) : nullptr;
    if (parent == nullptr) return;
    const Vec2 room = parent->Size();
    // A parent without a size yet would give a zero scale.
    if (room.x <= 0 || room.y <= 0) return;
    const bool landscape = LandscapeDesign.x > 0 && LandscapeDesign.y > 0 && room.x > room.y;
    if (landscape != _landscape) Arrange(landscape);
    const Vec2 design = landscape ? LandscapeDesign : Design;
    // A 540 x 1200 parent with a 1080 x 1920 design gives min(1, 0.5, 0.625) = 0.5; a larger
    // parent stays at 1.
    ui->SetLocalScale(std::min({1.0f, room.x / design.x, room.y / design.y}));
}

std::unique_ptr<UiNode> MakePage(const std::string& name, UiNode** body) {
    auto page = std::make_unique<UiNode>(name);
    page->Stretch();
    auto* b = page->Create<UiNode>("Body");
    b->Place({0.5f, 0.5f}, {0, 0}, {1080, 1920});
    b->Add<FitToParent>();
    if (body != nullptr) *body = b;
    return page;
}

}  // namespace hex
