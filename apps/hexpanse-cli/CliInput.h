#pragma once
#include <string>

namespace hex::cli {

// The whole content of FILE, or of stdin for "-"; UsageError when it cannot be read.
std::string ReadInput(const std::string& fileOrDash);

// Runs `body` with the log collected instead of printed; the lines joined by "; ".
template <typename F>
std::string CollectLog(F&& body);

}  // namespace hex::cli

#include "base/Log.h"

namespace hex::cli {

template <typename F>
std::string CollectLog(F&& body) {
    std::string lines;
    Log::Sink previous = Log::SetSink([&](LogLevel, std::string_view text) {
        if (!lines.empty()) lines += "; ";
        lines += text;
    });
    try {
        body();
    } catch (...) {
        Log::SetSink(previous);
        throw;
    }
    Log::SetSink(previous);
    return lines;
}

}  // namespace hex::cli
