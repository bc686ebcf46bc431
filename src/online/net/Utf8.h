#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace hex::net {

// Whether `text` is well-formed UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF).
bool Utf8Valid(std::string_view text);
// Code points of well-formed UTF-8.
std::size_t Utf8Length(std::string_view text);
// Any C0/C1 control character or DEL.
bool Utf8HasControl(std::string_view text);
// The last `count` code points of well-formed UTF-8.
std::string Utf8Tail(std::string_view text, std::size_t count);
// A name a person can read: well-formed, no control characters, min..max code points.
bool Utf8NameOk(std::string_view text, std::size_t min, std::size_t max);

}  // namespace hex::net
