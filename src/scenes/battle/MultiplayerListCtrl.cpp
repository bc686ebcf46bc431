#include "scenes/battle/MultiplayerListCtrl.h"

#include "battle/BattleCore.h"
#include "battle/NotificationCenter.h"
#include "battle/NotificationName.h"
#include "battle/base/Sort.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "engine/Tween.h"
#include "scenes/frontend/PanelStyle.h"

namespace hex {

void MultiplayerClockCtrl::Init(Player* player) {
    _player = player;
    if (player == nullptr) return;
    if (const auto* style = TableDataManager::Get<TileStyleTableData>(TableDataSheet::TileStyle, player->Style))
        SetSprite(Style, style->Image());
    if (Name != nullptr) Name->Text = player->Name;
    if (Clock != nullptr) Clock->FillAmount = 0;
    const BattleCore& core = BattleCore::Instance();
    const Player* my = core.My();
    const bool mine = player->Seat == core.MySeat();
    if (mine) _color = MINE;
    else if (my != nullptr && player->Ally == my->Ally) _color = ALLY;
    else _color = OTHER;
    if (Click != nullptr) {
        Click->RemoveAllListeners();
        Click->Interactable = mine;
        if (mine) Click->AddListener([this] { NextExpandable(); });
    }
    Refresh();
}

void MultiplayerClockCtrl::Refresh() {
    if (_player == nullptr) return;
    const Color c = _player->Power == 0 ? GREYED : _color;
    if (Power != nullptr) {
        Power->Text = std::to_string(_player->Power);
        Power->SetColor(c);
    }
    if (Name != nullptr) Name->SetColor(c);
    if (Style != nullptr) Style->SetColor(_player->Power == 0 ? GREYED : Color::White());
}

void MultiplayerClockCtrl::Bounce() {
    if (Name == nullptr) return;
    Tweens::Kill(Name);
    Name->SetLocalScale(2);
    Tweens::Scale(Name, 1.0f, 0.35f);
}

void MultiplayerClockCtrl::NextExpandable() {
    NotificationCenter::Instance().Post(NotificationName::NotifyNextExpandable);
}

void MultiplayerClockCtrl::FixedUpdate(float) {
    const BattleCore& core = BattleCore::Instance();
    if (core.Mode() != BattleMode::Multiplayer || Clock == nullptr || _player == nullptr) return;
    const Player* op = core.Operator();
    const int roundTime = core.TheMapInfo().RoundTime;
    if (op != _player || roundTime <= 0) {
        Clock->FillAmount = 0;
        return;
    }
    Clock->FillAmount = op->RoundRemainTime < 0 ? 0 : Clamp01(op->RoundRemainTime / static_cast<float>(roundTime));
}

void MultiplayerListCtrl::Init() {
    _rows.clear();
    if (Template == nullptr) return;
    UiNode* content = Content != nullptr ? Content : dynamic_cast<UiNode*>(Template->Parent());
    BattleCore& core = BattleCore::Instance();
    for (int i = 0; i < core.ParticipantCount(); ++i) {
        UiNode* row = Template;
        if (i > 0) {
            auto copy = BuildParticipantRow(RowWidth, RowHeight);
            copy->AnchorMin = Template->AnchorMin;
            copy->AnchorMax = Template->AnchorMax;
            copy->Pivot = Template->Pivot;
            row = static_cast<UiNode*>(content->AddChild(std::move(copy)));
        }
        auto* ctrl = row->Get<MultiplayerClockCtrl>();
        if (ctrl == nullptr) continue;
        ctrl->Index = i;
        row->AnchoredPosition = Locate(i);
        ctrl->Init(core.GetParticipant(i));
        _rows.push_back(ctrl);
    }
    Template->SetActive(!_rows.empty());
}

void MultiplayerListCtrl::Refresh() {
    hex::Sort(_rows, [](const MultiplayerClockCtrl* a, const MultiplayerClockCtrl* b) {
        if (a->PlayerPower() != b->PlayerPower()) return b->PlayerPower() - a->PlayerPower();
        return a->PlayerSeat() - b->PlayerSeat();
    });
    for (int k = 0; k < static_cast<int>(_rows.size()); ++k) {
        MultiplayerClockCtrl* row = _rows[static_cast<std::size_t>(k)];
        row->Refresh();
        if (row->Index != k) {
            row->Index = k;
            auto* node = static_cast<UiNode*>(row->GetNode());
            Tweens::Kill(node);
            Tweens::AnchorMove(node, Locate(k), MOVE_DURATION);
        }
    }
}

void MultiplayerListCtrl::Bounce(std::uint8_t seat) {
    for (MultiplayerClockCtrl* row : _rows)
        if (row->PlayerSeat() == seat) row->Bounce();
}

std::unique_ptr<UiNode> BuildParticipantRow(float width, float height) {
    auto row = std::make_unique<Button>("Participant");
    row->Place({0, 1}, {0, 0}, {width, height}, {0, 1});
    row->CornerRadius = height / 2;
    row->SetColor(PanelStyle::BAR);
    row->NormalTint = Color::White();
    row->DisabledTint = Color::White();
    auto* ctrl = row->Add<MultiplayerClockCtrl>();
    ctrl->Click = row.get();
    auto* clock = row->Create<Image>("Clock");
    clock->Place({0, 0.5f}, {height / 2, 0}, {height - 8, height - 8});
    clock->Type = ImageType::Filled;
    clock->FillAmount = 0;
    clock->CornerRadius = (height - 8) / 2;
    clock->SetColor(Color::Hex(0xF0B43C, 0.85f));
    clock->RaycastTarget = false;
    ctrl->Clock = clock;
    auto* style = row->Create<Image>("Style");
    style->Place({0, 0.5f}, {height / 2, 0}, {height - 20, height - 20});
    style->PreserveAspect = true;
    style->CornerRadius = (height - 20) / 2;
    style->SetColor(Color::White());
    style->RaycastTarget = false;
    ctrl->Style = style;
    auto* name = row->Create<Label>(std::string(), 34, "Name");
    name->Place({0, 0.5f}, {height + 6, 0}, {width - height - 100, height - 10}, {0, 0.5f});
    name->Align = TextAlign::Left;
    name->Wrap = false;
    name->RaycastTarget = false;
    ctrl->Name = name;
    auto* power = row->Create<Label>(std::string(), 36, "Power");
    power->Place({1, 0.5f}, {-16, 0}, {96, height - 10}, {1, 0.5f});
    power->Align = TextAlign::Right;
    power->Bold = true;
    power->RaycastTarget = false;
    ctrl->Power = power;
    return row;
}

}  // namespace hex
