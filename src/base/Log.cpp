/*
 * Sends log lines to one replaceable sink, which prints to stderr until SetSink installs another.
 * LogCapture puts itself in place on construction and restores the sink it found on destruction,
 * so nested captures must end in reverse order.
 */
#include "base/Log.h"

#include <cstdio>

namespace hex {
namespace {

void DefaultSink(LogLevel level, std::string_view message) {
    // A string_view need not end in a zero byte, so its length goes along as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", Log::LevelName(level), static_cast<int>(message.size()), message.data());
}

Log::Sink& CurrentSink() {
    // Built on first use, so logging also works from the constructors of other static objects.
    static Log::Sink sink = DefaultSink;
    return sink;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) { CurrentSink()(level, message); }

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = CurrentSink();
    CurrentSink() = sink ? std::move(sink) : Sink(DefaultSink);
    return previous;
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

LogCapture::LogCapture() {
    _previous = Log::SetSink([this](LogLevel level, std::string_view text) {
        std::lock_guard lock(_mutex);
        _lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() { Log::SetSink(_previous); }

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(_mutex);
    for (const Line& line : _lines) {
        if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace hex
