#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/Notification.h"
#include "engine/Node.h"
#include "engine/Ui.h"
#include "online/net/RoomRules.h"
#include "online/net/Multiplayer.h"

namespace hex {

// One slot row of the room: team, style, name and the state to handle.
class MultiplayerItemCtrl final : public Behaviour {
public:
    Label* Team = nullptr;
    Image* Style = nullptr;
    Label* Name = nullptr;
    Button* Handle = nullptr;
    Label* StateText = nullptr;
    Image* HandleIcon = nullptr;
    void Init(const std::shared_ptr<Multiplayer>& slot, int team, bool handled);
    const std::shared_ptr<Multiplayer>& Slot() const { return _slot; }

private:
    std::shared_ptr<Multiplayer> _slot;
};

// The text of a slot's state; a person shows none.
std::string SlotStateText(MultiplayerState state);

// The room: its values, the slots the master edits, the start.
class RoomPage final : public Behaviour, public INotificationSubscriber {
public:
    static constexpr int MAX_ROWS = 12;
    static constexpr float ROW_STEP = 102;

    Label* Title = nullptr;
    Label* Subtitle = nullptr;
    Image* MapIcon = nullptr;
    Label* RoundTime = nullptr;
    Image* FogIcon = nullptr;
    Image* ClientMoreIcon = nullptr;
    UiNode* ItemRoot = nullptr;
    std::vector<MultiplayerItemCtrl*> Items;
    Button* StartButton = nullptr;
    UiNode* HandlePanel = nullptr;
    Label* Tips = nullptr;

    void Awake() override;
    void OnDestroy() override;
    std::vector<std::string> AttentionList() override;
    void Notify(const Notification& n) override;

    void Show();
    void Hide();
    // Reads and checks the room; false when the page left it (with a hint).
    bool Init();
    void RefreshItems();
    void HandlePlayerItem(int index);
    void CancelHandle();
    void SetMultiplayerState(MultiplayerState state);
    // The start button: the master locks the room and starts as host.
    void EnterBattle();
    void EnterBattle(bool host);
    void LeaveRoom();
    int HandledIndex() const { return _handled; }
    const std::optional<RoomRules::RoomValues>& Values() const { return _values; }

private:
    // Leaves the room and tells why.
    void LeaveWithHint(const std::string& title, const std::string& text);
    std::optional<RoomRules::RoomValues> _values;
    int _handled = -1;
    bool _subscribed = false;
};

// The standard two-button hint, both buttons closing it.
void ShowOnlineHint(const std::string& title, const std::string& text);

std::unique_ptr<Node> BuildRoomPage();

}  // namespace hex
