/*
 * Expands numbered places in one left-to-right pass, copying everything that is not a valid place.
 */
#include "scenes/frontend/TextFormat.h"

namespace hex {

std::string FormatText(const std::string& pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            const std::size_t close = pattern.find('}', i + 1);
            // At least one and at most two digits: "{12}" gives close - i = 3 and passes, while
            // "{}" and "{123}" are copied as text.
            if (close != std::string::npos && close > i + 1 && close - i <= 3) {
                bool digits = true;
                int index = 0;
                for (std::size_t k = i + 1; k < close; ++k) {
                    if (pattern[k] < '0' || pattern[k] > '9') digits = false;
                    else index = index * 10 + (pattern[k] - '0');
                }
                if (digits && index < static_cast<int>(args.size())) {
                    out += args[static_cast<std::size_t>(index)];
                    // Resuming after the brace means inserted text is not scanned again, so an
                    // argument containing "{0}" stays literal.
                    i = close;
                    continue;
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace hex
