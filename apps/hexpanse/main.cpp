// hexpanse: the game.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "Gallery.h"
#include "base/Log.h"
#include "base/Storage.h"
#include "engine/App.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Device.h"
#include "engine/Script.h"
#include "engine/Touch.h"
#include "online/GameNetwork.h"
#include "online/RejoinFlow.h"
#include "online/LobbyPage.h"
#include "scenes/battle/BattlePage.h"
#include "scenes/battle/BattleScene.h"
#include "scenes/battle/TestRun.h"
#include "engine/Time.h"
#include "scenes/editor/EditorPage.h"
#include "scenes/frontend/CoverPage.h"
#include "scenes/frontend/GameData.h"
#include "scenes/frontend/GatePages.h"
#include "scenes/frontend/GlobalScript.h"
#include "scenes/frontend/HomePage.h"
#include "scenes/frontend/RewardedVideoHelper.h"
#include "store/AnalyticsFile.h"
#include "store/Executable.h"
#include "store/GameConfig.h"
#include "store/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

// Printed in full by --help, with the battle flags' own help after it. The option loop in main
// does not read this text, so a new option has to be added in both places.
const char* HELP =
    "hexpanse: a turn-based strategy game on hex maps.\n"
    "\n"
    "Usage: hexpanse [OPTIONS]\n"
    "\n"
    "Options:\n"
    "  --gallery          open the engine gallery (every widget, easing, style and language)\n"
    "  --headless         run without a window or sound (offscreen software renderer)\n"
    "  --script FILE      play a timed list of taps, holds, drags, pinches, keys and shots, then quit\n"
    "  --fixed-dt [SECS]  advance every frame by the same step (default 1/60 s): reproducible runs\n"
    "  --paced            with --fixed-dt, no frame is shorter than its step in real time\n"
    "                     (headless copies playing online together)\n"
    "  --app-version TEXT play as another version of the game (test runs)\n"
    "  --data-dir DIR     where settings and saves are stored (default $XDG_DATA_HOME/hexpanse)\n"
    "  --assets DIR       the asset packages folder (default: 'assets' beside the game,\n"
    "                     else share/hexpanse/assets of the installation)\n"
    "  --shots DIR        where script screenshots go (default: the current folder)\n"
    "  --size WxH         window size in pixels (default 540x960)\n"
    "  --safe-insets T,R,B,L  pixels at the top, right, bottom and left that a notch or system\n"
    "                     bar covers: the interface keeps its controls and texts clear of them\n"
    "  --seconds N        quit after N seconds of game time\n"
    "  --no-rest          draw every frame even when nothing on screen changes\n"
    "  --config FILE      the deployment's configuration (default: hexpanse.json beside the game,\n"
    "                     else share/hexpanse/hexpanse.json of the installation)\n"
    "  --version          print the version\n"
    "  --help             show this text\n"
    "\n"
    "Script lines: TIME COMMAND ARGS, TIME in seconds or +SECONDS after the previous line:\n"
    "  tap X Y | hold X Y SECS | drag X1 Y1 X2 Y2 SECS | pinch CX CY FROM TO SECS\n"
    "  down X Y [FINGER] | move X Y [FINGER] | up X Y [FINGER] | wheel X Y STEPS\n"
    "  key NAME | text \"TEXT\" | compose \"TEXT\" | shot NAME.png | timescale K | quit\n"
    "Positions are window pixels from the top-left corner.\n"
    "Files (--script FILE, --replay @FILE, --config FILE) must be regular files of at most 1 MiB.\n";

// Given, else beside the game, else under the installed data folder: never the build tree.
fs::path FindAssets(const fs::path& given) { return given.empty() ? hex::ShippedPath("assets") : given; }

// SIGTERM and SIGINT end the run at any time: the frame loop quits (saves are already whole
// transactions), and when it does not get there within two seconds (set-up, a long read) the
// alarm's default action ends the process.
extern "C" void OnStopSignal(int) {
    // Runs inside a signal handler, where most library calls are forbidden: it asks for the stop
    // and leaves the real work to the frame loop. A second signal restarts the two seconds,
    // because alarm replaces the one still pending.
    hex::App::RequestStop();
    alarm(2);
}

void InstallStopSignals() {
    // The braces zero the whole structure, so sa_flags is 0 and a blocking system call may return
    // early with EINTR when a signal arrives.
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    InstallStopSignals();  // before SDL starts, which then leaves our handlers in place
    // The battle flags first; the rest are the engine's.
    std::vector<std::string> rest(argv + 1, argv + argc);
    // The message decides whether the launch failed. An empty launch with no message is normal and
    // means an ordinary start, so the code further down tests launch before using it.
    std::string launchError;
    const std::optional<hex::BattleLaunch> launch = hex::BattleLaunch::Parse(rest, &launchError);
    if (!launchError.empty()) {
        std::cerr << "hexpanse: " << launchError << " (see --help)\n";
        return 2;
    }
    // kept holds pointers into the strings of rest, so rest must stay alive and unchanged while
    // argv is read. The program name goes in first because the option loop starts at 1. No null
    // pointer ends this array, unlike the one the system passes, so argc is the only bound.
    std::vector<char*> kept{argv[0]};
    for (std::string& r : rest) kept.push_back(r.data());
    argc = static_cast<int>(kept.size());
    argv = kept.data();

    hex::AppOptions options;
    fs::path dataDir, assets, configFile;
    bool gallery = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument and moves i on, so the loop does not read it again as an option:
        // for "--script a.txt" at i = 1 it returns argv[2] and leaves i at 2. The argument is
        // taken as it stands, even if it begins with a dash. With nothing left it ends the process
        // with code 2, which is possible here because neither the app nor the store is open yet.
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "hexpanse: " << a << " needs " << what << "\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            // Options are handled from left to right, so a bad option before --help is reported
            // instead of the help.
            std::cout << HELP << "\nBattles:\n" << hex::BattleLaunch::Help();
            return 0;
        } else if (a == "--version") {
            std::cout << "hexpanse " << hex::Device::AppVersion() << "\n";
            return 0;
        } else if (a == "--gallery") {
            gallery = true;
        } else if (a == "--headless") {
            options.Headless = true;
        } else if (a == "--script") {
            options.ScriptFile = value("a file");
        } else if (a == "--fixed-dt") {
            options.FixedDt = 1.0f / 60;
            // The step is optional, and the next argument counts as one unless it begins with a
            // dash: "--fixed-dt --paced" keeps 1/60, "--fixed-dt 0.02" gives 0.02.
            if (i + 1 < argc && argv[i + 1][0] != '-') {
                options.FixedDt = std::strtof(argv[++i], nullptr);
                // Written as a negated range so that NaN is refused too, since every comparison
                // with it is false. Text that is not a number reads as 0 and is refused by the
                // lower bound.
                if (!(options.FixedDt > 0 && options.FixedDt <= 1)) {
                    std::cerr << "hexpanse: --fixed-dt takes seconds between 0 and 1\n";
                    return 2;
                }
            }
        } else if (a == "--app-version") {
            hex::Device::SetAppVersion(value("a version text"));
        } else if (a == "--paced") {
            options.Paced = true;
        } else if (a == "--data-dir") {
            dataDir = value("a folder");
            // Further down an empty dataDir stands for the default folder, so an empty argument is
            // refused here. Otherwise a test run with an unset shell variable would write into the
            // player's own data.
            if (dataDir.empty()) {
                std::cerr << "hexpanse: --data-dir needs a folder\n";
                return 2;
            }
        } else if (a == "--assets") {
            assets = value("a folder");
        } else if (a == "--shots") {
            options.ShotDir = value("a folder");
        } else if (a == "--size") {
            const std::string s = value("WxH");
            int w = 0, h = 0;
            // Both numbers must be found and lie within 64 to 8192. The options are filled in only
            // after the check.
            if (std::sscanf(s.c_str(), "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192) {
                std::cerr << "hexpanse: --size takes WxH, e.g. 540x960\n";
                return 2;
            }
            options.Width = w;
            options.Height = h;
        } else if (a == "--safe-insets") {
            const std::string s = value("T,R,B,L");
            int t = 0, r = 0, b = 0, l = 0;
            char end = 0;
            // The fifth field catches anything after the last number: "96,0,48,0" converts four
            // items and passes, "96,0,48,0px" converts five and is refused.
            if (std::sscanf(s.c_str(), "%d,%d,%d,%d%c", &t, &r, &b, &l, &end) != 4 || t < 0 || r < 0 || b < 0 || l < 0 ||
                t > 4096 || r > 4096 || b > 4096 || l > 4096) {
                std::cerr << "hexpanse: --safe-insets takes four pixel counts T,R,B,L, e.g. 96,0,48,0\n";
                return 2;
            }
            options.SafeInsets = {static_cast<float>(t), static_cast<float>(r), static_cast<float>(b), static_cast<float>(l)};
        } else if (a == "--config") {
            configFile = value("a file");
        } else if (a == "--no-rest") {
            options.Rest = false;
        } else if (a == "--seconds") {
            options.MaxSeconds = std::strtod(value("seconds").c_str(), nullptr);
        } else {
            std::cerr << "hexpanse: unknown option " << a << " (see --help)\n";
            return 2;
        }
    }
    // Applied after the loop, so it holds wherever --headless stood on the command line.
    if (options.Headless) options.Audio = false;
    // A new player's options start in the device's language.
    hex::GameData::Instance().UseDeviceLanguage(hex::Device::Language());
    hex::TestRun::ShotDir = options.ShotDir;
    // A fixed-step run's turn clock counts its steps, so a time-out comes after as many frames
    // however fast the copy runs.
    if (options.FixedDt > 0)
        hex::BattlePage::WallTicks = [] { return static_cast<std::int64_t>(hex::Time::RealTime() * 1e7); };
    // Reproducible runs draw every loading step whatever the machine's speed; on the real clock
    // the cover loads as much as fits in a frame.
    if (options.FixedDt > 0) hex::CoverPage::SetLoadingPace(hex::GameLoading::Pace::StepByStep);

    // The deployment's configuration: a bad value is a warning and its default.
    const hex::GameConfig config = hex::GameConfig::Load(configFile.empty() ? hex::GameConfig::DefaultFile() : configFile);
    // The configuration, the adverts and the loading pace are all set before the app is
    // initialised and the first scene is loaded.
    hex::GameConfig::Install(config);
    hex::RewardedVideoHelper::Instance().Configure(config.Adverts);

    // From here on dataDir is never the unset value; the store, the analytics file and the global
    // script all use the same folder.
    if (dataDir.empty()) dataDir = hex::KeyValueStore::DefaultFolder();
    // Declared outside the block because Storage receives a plain pointer to it: main keeps the
    // ownership, and the store has to live until the pointer is taken out at the end.
    std::unique_ptr<hex::IKeyValueStore> store;
    {
        std::string error;
        auto kv = hex::KeyValueStore::Open(dataDir, &error);
        // Read before the move below, which leaves kv empty. When opening set a file aside, the
        // cover page is given its name.
        if (kv && kv->SetAside()) hex::CoverPage::SetStoreNotice(kv->SetAside()->filename().string());
        // A store that does not open does not stop the game: the reason is logged, nothing is
        // installed, and the run goes on.
        if (kv) store = std::move(kv);
        else hex::Log::Error("Settings are kept in memory only: " + error);
    }
    if (store) hex::Storage::Install(store.get());
    // Analytics events as JSON lines in the data folder, as the CLI writes them.
    hex::AnalyticsFile analytics(dataDir);
    // This is the address of a local of main, so the exits after the app's set-up install null
    // before the object is destroyed.
    hex::Analytics::Install(&analytics);

    std::optional<hex::Script> script;
    if (!options.ScriptFile.empty()) {
        std::string error;
        script = hex::Script::Load(options.ScriptFile, &error);
        // Loaded before the app is initialised, so a script with a mistake ends the run with code
        // 2 before there is a window to close.
        if (!script) {
            std::cerr << "hexpanse: script " << options.ScriptFile << ": " << error << "\n";
            return 2;
        }
    }

    hex::App& app = hex::App::Instance();
    // Failed set-up gives exit code 1; code 2 is kept for arguments that cannot be used.
    if (!app.Init(options)) {
        hex::Analytics::Install(nullptr);
        return 1;
    }
    // Has to be in place before the first scene is opened below; the log line after it prints the
    // folder that was chosen.
    hex::GameSetting::AssetsRoot = FindAssets(assets);
    hex::Log::Info("Hexpanse " + hex::Device::AppVersion() + " on " + hex::Device::Model() + ", language " +
                   hex::Device::Language() + ", assets " + hex::GameSetting::AssetsRoot.string());
    // The device id is the backend login's credential: it never reaches the log.
    hex::Log::Info("Device " + hex::Device::Name());

    hex::InstallGlobalScript(app, dataDir);
    // What the room client received reaches the session once a frame, on the main thread.
    app.Global().Add<hex::RoomClientDispatch>();
    // A lost battle link is retried behind a banner; the home page offers a stored battle.
    app.Global().Add<hex::RejoinFlow>();

    // Scenes are registered under a name and built when that name is loaded, so the registrations
    // come before OpenBattle and LoadScene.
    hex::App::RegisterScene("Gallery", hex::BuildGallery);
    hex::RegisterCoverScene();
    hex::RegisterHomeScene();
    hex::RegisterBattleScene();
    hex::RegisterLobbyScene();
    hex::RegisterEditorScene();
    hex::RegisterChallengeScene();
    // Applied before any scene opens, and for a launch of kind None too, so a seed also holds for
    // a run that starts at the cover.
    if (launch) hex::ApplySeed(*launch);
    // Having a launch is not enough: its kind may be None, and then the run starts at the cover or
    // the gallery.
    const bool battle = launch && launch->What != hex::BattleLaunch::Kind::None;
    if (battle) {
        std::string error;
        if (!hex::OpenBattle(*launch, &error)) {
            std::cerr << "hexpanse: " << error << "\n";
            // The app is already running at this point, so it is shut down before leaving, unlike
            // on the earlier error exits.
            app.Shutdown();
            hex::Analytics::Install(nullptr);
            return 2;
        }
    } else {
        // Reached only without a battle, so --gallery has no effect next to a battle flag.
        app.LoadScene(gallery ? "Gallery" : "Cover");
    }
    // Attached once the first scene has been asked for and before the frame loop starts.
    if (script) script->Attach(app, options.ShotDir);
    int rc = app.Run();
    if (launch) {
        std::string error;
        // Runs after the frame loop and before the shutdown, while the app still exists.
        if (!hex::FinishBattleRun(*launch, &error)) {
            std::cerr << "hexpanse: " << error << "\n";
            // The loop's own failure code wins: 0 becomes 1, while a 3 would stay 3.
            rc = rc == 0 ? 1 : rc;
        }
    }
    // The order matters: the app goes down while analytics and storage are still installed, then
    // both pointers are cleared, and only then do the locals they point to go out of scope.
    app.Shutdown();
    hex::Analytics::Install(nullptr);
    hex::Storage::Install(nullptr);
    return rc;
}
