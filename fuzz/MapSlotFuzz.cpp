// Editor slots as found in the store: the stored text itself, or (first byte odd) any bytes
// behind valid Base64, so the binary reader sees arbitrary data too.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "battle/MapInfo.h"
#include "base/Base64.h"
#include "base/Log.h"
#include "base/Storage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static hex::MemoryKeyValueStore store;
    static const bool ready = [] {
        hex::Log::SetSink([](hex::LogLevel, std::string_view) {});
        return true;
    }();
    (void)ready;
    if (size == 0) return 0;
    const std::string value = (data[0] & 1) != 0 ? hex::Base64::Encode(data + 1, size - 1)
                                                 : std::string(reinterpret_cast<const char*>(data + 1), size - 1);
    store.Set(hex::MapInfo::SlotKey(4), value);
    hex::MapInfo info;
    info.Name = "before";
    if (hex::MapInfo::Load(store, 4, info)) {
        hex::MapInfo::Save(store, 5, info);
        hex::MapInfo back;
        if (!hex::MapInfo::Load(store, 5, back) || back.ToText() != info.ToText()) std::abort();
    } else if (info.Name != "before") {
        std::abort();  // a failed load leaves the description as it was
    }
    return 0;
}
