#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/Player.h"
#include "base/Bytes.h"

namespace hex {

class IKeyValueStore;

// Describes one battle map and the rules around it. Generated ladder maps, campaign gates,
// editor maps and online rooms all hand one to the battle set-up; every record embeds one.
struct MapInfo {
    int Version = 1;
    std::string Name = "New Map";
    std::string Description = "This is map description.";
    std::string Author = "Unknown";
    std::int64_t DateTime = 0;
    int MaxPlayers = 8;
    int MapCol = 25;
    int MapRow = 25;
    int MapSeed = 0;  // 0: tiles come from MapData; otherwise the generator's seed
    bool Cylinder = true;
    bool RandomSeat = false;
    int MyStart = 2;
    int AIStart = 2;
    std::vector<std::uint32_t> MapData;  // per tile: bits 0-7 type, 8-15 seat, 16-23 power
    int Balance = 0;
    int Creator = 0;
    int Director = 0;
    int BattleSeed = 1023;
    int GameEntry = 0;
    int GameGrade = 1;
    bool HasFog = false;
    int RoundTime = 60;
    int TotalTime = 300;
    std::vector<Player> Players;

    // The binary form. Read replaces MapData and leaves Players alone; false when the data ends early.
    void Write(ByteWriter& writer) const;
    bool Read(ByteReader& reader);
    // The player list that slots and the text form append after the binary form.
    void WritePlayers(ByteWriter& writer) const;
    bool ReadPlayers(ByteReader& reader);
    // That list's form for any list of players (a record's seats are kept the same way). Read
    // replaces `players`; false when the data ends early or its count is damaged.
    static void WritePlayerList(ByteWriter& writer, const std::vector<Player>& players);
    static bool ReadPlayerList(ByteReader& reader, std::vector<Player>& players);

    // Editor slots in the key-value store under "cm" + slot, as Base64 text.
    static bool Save(IKeyValueStore& store, int slot, const MapInfo& info);
    static bool Load(const IKeyValueStore& store, int slot, MapInfo& info);
    static void Delete(IKeyValueStore& store, int slot);
    static std::string SlotKey(int slot) { return "cm" + std::to_string(slot); }
    // The text Save stores, for saves that write the slot together with other keys.
    static std::string SlotText(const MapInfo& info);

    // The map text form: binary form + player list, zlib level 9, Base64.
    std::string ToText() const;
};

namespace GameHelper {
// Reads the map text form; none (and a log line) when it cannot be read.
std::optional<MapInfo> ParseMapData(const std::string& data);
}  // namespace GameHelper

}  // namespace hex
