#pragma once
#include <type_traits>
#include <string>
#include <vector>

namespace hex {

// Fills the numbered places "{0}", "{1}", ... of a localized text. Places without an argument
// stay as written, so a translation with a stray place still reads.
std::string FormatText(const std::string& pattern, const std::vector<std::string>& args);

template <typename... Args>
std::string Format(const std::string& pattern, const Args&... args) {
    std::vector<std::string> list;
    auto add = [&list](const auto& a) {
        if constexpr (std::is_convertible_v<decltype(a), std::string>) list.emplace_back(a);
        else list.push_back(std::to_string(a));
    };
    (add(args), ...);
    return FormatText(pattern, list);
}

}  // namespace hex
