#pragma once
#include <cstdint>

namespace hex {

// One action of a person: what travels through the hub, into records and over the network.
class Instr {
public:
    static constexpr std::uint8_t CODE_EMPTY = 0;  // round marker in a record; never executed
    static constexpr std::uint8_t CODE_ACTION = 1;  // internal: a new round's first turn begins
    static constexpr std::uint8_t CODE_SURRENDER = 10;
    static constexpr std::uint8_t CODE_EXPAND = 11;
    static constexpr std::uint8_t CODE_EXPAND_END = 12;
    static constexpr std::uint8_t CODE_GROWUP = 13;
    static constexpr std::uint8_t CODE_GROWUP_END = 14;

    Instr() = default;
    Instr(std::uint8_t code, std::uint8_t seat, std::uint16_t param0, std::uint16_t param1)
        : _code(code), _seat(seat), _param0(param0), _param1(param1) {}

    std::uint8_t Code() const { return _code; }
    std::uint8_t Seat() const { return _seat; }
    std::uint16_t Param0() const { return _param0; }
    std::uint16_t Param1() const { return _param1; }
    void SetParam1(std::uint16_t v) { _param1 = v; }

    bool operator==(const Instr&) const = default;

private:
    std::uint8_t _code = CODE_EMPTY;
    std::uint8_t _seat = 0;
    std::uint16_t _param0 = 0;
    std::uint16_t _param1 = 0;
};

}  // namespace hex
