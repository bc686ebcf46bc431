// The answer to a rejoin: the Rejoined message (the bytes after its kind), decoded, encoded
// again and compared, then its log read as a copy coming back reads it.
#include <cstdint>
#include <cstdlib>

#include "online/net/RejoinLog.h"
#include "online/net/RoomWire.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hex::Bytes frame{static_cast<std::uint8_t>(hex::net::Kind::Rejoined)};
    frame.insert(frame.end(), data, data + size);
    std::optional<hex::net::Message> m = hex::net::Decode(frame);
    if (!m) return 0;
    const auto* answer = std::get_if<hex::net::msg::Rejoined>(&*m);
    if (answer == nullptr) std::abort();
    std::optional<hex::net::Message> again = hex::net::Decode(hex::net::Encode(*m));
    if (!again || !(*again == *m)) std::abort();
    const std::size_t capacity = answer->room.capacity;
    for (const auto& member : answer->room.members) {
        std::string why;
        std::optional<hex::RejoinPlan> plan = hex::ReadRejoinLog(answer->log, capacity, member.nickname, &why);
        if (!plan) {
            if (why.empty()) std::abort();
            continue;
        }
        if (plan->slots.size() > capacity || plan->myIndex >= plan->slots.size()) std::abort();
        if (plan->slots[plan->myIndex].token != member.nickname) std::abort();
        if (plan->steps.size() > answer->log.size()) std::abort();
    }
    return 0;
}
