// The game's payload readers: decode, re-encode, decode again and compare (the readers accept
// counts written with more bytes than needed, so the bytes themselves may differ). The first
// byte picks the reader.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "online/net/Protocol.h"

namespace {

// Compares every field that FromSlot carries over, so a value lost on the way through Multiplayer
// shows up as a mismatch.
bool Same(const hex::Protocol::Slot& a, const hex::Protocol::Slot& b) {
    return a.index == b.index && a.state == b.state && a.token == b.token && a.seat == b.seat && a.style == b.style &&
           a.name == b.name;
}

// The encoders take a Multiplayer, not a Slot, so a decoded slot passes through here before it is
// written again. A field left out would make Same fail on good input.
hex::Multiplayer FromSlot(const hex::Protocol::Slot& s) {
    hex::Multiplayer p(s.index, s.style);
    p.State = static_cast<hex::MultiplayerState>(s.state);
    p.Token = s.token;
    p.Seat = s.seat;
    p.Name = s.name;
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The selector byte is left out; a one-byte input therefore hands the reader an empty payload.
    const hex::Bytes content(data + 1, data + size);
    using hex::Protocol;
    // For example, a first byte of 7 gives 7 % 5 = 2, the single-slot reader.
    switch (data[0] % 5) {
        case 0:
            if (auto a = Protocol::ReadPlayerApply(content)) {
                auto b = Protocol::ReadPlayerApply(Protocol::PlayerApply(a->token, a->name));
                if (!b || b->token != a->token || b->name != a->name) std::abort();
            }
            break;
        case 1:
            if (auto list = Protocol::ReadPlayerList(content, 12)) {
                std::vector<std::shared_ptr<hex::Multiplayer>> players;
                for (const auto& s : *list) players.push_back(std::make_shared<hex::Multiplayer>(FromSlot(s)));
                auto again = Protocol::ReadPlayerList(Protocol::PlayerList(players), 12);
                // The sizes must match before the loop, which indexes both lists by the same k.
                if (!again || again->size() != list->size()) std::abort();
                for (std::size_t k = 0; k < list->size(); ++k)
                    if (!Same((*again)[k], (*list)[k])) std::abort();
            }
            break;
        case 2:
            if (auto s = Protocol::ReadSlot(content)) {
                auto again = Protocol::ReadSlot(Protocol::PlayerInfo(FromSlot(*s)));
                if (!again || !Same(*again, *s)) std::abort();
            }
            break;
        case 3:
            // Nothing is re-encoded here; the check is that an accepted payload is exactly 4 bytes
            // long.
            if (Protocol::ReadBattleInit(content) && content.size() != 4) std::abort();
            break;
        case 4:
            if (auto instr = Protocol::ReadInstr(content)) {
                // Stricter than the field comparisons above: an accepted instruction must encode
                // to the very bytes it was read from.
                if (Protocol::Instr(*instr) != content) std::abort();
            }
            break;
    }
    return 0;
}
