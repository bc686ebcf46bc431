/*
 * Applies the test flags to a running battle. Start opens the digest log and lifts the pacing,
 * Update lets the test hand play until the battle finishes and then times the screenshot and exit,
 * and OnDestroy drops the log and restores the pacing. The log and pacing flags are read in Start,
 * so they must be set before it.
 */
#include "scenes/battle/TestRun.h"

#include <charconv>
#include <fstream>

#include "base/Log.h"
#include "battle/BattleCore.h"
#include "battle/DigestLog.h"
#include "battle/Hub.h"
#include "battle/NotificationCenter.h"
#include "battle/TestHand.h"
#include "engine/App.h"
#include "scenes/frontend/GameData.h"
#include "scenes/frontend/PopupRootCtrl.h"

namespace hex {

namespace {

// The whole text has to be the number: "12x", " 12", an empty string and anything beyond 32 bits
// fail. A value below 1 is refused too, but has by then been written to *seed.
bool ParseSeed(std::string_view text, std::int32_t* seed) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *seed);
    return ec == std::errc() && end == text.data() + text.size() && *seed >= 1;
}

// The first battle of the run starts the file afresh; later ones add to it.
void AppendLine(const std::string& line) {
    static bool started = false;
    std::ofstream out(TestRun::DigestLogFile, started ? std::ios::app : std::ios::trunc);
    started = true;
    out << line << "\n";
    if (!out) Log::Error("TestRun: cannot write " + TestRun::DigestLogFile);
}

}  // namespace

// On false the pair may be half filled: "7,x" leaves first at 7. A second comma fails as well,
// since "8,9" is not a number.
bool TestRun::ParseSeeds(const std::string& text, std::pair<std::int32_t, std::int32_t>* seeds) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    return ParseSeed(std::string_view(text).substr(0, comma), &seeds->first) &&
           ParseSeed(std::string_view(text).substr(comma + 1), &seeds->second);
}

// Both are defined here because the header merely declares DigestLog, and destroying the
// unique_ptr needs the full type.
TestRunCtrl::TestRunCtrl() = default;
TestRunCtrl::~TestRunCtrl() = default;

void TestRunCtrl::Start() {
    if (!TestRun::DigestLogFile.empty())
        _log = std::make_unique<DigestLog>(BattleCore::Instance(), NotificationCenter::Instance(), AppendLine);
    App& app = App::Instance();
    _wasPaced = app.Options().Paced;
    // Copies in lockstep wait for each other's moves: the battle needs no clock to keep them together.
    if (TestRun::FastBattle) app.SetPaced(false);
}

void TestRunCtrl::OnDestroy() {
    _log.reset();
    if (TestRun::FastBattle) App::Instance().SetPaced(_wasPaced);
}

void TestRunCtrl::Update(float dt) {
    BattleCore& core = BattleCore::Instance();
    if (core.Step() == BattleStep::Finish) {
        // A negative EndQuit, the default, leaves the finished battle open. _quitting keeps later
        // updates from taking the screenshot and asking to quit again.
        if (TestRun::EndQuit < 0 || _quitting) return;
        _sinceEnd += dt;
        if (_sinceEnd < TestRun::EndQuit) return;
        _quitting = true;
        App& app = App::Instance();
        app.Screenshot(TestRun::ShotDir / "result.png");
        Log::Info("TestRun: the battle ended; quitting");
        app.Quit();
        return;
    }
    // The hand waits where a finger would: behind panels and the opening.
    if (!TestRun::Hand || core.Mode() == BattleMode::Playback || !PopupRootCtrl::NoPopup() ||
        GameData::Instance().SceneOpening)
        return;
    TestHand::Play(core, Hub::Instance());
}

}  // namespace hex
