#pragma once
#include <memory>
#include <string>
#include <vector>

#include "battle/Notification.h"
#include "engine/Graphics.h"
#include "engine/Node.h"
#include "engine/Ui.h"
#include "online/net/RoomClient.h"

namespace hex {

class CreateRoomPage;
class RoomPage;

// One row of the room list: the map's icon, the room's title and how full it is.
class RoomItemCtrl final : public Behaviour {
public:
    Image* Thumbnail = nullptr;
    Label* Title = nullptr;
    Label* Status = nullptr;
    Button* Click = nullptr;
    void Init(const net::RoomInfo& info);
    const net::RoomInfo& Info() const { return _info; }

private:
    net::RoomInfo _info;
};

// The lobby: the region, the connection sign, the open rooms; the create form and the room
// page are its children.
class LobbyPage final : public Behaviour, public INotificationSubscriber {
public:
    static constexpr Color OPTION_GREEN = Color::Rgba8(0, 198, 91, 255);
    static constexpr Color OPTION_RED = Color::Rgba8(243, 65, 80, 255);

    OptionSelector* Region = nullptr;
    Image* Sign = nullptr;
    Label* StatusLine = nullptr;  // why there is no connection
    Label* EmptyLine = nullptr;   // no rooms listed
    UiNode* RoomRoot = nullptr;
    RoomItemCtrl* RowTemplate = nullptr;
    CreateRoomPage* CreatePage = nullptr;
    RoomPage* Room = nullptr;

    // "unstable" in red at a second or more, the milliseconds in yellow above 100, else green.
    static std::string RegionOption(const net::RegionPing& region);
    static LobbyPage* Instance() { return _instance; }

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;
    std::vector<std::string> AttentionList() override;
    void Notify(const Notification& n) override;

    void SelectRegion(const std::string& caption);
    void Exit();
    void CreateRoom();
    void JoinRoom(const net::RoomInfo& info);
    // The back key: closes the form, leaves the room, or leaves the lobby.
    void Back();
    const std::vector<RoomItemCtrl*>& Rows() const { return _rows; }

private:
    void ShowRooms(const std::vector<net::RoomInfo>& rooms);
    std::vector<net::RegionPing> _regions;
    std::vector<RoomItemCtrl*> _rows;
    bool _subscribed = false;
    inline static LobbyPage* _instance = nullptr;
};

inline constexpr float ROOM_ROW_STEP = 150;
// A room row as the list copies it.
std::unique_ptr<Node> BuildRoomRow();
void RegisterLobbyScene();

}  // namespace hex
