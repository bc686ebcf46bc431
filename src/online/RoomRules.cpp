/*
 * Holds the rules that turn a room's name, properties and slots into a map, teams and seats. A
 * creator packs its choices with MakeRoomProperties; a reader unpacks them with ReadRoomValues and
 * has RoomMapInfo check them against the tables. Participants then lays the slots out as players,
 * using the same team division as StartAllowed. The functions keep no state, but Participants
 * writes the seats into the slots, and EmptySeats reads them from there.
 */
#include "online/RoomRules.h"

#include <charconv>

#include "base/Sort.h"
#include "battle/MapInfoCheck.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"

namespace hex::RoomRules {

// Each team count offered divides the seats evenly, which SeatOfSlot needs to give distinct seats;
// keep to that when adding one. A number of seats not listed gets only free-for-all, one team per
// seat.
std::vector<GroupsItem> GroupsOptions(int seats) {
    switch (seats) {
        case 2: return {{2, "SOLO"}};
        case 4: return {{2, "2v2"}, {4, "FFA"}};
        case 6: return {{2, "3v3"}, {3, "2v2v2"}, {6, "FFA"}};
        case 8: return {{2, "4v4"}, {4, "2v2v2v2"}, {8, "FFA"}};
        case 9: return {{3, "3v3v3"}, {9, "FFA"}};
        case 10: return {{2, "5v5"}, {5, "2v2v2v2v2"}, {10, "FFA"}};
        case 12: return {{2, "6v6"}, {3, "4v4v4"}, {4, "3v3v3v3"}, {6, "2v2v2v2v2v2"}, {12, "FFA"}};
        default: return {{seats, "FFA"}};
    }
}

bool GroupsOffered(int seats, int groups) {
    for (const GroupsItem& g : GroupsOptions(seats))
        if (g.groups == groups) return true;
    return false;
}

// "Hill-7" gives the title "Hill" and entry 7. The last dash counts, and without one the whole
// name is the title and the entry keeps its default.
RoomTitle ParseRoomName(const std::string& name) {
    RoomTitle t;
    const std::size_t dash = name.rfind('-');
    if (dash == std::string::npos) {
        t.title = name;
        return t;
    }
    t.title = name.substr(0, dash);
    const std::string tail = name.substr(dash + 1);
    int entry = 0;
    const auto [end, ec] = std::from_chars(tail.data(), tail.data() + tail.size(), entry);
    // The number must fill the whole tail: for "Hill-7b" parsing stops at the b, so the entry
    // stays unset while the title is still cut to "Hill".
    if (ec == std::errc() && end == tail.data() + tail.size() && !tail.empty()) t.mapEntry = entry;
    return t;
}

namespace {

// Finds a property and insists on its type, since the fields read from it by the callers depend on
// that. Returns null with a reason otherwise; a null reason pointer is accepted.
const net::PropertyValue* Typed(const net::Properties& props, const char* key, net::PropertyValue::Type type,
                                std::string* why) {
    const net::PropertyValue* v = net::FindProperty(props, key);
    if (v == nullptr) {
        if (why) *why = std::string("the room has no value \"") + key + "\"";
        return nullptr;
    }
    if (v->type != type) {
        if (why) *why = std::string("the room's value \"") + key + "\" is of the wrong type";
        return nullptr;
    }
    return v;
}

}  // namespace

std::optional<RoomValues> ReadRoomValues(const net::Properties& props, std::string* why) {
    using T = net::PropertyValue::Type;
    RoomValues r;
    const net::PropertyValue* v = Typed(props, RoomProperty::Version, T::Text, why);
    if (!v) return std::nullopt;
    r.version = v->s;
    // Pairs each key with the field it fills, so one loop checks them all. A new integer value
    // needs a line here and one in MakeRoomProperties.
    const std::pair<const char*, std::int32_t*> ints[] = {{RoomProperty::MapSeed, &r.mapSeed},
                                                          {RoomProperty::BattleSeed, &r.battleSeed},
                                                          {RoomProperty::MapEntry, &r.mapEntry},
                                                          {RoomProperty::Groups, &r.groups},
                                                          {RoomProperty::RoundTime, &r.roundTime}};
    for (const auto& [key, out] : ints) {
        // The first missing or mistyped value ends the reading; the partly filled result is
        // dropped and never returned.
        if (!(v = Typed(props, key, T::Int, why))) return std::nullopt;
        *out = v->i;
    }
    if (!(v = Typed(props, RoomProperty::LockFog, T::Bool, why))) return std::nullopt;
    r.lockFog = v->b;
    if (!(v = Typed(props, RoomProperty::ClientMore, T::Bool, why))) return std::nullopt;
    r.clientMore = v->b;
    return r;
}

// Builds the map description that each client derives for itself. Whatever does not come from the
// room's values is read from the tables or fixed below, so copies with equal tables get equal
// maps. Returns nothing, with a reason, at the first failing check.
std::optional<MapInfo> RoomMapInfo(const RoomValues& values, int capacity, std::string* why) {
    const auto* map = TableDataManager::Get<LadderMapTableData>(TableDataSheet::LadderMap, values.mapEntry);
    if (map == nullptr) {
        if (why) *why = "no ladder map " + std::to_string(values.mapEntry);
        return std::nullopt;
    }
    const MapSizeTableData* size = nullptr;
    if (const auto* table = TableDataManager::GetRawDataTable(TableDataSheet::MapSize))
        for (const auto& [entry, row] : *table) {
            const auto* s = dynamic_cast<const MapSizeTableData*>(row.get());
            // The first size row made for exactly this number of seats is used; there is no
            // rounding to a nearby size.
            if (s != nullptr && s->MaxPlayers() == capacity) {
                size = s;
                break;
            }
        }
    if (size == nullptr) {
        if (why) *why = "no map size for " + std::to_string(capacity) + " seats";
        return std::nullopt;
    }
    // Also keeps the later division of slots into teams exact, for instance refusing 4 teams on 6
    // seats.
    if (!GroupsOffered(capacity, values.groups)) {
        if (why) *why = std::to_string(values.groups) + " teams are not offered for " + std::to_string(capacity) + " seats";
        return std::nullopt;
    }
    if (values.roundTime <= 0) {
        if (why) *why = "a turn time of " + std::to_string(values.roundTime) + " s";
        return std::nullopt;
    }
    MapInfo info;
    info.MaxPlayers = size->MaxPlayers();
    info.MapCol = size->MapCol();
    info.MapRow = size->MapRow();
    info.Name = map->Name();
    info.Cylinder = map->Cylinder();
    info.MapSeed = values.mapSeed;
    info.BattleSeed = values.battleSeed;
    info.MyStart = 2;
    info.AIStart = 2;
    info.RandomSeat = false;
    info.Balance = map->Balance();
    info.Creator = map->Creator();
    info.Director = map->Director();
    info.GameEntry = map->Entry();
    info.GameGrade = 1;
    info.HasFog = values.lockFog;
    info.RoundTime = values.roundTime;
    info.TotalTime = 300;
    // Seeds and turn time come from another player's client: held to what any map may be.
    std::string fault;
    // Runs last because it needs the finished description, and covers limits that the separate
    // checks above do not.
    if (!MapInfoCheck::Check(info, &fault)) {
        if (why) *why = "the room's map: " + fault;
        return std::nullopt;
    }
    return info;
}

net::Properties MakeRoomProperties(const std::string& version, std::int32_t mapSeed, std::int32_t battleSeed,
                                   int mapEntry, int groups, int roundTime, bool fog, bool clientMore) {
    using V = net::PropertyValue;
    return {{RoomProperty::Version, V::Of(version)},
            {RoomProperty::MapSeed, V::Of(mapSeed)},
            {RoomProperty::BattleSeed, V::Of(battleSeed)},
            {RoomProperty::MapEntry, V::Of(static_cast<std::int32_t>(mapEntry))},
            {RoomProperty::Groups, V::Of(static_cast<std::int32_t>(groups))},
            {RoomProperty::RoundTime, V::Of(static_cast<std::int32_t>(roundTime))},
            {RoomProperty::LockFog, V::Of(fog)},
            {RoomProperty::ClientMore, V::Of(clientMore)}};
}

// Deals seats so that teams alternate in seat order. With 6 slots in 3 teams, slots 0 to 5 get
// seats 1, 4, 2, 5, 3, 6. The seats are distinct only if the teams divide the slots evenly.
std::uint8_t SeatOfSlot(int k, int slots, int groups) {
    const int perTeam = groups > 0 ? slots / groups : slots;
    // More teams than slots would make the team size zero and the division below invalid, so seats
    // then simply follow the slots, starting at 1.
    if (perTeam <= 0) return static_cast<std::uint8_t>(k + 1);
    const int team = k / perTeam, position = k % perTeam;
    return static_cast<std::uint8_t>(team + groups * position + 1);
}

namespace {
// The zero-based team of a slot, by the same division as SeatOfSlot; the two must stay in step or
// seats and alliances would disagree.
int TeamOf(int k, int slots, int groups) {
    const int perTeam = groups > 0 ? slots / groups : slots;
    return perTeam <= 0 ? k : k / perTeam;
}
}  // namespace

// Makes one player per slot, open and closed ones included, so the count always equals the number
// of slots.
std::vector<Player> Participants(const std::vector<std::shared_ptr<Multiplayer>>& slots, int groups) {
    const int n = static_cast<int>(slots.size());
    std::vector<Player> out;
    for (int k = 0; k < n; ++k) {
        Multiplayer& slot = *slots[static_cast<std::size_t>(k)];
        // Stored in the shared slot as well, where EmptySeats later finds it.
        slot.Seat = SeatOfSlot(k, n, groups);
        Player p;
        p.Seat = slot.Seat;
        // One bit per team, so members of a team share the same value: team 0 has 1, team 2 has 4.
        // The mask keeps the shift below the width of 32 bits.
        p.Ally = 1u << (TeamOf(k, n, groups) & 31);
        p.Automator = AutomatorOf(slot.State);
        p.Name = slot.Name;
        p.Style = slot.Style;
        out.push_back(p);
    }
    // The players were added in slot order; sorting puts them in seat order, 1 upwards.
    hex::Sort(out, [](const Player& a, const Player& b) { return static_cast<int>(a.Seat) - static_cast<int>(b.Seat); });
    return out;
}

// True as soon as two different teams hold a person or a computer. In a 2v2, slots 0 and 1 are
// both team 0 and do not suffice; adding slot 2 does. An empty list gives false.
bool StartAllowed(const std::vector<std::shared_ptr<Multiplayer>>& slots, int groups) {
    const int n = static_cast<int>(slots.size());
    int first = -1;
    for (int k = 0; k < n; ++k) {
        const MultiplayerState s = slots[static_cast<std::size_t>(k)]->State;
        if (s == MultiplayerState::Open || s == MultiplayerState::Close) continue;
        const int team = TeamOf(k, n, groups);
        if (first < 0) first = team;
        else if (team != first) return true;
    }
    return false;
}

// Lists the seats nobody plays. Participants must have run on these slots first, or the seats are
// not yet those of the battle.
std::vector<std::uint8_t> EmptySeats(const std::vector<std::shared_ptr<Multiplayer>>& slots) {
    std::vector<std::uint8_t> seats;
    for (const auto& slot : slots)
        if (slot->State == MultiplayerState::Open || slot->State == MultiplayerState::Close) seats.push_back(slot->Seat);
    return seats;
}

}  // namespace hex::RoomRules
