#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/Instr.h"
#include "base/Bytes.h"
#include "online/net/Multiplayer.h"

namespace hex {

// The game's six messages between copies, as event codes and little-endian payloads.
class Protocol {
public:
    static constexpr std::uint8_t PLAYER_APPLY = 1;
    static constexpr std::uint8_t PLAYER_LIST = 2;
    static constexpr std::uint8_t PLAYER_INFO = 3;
    static constexpr std::uint8_t PLAYER_MODIFY = 4;
    static constexpr std::uint8_t BATTLE_INIT = 10;
    static constexpr std::uint8_t INSTR = 11;
    // Texts longer than this are malformed: no token or name needs more.
    static constexpr std::size_t MAX_TEXT_BYTES = 80;

    static Bytes PlayerApply(const std::string& token, const std::string& name);
    static Bytes PlayerList(const std::vector<std::shared_ptr<Multiplayer>>& players);
    static Bytes PlayerInfo(const Multiplayer& player);
    static Bytes PlayerModify(const Multiplayer& player);
    static Bytes BattleInit();
    static Bytes Instr(const hex::Instr& instr);

    // Readers: the whole payload or nothing (short, trailing bytes, bad count, bad text).
    struct Apply {
        std::string token, name;
    };
    // A slot record as sent; `state` is the raw byte.
    struct Slot {
        std::uint8_t index = 0, state = 0;
        std::string token;
        std::uint8_t seat = 1;
        std::int32_t style = 0;
        std::string name;
    };
    static std::optional<Apply> ReadPlayerApply(const Bytes& content, std::string* error = nullptr);
    // `maxSlots`: a count outside 0..maxSlots is malformed.
    static std::optional<std::vector<Slot>> ReadPlayerList(const Bytes& content, std::size_t maxSlots,
                                                           std::string* error = nullptr);
    // PLAYER_INFO and PLAYER_MODIFY carry one slot record.
    static std::optional<Slot> ReadSlot(const Bytes& content, std::string* error = nullptr);
    static bool ReadBattleInit(const Bytes& content, std::string* error = nullptr);
    static std::optional<hex::Instr> ReadInstr(const Bytes& content, std::string* error = nullptr);
};

}  // namespace hex
