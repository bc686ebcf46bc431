#pragma once
#include <memory>
#include <string>
#include <vector>

#include "battle/Player.h"
#include "engine/Node.h"
#include "engine/Ui.h"

namespace hex {

// One participant in the column beside the map: style, name, power and, online, a clock that
// drains while the participant's turn lasts.
class MultiplayerClockCtrl final : public Behaviour {
public:
    static constexpr Color MINE = Color::Rgba8(90, 230, 120);
    static constexpr Color ALLY{0, 1, 1, 1};
    static constexpr Color OTHER = Color::White();
    static constexpr Color GREYED{0.55f, 0.55f, 0.55f, 1};

    Image* Style = nullptr;
    Label* Name = nullptr;
    Label* Power = nullptr;
    Image* Clock = nullptr;
    Button* Click = nullptr;  // the row's button (only the local player's row acts)

    int Index = 0;

    void Init(Player* player);
    void Refresh();
    void Bounce();
    void NextExpandable();
    void FixedUpdate(float dt) override;

    Player* ThePlayer() const { return _player; }
    int PlayerPower() const { return _player != nullptr ? _player->Power : 0; }
    int PlayerSeat() const { return _player != nullptr ? _player->Seat : 0; }
    std::uint32_t PlayerAlly() const { return _player != nullptr ? _player->Ally : 0; }
    Color NameColor() const { return _color; }

private:
    Player* _player = nullptr;
    Color _color = OTHER;
    bool _awayShown = false;
};

// The participants column, ordered by power.
class MultiplayerListCtrl final : public Behaviour {
public:
    static constexpr float MOVE_DURATION = 0.5f;

    UiNode* Content = nullptr;
    UiNode* Template = nullptr;  // the first row
    float RowHeight = 84;
    float RowWidth = 300;
    float RowSpacing = 8;

    void Init();
    Vec2 Locate(int index) const { return {0, -(RowHeight + RowSpacing) * static_cast<float>(index)}; }
    void Refresh();
    void Bounce(std::uint8_t seat);
    // Rows in display order.
    const std::vector<MultiplayerClockCtrl*>& Rows() const { return _rows; }

private:
    std::vector<MultiplayerClockCtrl*> _rows;
};

// A name cut to `limit` characters, the last one an ellipsis, so it fits a narrow row.
std::string ShortName(const std::string& name, int limit = 12);
// The name a participant is shown by: an online room's computer, named "电脑" on the wire, shows
// in the player's own language.
std::string ParticipantName(const Player& player);

// A row as the column's template builds it.
std::unique_ptr<UiNode> BuildParticipantRow(float width, float height);

}  // namespace hex
