/*
 * Answers the game's questions about the machine by asking SDL, the C library and the environment,
 * while screen size, screenshots and quitting go straight to App. Text queries fall back to a
 * plain value instead of an error: empty text, "en", "unknown" or "device". Two values outlast a
 * call: the version override, held for the life of the process, and the unique id, written to
 * Storage.
 */
#include "engine/Device.h"

#include <SDL2/SDL.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <random>

#include "base/Storage.h"
#include "engine/App.h"

#ifndef HEXPANSE_VERSION
#define HEXPANSE_VERSION "0.0.0"
#endif

namespace hex {

std::string Device::GetClipboard() {
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText()) return {};
    // SDL hands over its own allocation, so the text is copied before SDL_free.
    char* t = SDL_GetClipboardText();
    std::string out = t ? t : "";
    SDL_free(t);
    return out;
}

bool Device::SetClipboard(const std::string& text) {
    return SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) == 0;
}

int Device::ScreenWidth() { return App::Instance().ScreenWidth(); }
int Device::ScreenHeight() { return App::Instance().ScreenHeight(); }
ScreenOrientation Device::Orientation() {
    return ScreenWidth() > ScreenHeight() ? ScreenOrientation::Landscape : ScreenOrientation::Portrait;
}

namespace {
std::string& VersionOverride() {
    static std::string version;
    return version;
}
}  // namespace

std::string Device::AppVersion() { return VersionOverride().empty() ? std::string(HEXPANSE_VERSION) : VersionOverride(); }
void Device::SetAppVersion(std::string version) { VersionOverride() = std::move(version); }

std::string Device::Language() {
    // SDL reads the platform's preferred locales; LANG is the fallback on bare systems.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string out;
        if (locales[0].language) {
            out = locales[0].language;
            if (locales[0].country) out += std::string("-") + locales[0].country;
        }
        // The whole list is one allocation, so language and country must be in out by now.
        SDL_free(locales);
        if (!out.empty() && out != "C") return out;
    }
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string s = v;
        // Cutting at the dot drops the encoding: "de_DE.UTF-8" becomes "de_DE", then "de-DE";
        // "C.UTF-8" becomes "C" and is skipped.
        s = s.substr(0, s.find('.'));
        if (s == "C" || s == "POSIX") continue;
        for (char& c : s)
            if (c == '_') c = '-';
        return s;
    }
    return "en";
}

std::string Device::UniqueIdentifier() {
    IKeyValueStore& store = Storage::Instance();
    if (auto id = store.Get(UNIQUE_ID_KEY); id && !id->empty()) return *id;
    std::random_device rd;
    // Two 32-bit draws fill both halves of the seed.
    std::mt19937_64 rng((static_cast<std::uint64_t>(rd()) << 32) ^ rd());
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) {
        // Dashes before digits 8, 12, 16 and 20 give groups of 8-4-4-4-12, 36 characters in all.
        if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
        id += hex[rng() & 15];
    }
    store.Set(UNIQUE_ID_KEY, id);
    return id;
}

std::string Device::Model() {
    utsname u{};
    if (uname(&u) != 0) return "unknown";
    return std::string(u.sysname) + " " + u.machine;
}

std::string Device::Name() {
    char host[256] = {};
    // The last byte stays zero, so a cut-off host name still ends.
    if (gethostname(host, sizeof host - 1) != 0 || !host[0]) return "device";
    return host;
}

bool Device::Screenshot(const std::filesystem::path& file) { return App::Instance().Screenshot(file); }

void Device::Quit() { App::Instance().Quit(); }

}  // namespace hex
