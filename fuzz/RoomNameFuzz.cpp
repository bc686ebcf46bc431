// Room names from the room list: any name gives a title and a map entry; the title is the name
// up to its last "-", and the map entry is the number after it or the first ladder map.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "online/net/RoomRules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string name(reinterpret_cast<const char*>(data), size);
    const hex::RoomRules::RoomTitle t = hex::RoomRules::ParseRoomName(name);
    const std::size_t dash = name.rfind('-');
    if (dash == std::string::npos) {
        if (t.title != name || t.mapEntry != hex::RoomRules::DEFAULT_MAP_ENTRY) std::abort();
        return 0;
    }
    if (t.title != name.substr(0, dash)) std::abort();
    const std::string tail = name.substr(dash + 1);
    const bool digits = !tail.empty() && tail.size() < 10 && tail.find_first_not_of("0123456789") == std::string::npos;
    if (digits && t.mapEntry != std::stoi(tail)) std::abort();
    return 0;
}
