/*
 * Fills and builds one row of a player list, with style icon, name, power and score.
 * BuildPlayerItem lays out the widgets once, and Init can be called again whenever the player's
 * values change.
 */
#include "online/PlayerItemCtrl.h"

#include "battle/BattleCore.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "scenes/battle/MultiplayerListCtrl.h"
#include "scenes/frontend/PanelStyle.h"

namespace hex {

void PlayerItemCtrl::Init(const Player* player) {
    if (player == nullptr) return;
    if (const auto* style = TableDataManager::Get<TileStyleTableData>(TableDataSheet::TileStyle, player->Style))
        SetSprite(Icon, style->Image());
    // A defeated player's name and numbers all turn grey; the colour is set on each call, so a
    // reused row recovers its normal one.
    const Color c = player->Defeated ? GREYED : TextColor;
    if (Name) {
        Name->Text = ParticipantName(*player);
        Name->SetColor(c);
    }
    if (Power) {
        Power->Text = std::to_string(player->Power);
        Power->SetColor(c);
    }
    if (Score) {
        // The score is computed by the current battle core from the seat, so the player must
        // belong to that battle.
        Score->Text = std::to_string(BattleCore::Instance().CalScore(player->Seat));
        Score->SetColor(c);
    }
}

std::unique_ptr<UiNode> BuildPlayerItem(float width, float height) {
    auto row = std::make_unique<Image>("PlayerItem");
    row->Place({0.5f, 1}, {0, 0}, {width, height - 8}, {0.5f, 1});
    row->CornerRadius = 18;
    row->SetColor(Color::Rgba8(0, 0, 0, 36));
    row->RaycastTarget = false;
    auto* ctrl = row->Add<PlayerItemCtrl>();
    ctrl->Icon = AddImage(row.get(), "Icon", {0, 0}, {height - 24, height - 24}, Color::White());
    ctrl->Icon->AnchorMin = ctrl->Icon->AnchorMax = {0, 0.5f};
    ctrl->Icon->AnchoredPosition = {height / 2 + 6, 0};
    ctrl->Name = AddText(row.get(), "Name", {0, 0}, {width - 460, height - 16}, 40, ctrl->TextColor, false,
                         TextAlign::Left);
    ctrl->Name->AnchorMin = ctrl->Name->AnchorMax = {0, 0.5f};
    ctrl->Name->Pivot = {0, 0.5f};
    // Measured from the left edge. With width 900 and height 100 the name runs from 120 to 560,
    // leaving 340 for the two numbers, which are anchored to the right edge.
    ctrl->Name->AnchoredPosition = {height + 20, 0};
    ctrl->Name->Wrap = false;
    ctrl->Power = AddText(row.get(), "Power", {0, 0}, {150, height - 16}, 40, ctrl->TextColor, true);
    ctrl->Power->AnchorMin = ctrl->Power->AnchorMax = {1, 0.5f};
    ctrl->Power->AnchoredPosition = {-250, 0};
    ctrl->Score = AddText(row.get(), "Score", {0, 0}, {170, height - 16}, 40, ctrl->TextColor, true);
    ctrl->Score->AnchorMin = ctrl->Score->AnchorMax = {1, 0.5f};
    ctrl->Score->AnchoredPosition = {-95, 0};
    return row;
}

}  // namespace hex
