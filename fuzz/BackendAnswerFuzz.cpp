// The game's reader of backend answers: any bytes from the network give a value or none,
// never a crash or an exception (an answer is read on the game's main thread).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "online/net/BackendAnswers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    namespace net = hex::net;
    switch (data[0] % 8) {
        case 0: (void)net::DecodeLoginAnswer(body); break;
        case 1: (void)net::DecodeErrorAnswer(body); break;
        case 2: {
            bool bad = false;
            (void)net::DecodeTitleNumber(body, "LeaderboardVersion", bad);
            break;
        }
        case 3: (void)net::DecodeDisplayName(body); break;
        case 4: (void)net::DecodeUserDataValue(body, "LADDER1001"); break;
        case 5: (void)net::DecodeStatistics(body); break;
        case 6: {
            const auto board = net::DecodeBoardAnswer(body);
            if (board) {
                for (const auto& r : board->entries)
                    if (r.position < -1) std::abort();
            }
            break;
        }
        default: (void)net::IsoToTicks(body); break;
    }
    return 0;
}
