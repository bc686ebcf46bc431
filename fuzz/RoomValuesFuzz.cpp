// A room's values as a creator may have set them: read and checked against the tables, and when
// they pass, the room's battle is set up and played a few rounds. Nothing crashes; a refusal
// always says why.
//
// Input: the room's capacity (1 byte), then properties, each a key (length byte and bytes), a
// type byte (0 bool, 1 int, 2 text) and the value (1 byte, 4 bytes little-endian, or a length
// byte and bytes).
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzPlay.h"
#include "battle/TestHand.h"
#include "online/net/RoomRules.h"

namespace {

struct Reader {
    const std::uint8_t* p;
    std::size_t left;
    bool Byte(std::uint8_t* b) {
        if (left == 0) return false;
        *b = *p++;
        --left;
        return true;
    }
    bool Text(std::string* s) {
        std::uint8_t n = 0;
        if (!Byte(&n) || n > left) return false;
        s->assign(reinterpret_cast<const char*>(p), n);
        p += n;
        left -= n;
        return true;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace hex;
    fuzz::Prepare();
    Reader in{data, size};
    std::uint8_t capacity = 0;
    if (!in.Byte(&capacity)) return 0;
    net::Properties props;
    for (;;) {
        std::string key;
        std::uint8_t type = 0;
        if (!in.Text(&key) || !in.Byte(&type)) break;
        net::PropertyValue v;
        if (type == 0) {
            std::uint8_t b = 0;
            if (!in.Byte(&b)) break;
            v = net::PropertyValue::Of(b != 0);
        } else if (type == 1) {
            std::uint32_t u = 0;
            std::uint8_t b = 0;
            bool whole = true;
            for (int k = 0; k < 4 && whole; ++k) {
                whole = in.Byte(&b);
                u |= static_cast<std::uint32_t>(b) << (8 * k);
            }
            if (!whole) break;
            v = net::PropertyValue::Of(static_cast<std::int32_t>(u));
        } else {
            std::string s;
            if (!in.Text(&s)) break;
            v = net::PropertyValue::Of(std::move(s));
        }
        props.emplace_back(std::move(key), std::move(v));
    }

    std::string why;
    std::optional<RoomRules::RoomValues> values = RoomRules::ReadRoomValues(props, &why);
    if (!values) {
        if (why.empty()) std::abort();
        return 0;
    }
    why.clear();
    if (!RoomRules::RoomMapInfo(*values, capacity, &why)) {
        if (why.empty()) std::abort();
        return 0;
    }
    // A playable room: this copy in slot 0, computers in the others.
    std::vector<std::shared_ptr<Multiplayer>> slots;
    for (int k = 0; k < capacity; ++k) {
        auto slot = std::make_shared<Multiplayer>(static_cast<std::uint8_t>(k), 1);
        slot->State = k == 0 ? MultiplayerState::Human : MultiplayerState::Easy;
        slot->Token = k == 0 ? "me" : "";
        slots.push_back(slot);
    }
    fuzz::Fresh fresh;
    why.clear();
    if (!RoomRules::BuildBattle(fresh.battle, *values, capacity, slots, *slots[0], nullptr, &why)) {
        if (why.empty()) std::abort();
        return 0;
    }
    BattleCore& core = fresh.battle.Core();
    for (long ticks = 0; ticks < 20000 && core.Step() != BattleStep::Finish && core.Round() <= 3; ++ticks) {
        const Player* op = core.Operator();
        if (op == nullptr) std::abort();
        if (op->Automator != 0) core.AI_Tick();
        else if (!TestHand::Play(core, fresh.battle.TheHub())) std::abort();
    }
    return 0;
}
