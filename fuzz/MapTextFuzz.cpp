// The map text form as pasted by a person: any text must give a map or a clean refusal.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "battle/MapInfo.h"
#include "base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        hex::Log::SetSink([](hex::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto info = hex::GameHelper::ParseMapData(text);
    if (info) {
        // What was read must write and read back the same.
        const std::string again = info->ToText();
        const auto back = hex::GameHelper::ParseMapData(again);
        if (!back || back->ToText() != again) std::abort();
    }
    return 0;
}
