#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace hex {

// The sponsor break that stands in for rewarded videos.
struct AdvertsConfig {
    bool Enabled = true;
    // Test mode shortens the wait and labels the panel; the installed configuration turns it off.
    bool TestMode = true;
    int CooldownSeconds = 90;   // real time between two breaks
    int DailyLimit = 10;        // finished breaks per local date
    int CountdownSeconds = 15;  // the wait of one break
    static constexpr int TEST_COUNTDOWN_SECONDS = 2;
};

// The online room service.
struct RoomsConfig {
    std::string Url;
    std::string Region;
};

// The hosted backend (leaderboards, display names).
struct BackendConfig {
    std::string Url;
    std::string TitleId;
    std::string PlatformLeaderboard;
};

// The deployment's configuration: hexpanse.json beside the game, or the file of --config.
// Every value has a default; an unknown key or a bad value is a warning and keeps the default,
// so a damaged file never stops the game.
struct GameConfig {
    static constexpr const char* FILE_NAME = "hexpanse.json";

    AdvertsConfig Adverts;
    RoomsConfig Rooms;
    BackendConfig Backend;

    // Reads the text; each problem is logged as a warning and added to `warnings`.
    static GameConfig Parse(const std::string& text, std::vector<std::string>* warnings = nullptr);
    // Reads the file. A missing file gives the defaults (logged as information), an unreadable
    // one the defaults and a warning.
    static GameConfig Load(const std::filesystem::path& file, std::vector<std::string>* warnings = nullptr);
    // hexpanse.json beside the running program, else in the installed data folder.
    static std::filesystem::path DefaultFile();

    // The configuration of this run: the defaults until a program installs one.
    static const GameConfig& Current();
    static void Install(const GameConfig& config);
};

}  // namespace hex
