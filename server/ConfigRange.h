#pragma once
#include <string>

namespace hex::server {

// True when a setting lies within lo..hi; otherwise `error` names the key and its range.
inline bool InRange(long long value, long long lo, long long hi, const std::string& key, std::string& error) {
    if (value >= lo && value <= hi) return true;
    error = key + " must be " + std::to_string(lo) + ".." + std::to_string(hi);
    return false;
}

}  // namespace hex::server
