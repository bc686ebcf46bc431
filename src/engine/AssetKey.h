#pragma once
#include <cctype>
#include <string>

namespace hex {

// Asset names are looked up in lower case; the package manifests written at build time and
// the packages read by the game agree on this one form.
inline std::string ToLower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace hex
