#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/MapInfo.h"
#include "battle/Player.h"
#include "online/net/Multiplayer.h"
#include "online/net/RoomWire.h"

namespace hex {

class Battle;

// One way to split a room's seats into teams.
struct GroupsItem {
    std::int32_t groups = 0;
    std::string label;
    GroupsItem() = default;
    GroupsItem(std::int32_t g, std::string l) : groups(g), label(std::move(l)) {}
    bool operator==(const GroupsItem&) const = default;
};

namespace RoomRules {

inline constexpr int DEFAULT_MAP_ENTRY = 1001;
inline const std::vector<int> ROUND_TIMES{15, 30, 45, 60, 90, 120};

// The team splits offered for a room of `seats`, in their order.
std::vector<GroupsItem> GroupsOptions(int seats);
bool GroupsOffered(int seats, int groups);

// A listed room's name carries its title and map: "Ann 4821-1007". Without a "-" (or with no
// number after the last one) the map is the first ladder map.
struct RoomTitle {
    std::string title;
    int mapEntry = DEFAULT_MAP_ENTRY;
};
RoomTitle ParseRoomName(const std::string& name);

// The values the creator put on the room, read and checked against the tables.
struct RoomValues {
    std::string version;
    std::int32_t mapSeed = 0, battleSeed = 0, mapEntry = 0, groups = 0, roundTime = 60;
    bool lockFog = false, clientMore = false;
};
// None (and `why`) when a key is missing or of the wrong type.
std::optional<RoomValues> ReadRoomValues(const net::Properties& props, std::string* why);
// The room's battle set-up from its values and capacity: none (and `why`) for a map or size
// the tables lack, or teams not offered for that many seats.
std::optional<MapInfo> RoomMapInfo(const RoomValues& values, int capacity, std::string* why);

// The properties a new room is created with.
net::Properties MakeRoomProperties(const std::string& version, std::int32_t mapSeed, std::int32_t battleSeed,
                                   int mapEntry, int groups, int roundTime, bool fog, bool clientMore);

// The seat of slot k: teams alternate in turn order.
std::uint8_t SeatOfSlot(int k, int slots, int groups);
// The participants of the room's battle, sorted by seat; each slot's Seat is set on the way.
std::vector<Player> Participants(const std::vector<std::shared_ptr<Multiplayer>>& slots, int groups);
// A battle needs two teams that each hold a person or a computer.
bool StartAllowed(const std::vector<std::shared_ptr<Multiplayer>>& slots, int groups);
// Seats nobody plays (open or closed slots): they give up at the start.
std::vector<std::uint8_t> EmptySeats(const std::vector<std::shared_ptr<Multiplayer>>& slots);
// Those and the seats of persons no longer in the room: a leaver before the build sent nothing,
// so its seat gives up like an empty one.
std::vector<std::uint8_t> GivingUpSeats(const std::vector<std::shared_ptr<Multiplayer>>& slots,
                                        const std::function<bool(const std::string& token)>& present);

// Sets the room's battle up on `battle` for the slot `mine` (every copy alike): participants and
// seats from the slots, a queue per seat, InitNew, and the seats that give up queued for their
// turn. False (and `why`) when the values or the tables do not make a battle.
bool BuildBattle(Battle& battle, const RoomValues& values, int capacity,
                 const std::vector<std::shared_ptr<Multiplayer>>& slots, const Multiplayer& mine,
                 const std::function<bool(const std::string& token)>& present, std::string* why);

}  // namespace RoomRules
}  // namespace hex
