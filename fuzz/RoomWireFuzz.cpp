// The room server's decoder: any frame gives one message or a clean refusal, and a message
// read writes back to bytes that read as the same message.
#include <cstdint>
#include <cstdlib>

#include "online/net/RoomWire.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string why;
    const auto m = hex::net::Decode(data, size, &why);
    if (!m) {
        if (why.empty()) std::abort();
        return 0;
    }
    const hex::Bytes again = hex::net::Encode(*m);
    const auto back = hex::net::Decode(again);
    if (!back || !(*back == *m) || hex::net::Encode(*back) != again) std::abort();
    return 0;
}
