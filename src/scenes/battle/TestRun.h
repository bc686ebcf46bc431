#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/Node.h"

namespace hex {

class DigestLog;

// What the game's test flags ask of its battles (headless runs that play and compare battles).
struct TestRun {
    static inline bool Hand = false;            // --test-hand: the stand-in hand plays the local turns
    static inline std::string DigestLogFile;    // --digest-log FILE: a line per round and at the end
    static inline std::optional<std::pair<std::int32_t, std::int32_t>> RoomSeeds;  // --room-seeds MS,BS
    static inline float TurnSeconds = 0;        // --turn-seconds S: the local turn times out after S
    static inline float EndQuit = -1;           // --end-quit SECS: after the end, result.png and quit
    static inline bool FastBattle = false;      // --fast-battle: battles are not paced
    static inline std::filesystem::path ShotDir = ".";

    static bool Any() { return Hand || !DigestLogFile.empty() || EndQuit >= 0 || FastBattle; }
    // "MS,BS" as two seeds from 1 to 2147483647; false for anything else.
    static bool ParseSeeds(const std::string& text, std::pair<std::int32_t, std::int32_t>* seeds);
};

// Lives in the battle scene of a test run and does what the flags ask.
class TestRunCtrl final : public Behaviour {
public:
    TestRunCtrl();
    ~TestRunCtrl() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

private:
    std::unique_ptr<DigestLog> _log;
    float _sinceEnd = 0;
    bool _wasPaced = false, _quitting = false;
};

}  // namespace hex
