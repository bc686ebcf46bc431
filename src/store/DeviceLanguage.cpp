/*
 * Returns the first locale variable that is set and not empty, with its text unparsed.
 */
#include "store/DeviceLanguage.h"

#include <cstdlib>

namespace hex {

std::string LocaleLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return value;
    }
    return {};
}

}  // namespace hex
