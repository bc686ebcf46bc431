// The game's own session: the real room client, bus, hub and device, and the hub's sender hook.
#include "online/GameNetwork.h"

#include "battle/Hub.h"
#include "battle/NotificationCenter.h"
#include "engine/Device.h"
#include "online/net/GlobalNetwork.h"
#include "scenes/frontend/GameData.h"
#include "store/GameConfig.h"

namespace hex {

namespace {

net::RoomClient& GameRoomClient() {
    static net::RoomClient client;
    return client;
}

bool g_created = false;

}  // namespace

GlobalNetwork& GlobalNetwork::Instance() {
    static GlobalNetwork& network = [] () -> GlobalNetwork& {
        GlobalNetwork::Services s;
        s.client = &GameRoomClient();
        s.bus = &NotificationCenter::Instance();
        s.hub = &Hub::Instance();
        s.device = DeviceIdentity{Device::UniqueIdentifier(), Device::Model(), Device::Name()};
        s.appVersion = Device::AppVersion();
        // The configuration file's "rooms" section; HEXPANSE_ROOMS_URL overrides its address.
        const RoomsConfig& rooms = GameConfig::Current().Rooms;
        s.address = net::RoomsAddress{rooms.Url, rooms.Region};
        s.userName = [] { return GameData::Instance().TheProfile.UserName; };
        static GlobalNetwork instance(std::move(s));
        Hub::Instance().SetSender([](const Instr& instr) { GlobalNetwork::Instance().SendInstr(instr); });
        g_created = true;
        return instance;
    }();
    return network;
}

void RoomClientDispatch::Update(float) {
    if (g_created) GameRoomClient().Dispatch();
}

}  // namespace hex
