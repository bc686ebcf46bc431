/*
 * Shows a banner that slides down from the top edge with an achievement's icon, name and coin
 * reward, then removes itself after a set stay. BuildAchievementComplete creates the banner and
 * hands its child nodes to the controller, which must happen before Init fills them from the
 * achievement table. Init raises the shared AchievementCompleteShow flag and OnDestroy lowers it,
 * so the flag covers the banner's whole stay.
 */
#include "scenes/battle/AchievementComplete.h"

#include "base/Log.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "scenes/frontend/GameData.h"
#include "scenes/frontend/PanelStyle.h"
#include "scenes/frontend/TextFormat.h"

namespace hex {

void AchievementComplete::Awake() {
    if (auto* ui = dynamic_cast<UiNode*>(GetNode())) ui->AnchoredPosition = {0, START_Y};
}

void AchievementComplete::Init(int entry) {
    _entry = entry;
    Log::Info("Achievement complete: " + std::to_string(entry));
    // Without a table row the banner still slides in and leaves on time, with its icon and texts
    // as they were built.
    if (const auto* row = TableDataManager::Get<AchievementTableData>(TableDataSheet::Achievement, entry)) {
        SetSprite(Icon, row->Icon());
        // A positive Param0 means that the name is a pattern into which the number is put;
        // otherwise the name is shown as it stands.
        if (Name) Name->Text = row->Param0() > 0 ? Format(row->Name(), row->Param0()) : row->Name();
        if (Reward) Reward->Text = std::to_string(row->Reward());
    }
    if (auto* ui = dynamic_cast<UiNode*>(GetNode()))
        Tweens::AnchorMove(ui, {0, 0}, SLIDE)->SetEase(Ease::OutCubic);
    AudioManager::Instance().LoadSound(AssetName::UI_Achieve, false, 100);
    GameData::Instance().AchievementCompleteShow = true;
    Node* self = GetNode();
    Routines::Invoke([self] { self->Destroy(); }, STAY, this, "Destroy");
}

void AchievementComplete::OnDestroy() { GameData::Instance().AchievementCompleteShow = false; }

std::unique_ptr<Node> BuildAchievementComplete() {
    auto banner = std::make_unique<Image>("AchievementComplete");
    // Hangs from the top edge: y 140 is just above it, 0 is in place.
    banner->Place({0.5f, 1}, {0, AchievementComplete::START_Y}, {860, 130}, {0.5f, 0});
    // The pivot on the top edge makes y place that edge. The banner is 130 high, so at y 140 its
    // lower edge is still 10 above the screen's top.
    banner->Pivot = {0.5f, 1};
    banner->KeepInSafeArea = true;  // below a notch, not behind it
    banner->CornerRadius = 30;
    banner->SetColor(Color::Hex(0x1B2838, 0.94f));
    auto* ctrl = banner->Add<AchievementComplete>();
    ctrl->Icon = AddImage(banner.get(), "Icon", {0, 0}, {100, 100}, Color::White());
    ctrl->Icon->AnchorMin = ctrl->Icon->AnchorMax = {0, 0.5f};
    ctrl->Icon->AnchoredPosition = {75, 0};
    ctrl->Name = AddText(banner.get(), "Name", {0, 0}, {520, 110}, 40, Color::White(), true, TextAlign::Left);
    ctrl->Name->AnchorMin = ctrl->Name->AnchorMax = {0, 0.5f};
    // Pivoted on its left edge, the text starts at x 140 and its 520 width ends at 660 of the
    // banner's 860.
    ctrl->Name->Pivot = {0, 0.5f};
    ctrl->Name->AnchoredPosition = {140, 0};
    auto* coin = AddImage(banner.get(), "Coin", {0, 0}, {56, 56}, Color::White(), "IconCoin");
    coin->AnchorMin = coin->AnchorMax = {1, 0.5f};
    coin->AnchoredPosition = {-150, 0};
    ctrl->Reward = AddText(banner.get(), "Reward", {0, 0}, {110, 80}, 44, PanelStyle::GOLD, true, TextAlign::Left);
    ctrl->Reward->AnchorMin = ctrl->Reward->AnchorMax = {1, 0.5f};
    ctrl->Reward->Pivot = {0, 0.5f};
    // Measured from the right edge: the number starts at 860 - 115 = 745 and its 110 width ends at
    // 855, just inside the banner.
    ctrl->Reward->AnchoredPosition = {-115, 0};
    return banner;
}

}  // namespace hex
