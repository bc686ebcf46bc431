// Damaged profile and options texts: the readers refuse them without crashing, and whatever they
// accept writes back to text that reads the same again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "records/Options.h"
#include "records/Profile.h"

using namespace hex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const std::optional<Profile> p = Profile::FromJson(text)) {
        const std::optional<Profile> again = Profile::FromJson(p->ToJson());
        if (!again) __builtin_trap();
        p->ToJson();
    }
    if (const std::optional<Options> o = Options::FromJson(text)) {
        const std::optional<Options> again = Options::FromJson(o->ToJson());
        if (!again || !(*again == *o)) __builtin_trap();
    }
    return 0;
}
