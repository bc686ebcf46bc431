/*
 * Fills the column of battle participants and keeps it sorted. The list's Init reuses the template
 * as the first row, builds further rows with BuildParticipantRow and hands each row controller its
 * Player; the list's Refresh then sorts the controllers by power and slides the moved rows to
 * their new places. A row controller paints from its Player on Refresh, while FixedUpdate polls
 * the turn clock and the link state in multiplayer battles. BuildParticipantRow wires the parts
 * into the controller, which has to happen before Init uses them.
 */
#include "scenes/battle/MultiplayerListCtrl.h"

#include "battle/BattleCore.h"
#include "battle/NotificationCenter.h"
#include "scenes/frontend/UiNotificationName.h"
#include "base/Sort.h"
#include "content/LocalText.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "content/LocalText.h"
#include "online/net/GlobalNetwork.h"
#include "scenes/frontend/TextFormat.h"
#include "scenes/frontend/PanelStyle.h"

namespace hex {

// Counts code points rather than bytes, so a cut can't split a Chinese character. With a limit of
// 12, a name of 12 comes back unchanged and one of 13 keeps its first 11 plus the ellipsis. The
// limit must be at least 1, since limit - 1 characters are kept.
std::string ShortName(const std::string& name, int limit) {
    const std::vector<char32_t> cps = DecodeUtf8(name);
    if (static_cast<int>(cps.size()) <= limit) return name;
    std::vector<char32_t> cut(cps.begin(), cps.begin() + (limit - 1));
    cut.push_back(U'\u2026');
    return EncodeUtf8(cut);
}

// The Automator test matters: a person who chose the same name as the computer keeps it
// untranslated.
std::string ParticipantName(const Player& player) {
    if (player.Automator != 0 && player.Name == "电脑" && BattleCore::Instance().Mode() == BattleMode::Multiplayer)
        return LocalText::COMPUTER();
    return player.Name;
}

void MultiplayerClockCtrl::Init(Player* player) {
    _player = player;
    // A row without a player stays inert: Refresh and FixedUpdate also return early on null.
    if (player == nullptr) return;
    if (const auto* style = TableDataManager::Get<TileStyleTableData>(TableDataSheet::TileStyle, player->Style))
        SetSprite(Style, style->Image());
    if (Name != nullptr) Name->Text = ShortName(ParticipantName(*player));
    if (Clock != nullptr) Clock->FillAmount = 0;
    const BattleCore& core = BattleCore::Instance();
    const Player* my = core.My();
    const bool mine = player->Seat == core.MySeat();
    // The seat is tested before the alliance, because the local player shares an Ally value with
    // themselves and would otherwise get the ally colour.
    if (mine) _color = MINE;
    else if (my != nullptr && player->Ally == my->Ally) _color = ALLY;
    else _color = OTHER;
    if (Click != nullptr) {
        // Clearing first keeps a second Init from stacking handlers, which would post the
        // notification twice for one click.
        Click->RemoveAllListeners();
        Click->Interactable = mine;
        if (mine) Click->AddListener([this] { NextExpandable(); });
    }
    Refresh();
}

void MultiplayerClockCtrl::Refresh() {
    if (_player == nullptr) return;
    // Grey is chosen on each refresh and _color is left alone, so a participant whose power rises
    // above 0 again gets the old colour back.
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
    // Ends a bounce still in progress, so two tweens don't pull at the same scale.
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
    // A person whose link dropped: the row says so, with the time left to come back.
    const int away = _player->Seat == core.MySeat() ? -1 : GlobalNetwork::Instance().AwaySeconds(_player->Seat);
    // _awayShown remembers that the row holds the away text. When the person is back, the name is
    // written once and the label is then left alone.
    if (Name != nullptr && (away >= 0 || _awayShown)) {
        Name->Text = away >= 0 ? Format(LocalText::PLAYER_AWAY_ROW(), away) : ShortName(_player->Name);
        _awayShown = away >= 0;
    }
    const Player* op = core.Operator();
    const int roundTime = core.TheMapInfo().RoundTime;
    // The clock runs in the row of whoever is acting. A round time of 0 means no clock, and
    // leaving here also avoids dividing by it below.
    if (op != _player || roundTime <= 0) {
        Clock->FillAmount = 0;
        return;
    }
    // The fill is the share of time left: 12 of 30 seconds gives 0.4. A negative remainder shows
    // as empty.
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
            // The copy takes the template's anchors and pivot so that an offset from Locate means
            // the same place for each row. With the default sizes, index 2 sits at -(84 + 8) * 2 =
            // -184.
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
    // With no participants, the template would otherwise remain as an empty row.
    Template->SetActive(!_rows.empty());
}

void MultiplayerListCtrl::Refresh() {
    // Higher power comes first and equal power falls back to the lower seat, so tied rows don't
    // swap places between refreshes. Seats 1, 2 and 3 with powers 5, 8 and 5 are ordered 2, 1, 3.
    hex::Sort(_rows, [](const MultiplayerClockCtrl* a, const MultiplayerClockCtrl* b) {
        if (a->PlayerPower() != b->PlayerPower()) return b->PlayerPower() - a->PlayerPower();
        return a->PlayerSeat() - b->PlayerSeat();
    });
    for (int k = 0; k < static_cast<int>(_rows.size()); ++k) {
        MultiplayerClockCtrl* row = _rows[static_cast<std::size_t>(k)];
        row->Refresh();
        // Index is the slot a row is in or already sliding to. Rows that keep their slot are not
        // touched, so a slide under way isn't restarted.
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

// The caller owns the returned row. The controller's pointers refer to the row and its children,
// so they are valid as long as the row lives.
std::unique_ptr<UiNode> BuildParticipantRow(float width, float height) {
    // A narrow row for a phone held upright: the style and the power, the name in small type.
    auto row = std::make_unique<Button>("Participant");
    row->Place({0, 1}, {0, 0}, {width, height}, {0, 1});
    row->CornerRadius = 24;
    row->SetColor(PanelStyle::BAR);
    row->NormalTint = Color::White();
    // Init disables the button on rows other than the local player's; a white tint keeps those
    // rows from looking faded.
    row->DisabledTint = Color::White();
    auto* ctrl = row->Add<MultiplayerClockCtrl>();
    ctrl->Click = row.get();
    const float icon = height * 0.56f;
    auto* clock = row->Create<Image>("Clock");
    // The clock is 8 larger than the style and starts 4 further out on both axes, which leaves a
    // ring 4 wide around the icon.
    clock->Place({0, 1}, {8, -6}, {icon + 8, icon + 8}, {0, 1});
    clock->Type = ImageType::Filled;
    clock->FillAmount = 0;
    clock->CornerRadius = (icon + 8) / 2;
    clock->SetColor(Color::Hex(0xF0B43C, 0.9f));
    clock->RaycastTarget = false;
    ctrl->Clock = clock;
    auto* style = row->Create<Image>("Style");
    style->Place({0, 1}, {12, -10}, {icon, icon}, {0, 1});
    style->PreserveAspect = true;
    style->SetColor(Color::White());
    style->RaycastTarget = false;
    ctrl->Style = style;
    // At a height of 84 the icon is about 47, so the ring ends at x = 63 and this label starts at
    // 71, whatever the row's width.
    auto* power = row->Create<Label>(std::string(), 38, "Power");
    // Clear of the clock ring around the style, with a gap: three digits shrink rather than touch it.
    power->Place({1, 1}, {-8, -8}, {width - icon - 32, icon}, {1, 1});
    power->Align = TextAlign::Right;
    power->Bold = true;
    power->ShrinkToFit = true;  // "125" stays on one line
    power->RaycastTarget = false;
    ctrl->Power = power;
    auto* name = row->Create<Label>(std::string(), 24, "Name");
    name->Place({0, 0}, {10, 4}, {width - 20, height - icon - 16}, {0, 0});
    name->Align = TextAlign::Left;
    name->Wrap = false;
    name->ShrinkToFit = true;
    name->RaycastTarget = false;
    ctrl->Name = name;
    return row;
}

}  // namespace hex
