#pragma once
#include <cstdint>
#include <functional>

#include "battle/BattleCore.h"
#include "battle/Electric.h"
#include "battle/Hub.h"
#include "battle/NotificationCenter.h"
#include "records/Recorder.h"

namespace hex {

class IKeyValueStore;
class Session;

// One battle: its rules engine (with the map and battle dice), supply network, instruction hub,
// record and the bus it posts to. Everything inside reaches the rest through this object, so
// several battles can run side by side, each on its own thread. The store (records) and the
// session (profile) are lent by the owner and must outlive the battle; the content tables are
// read-only and shared.
class Battle {
public:
    Battle(IKeyValueStore& store, Session& session);
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

    // The game's current battle, for scene code: the game's own one (on the process-wide store
    // and session) unless another was made current.
    static Battle& Current();
    // nullptr returns to the game's own battle. The caller keeps ownership; scenes built while
    // a battle is current belong to it.
    static void MakeCurrent(Battle* battle);
    // The session the game's own battle is built on (the game's, set as the program starts);
    // until then a session of its own. Takes effect only before the game's battle is first used.
    static void UseGameSession(Session& session);

    NotificationCenter& Bus() { return _bus; }
    BattleCore& Core() { return _core; }
    const BattleCore& Core() const { return _core; }
    Electric& Supply() { return _electric; }
    Hub& TheHub() { return _hub; }
    Recorder& TheRecorder() { return _recorder; }
    IKeyValueStore& Store() { return *_store; }
    Session& TheSession() { return *_session; }

    // Seeds of the battles set up on this object come from the clock; a headless run or a test
    // installs a source of its own to make them repeatable. An empty function returns to the clock.
    void SetSeedSource(std::function<std::int32_t()> source) { _seedSource = std::move(source); }
    std::int32_t NewSeed();

    // Back to a battle never set up: no subscribers, no record, no queues (tests).
    void Reset();

private:
    IKeyValueStore* _store;
    Session* _session;
    NotificationCenter _bus;  // first built, last gone: the others post to it
    Electric _electric;
    Recorder _recorder;
    BattleCore _core;
    Hub _hub;
    std::function<std::int32_t()> _seedSource;
};

}  // namespace hex
