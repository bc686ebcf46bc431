/*
 * Works out the starting language from the device's locale and repairs a stored language that is
 * out of range. The locale is kept in one static string, which has to be set before options are
 * made: while it is empty, the result is English.
 */
#include "records/Options.h"

#include <algorithm>
#include <cctype>

namespace hex {
namespace {
std::string& CurrentDeviceLanguage() {
    static std::string language;
    return language;
}
}  // namespace

void Options::SetDeviceLanguage(std::string locale) { CurrentDeviceLanguage() = std::move(locale); }
const std::string& Options::DeviceLanguage() { return CurrentDeviceLanguage(); }

kLanguage Options::LanguageOf(const std::string& locale) {
    std::string tag;
    for (const char c : locale) {
        if (c == '.' || c == '@') break;  // encoding and modifier of a POSIX locale
        // Both separators become '_', so "zh-Hant-TW" and "zh_Hant_TW" are read alike.
        tag += c == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    auto part = [&](std::size_t i) {
        std::size_t start = 0;
        for (std::size_t k = 0; k < i; ++k) {
            start = tag.find('_', start);
            if (start == std::string::npos) return std::string();
            ++start;
        }
        // Without a further '_', find gives npos and the length runs past the end, so substr takes
        // the rest.
        return tag.substr(start, tag.find('_', start) - start);
    };
    const std::string language = part(0);
    if (language == "ja") return kLanguage::Japanese;
    if (language != "zh") return kLanguage::English;
    // Traditional Chinese is not one of the starting languages: the person picks it.
    for (std::size_t i = 1;; ++i) {
        // "zh_hant_tw" stops at "hant" and gives English; "zh_cn" runs out of parts and gives
        // Simplified.
        const std::string sub = part(i);
        if (sub.empty()) break;
        if (sub == "hant" || sub == "tw" || sub == "hk" || sub == "mo") return kLanguage::English;
    }
    return kLanguage::Simplified;
}

void Options::Check() {
    const int value = static_cast<int>(Language);
    if (value < 0 || value >= static_cast<int>(kLanguage::Count)) Language = InitialLanguage();
}

kLanguage Options::InitialLanguage() { return LanguageOf(DeviceLanguage()); }

}  // namespace hex
