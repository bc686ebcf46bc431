#pragma once
#include <optional>
#include <string>
#include <vector>

namespace hex {

class Scene;

// Registers the "Battle" scene and its templates with the engine.
void RegisterBattleScene();
// Builds the battle scene's objects into `scene` (the registered builder).
void BuildBattleScene(Scene& scene);

// How the game was asked to open a battle from its command line.
struct BattleLaunch {
    // None: only --seed, the game starts at the cover.
    enum class Kind { None, Ladder, Continue, Replay, Gate, Challenge };
    Kind What = Kind::Ladder;
    int Map = 0, Size = 0, Grade = 0;
    int Gate = 0;            // Gate: the campaign gate to play
    int Style = -1;          // -1: the profile's tile style
    std::string Record;      // Replay: a recent-game key, or @FILE with an exported record
    std::string ExportTo;    // at quit, the stored record is written here (for checks)
    std::string DigestTo;    // at quit, the battle's state digest is written here
    std::optional<int> Seed; // seeds of the new battle (repeatable runs); the clock otherwise
    std::optional<int> Opponents;  // the computer players' number instead of the map's and grade's

    // Reads --ladder MAP --size S --grade G [--style T], --continue or --replay KEY|@FILE
    // (plus --export-record FILE, --digest FILE, --seed N and --opponents N) out of `args`,
    // leaving the rest. None when no such flag is given; Kind::None for --seed, --digest or
    // --export-record alone (the run starts at the cover). `error`
    // is set when the flags are wrong.
    static std::optional<BattleLaunch> Parse(std::vector<std::string>& args, std::string* error);
    static const char* Help();
};

// The cover's loading sequence at once (packages, sprite sheet, content tables, profile and
// options, achievements, sound switch). False with the cover's message when something is missing.
bool LoadGameData(std::string* error);
// A launch's --seed: every clock seed of the run (battles, gifts, floating texts) comes from it.
void ApplySeed(const BattleLaunch& launch);
// LoadGameData, then StartBattle: the game's command line opens a battle this way.
bool OpenBattle(const BattleLaunch& launch, std::string* error);

// Sets the battle up (the content tables and the profile must be loaded) and asks for the
// battle scene. False with a message when it cannot be set up; nothing is left half-built.
bool StartBattle(const BattleLaunch& launch, std::string* error);
// At quit: writes the stored record and the digest where the launch asked.
bool FinishBattleRun(const BattleLaunch& launch, std::string* error);

}  // namespace hex
