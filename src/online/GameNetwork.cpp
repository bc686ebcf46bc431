// The game's own session: the real room client, bus, hub and device, and the hub's sender hook.
#include "online/GameNetwork.h"

#include <algorithm>

#include "base/Log.h"
#include "battle/Battle.h"
#include "battle/Hub.h"
#include "battle/NotificationCenter.h"
#include "battle/NotificationName.h"
#include "engine/App.h"
#include "engine/Device.h"
#include "online/OnlineBattle.h"
#include "online/net/RoomRules.h"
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

// A copy back in its room: the battle as the room's values and slots make it, then every move
// the log holds, like a guest building on BATTLE_INIT (but no analytics: it is the same game).
bool RebuildBattle(const RejoinPlan& plan, std::string* why) {
    GlobalNetwork& net = GlobalNetwork::Instance();
    const net::Properties* props = net.RoomProperties();
    const net::PropertyValue* version = props ? net::FindProperty(*props, RoomProperty::Version) : nullptr;
    if (!version || version->type != net::PropertyValue::Type::Text || version->s != Device::AppVersion()) {
        if (why) *why = "the room is of another version";
        return false;
    }
    std::optional<RoomRules::RoomValues> values = RoomRules::ReadRoomValues(*props, why);
    std::shared_ptr<Multiplayer> mine = net.MyMultiplayer();
    if (!values || !mine) return false;
    Battle& battle = Battle::Current();
    // A battle scene still up (its link was lost) shows the old map: it must not run, nor hear
    // the rebuild, before the fresh scene replaces it at the end of the frame.
    Scene* old = App::Instance().ActiveSceneName() == "Battle" ? App::Instance().ActiveScene() : nullptr;
    const auto show = [old](bool on) {
        if (old == nullptr) return;
        old->World().SetActive(on);
        old->Ui().SetActive(on);
    };
    show(false);
    NotificationCenter& bus = NotificationCenter::Instance();
    const bool enabled = bus.Enabled();
    bus.SetEnabled(false);
    const auto present = [&plan](const std::string& token) {
        return std::find(plan.leftBeforeBuild.begin(), plan.leftBeforeBuild.end(), token) == plan.leftBeforeBuild.end();
    };
    const bool built = RoomRules::BuildBattle(battle, *values, net.RoomCapacity(), net.Multiplayers(), *mine, present, why);
    if (built) OnlineBattle::CatchUp(battle, net.Multiplayers(), plan.steps);
    bus.SetEnabled(enabled);
    if (!built) {
        show(true);  // it tells the player why
        return false;
    }
    Log::Info("GameNetwork: rebuilt seat " + std::to_string(mine->Seat) + " in round " +
              std::to_string(battle.Core().Round()));
    NotificationCenter::Instance().Post(NotificationName::NotifySceneJump, std::string("Battle"));
    return true;
}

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
        s.store = &Battle::Current().Store();
        s.rebuild = RebuildBattle;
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
