// "online": a seat of an online room without a screen. Joins a room by name, takes the slot the
// master gives it, builds the battle when the master starts it and plays its seat with the
// stand-in hand (or lets its turns time out), in lockstep with the other copies.
#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>

#include <unistd.h>

#include "BattleDrive.h"
#include "BattleSetup.h"
#include "Cli.h"
#include "CliInput.h"
#include "CliTables.h"
#include "base/Log.h"
#include "battle/BattleCore.h"
#include "battle/DigestLog.h"
#include "battle/Hub.h"
#include "battle/NotificationCenter.h"
#include "battle/NotificationName.h"
#include "battle/RandomX.h"
#include "battle/TestHand.h"
#include "online/net/GlobalNetwork.h"
#include "online/net/Protocol.h"
#include "online/net/RoomClient.h"
#include "online/net/RoomRules.h"
#include "records/Archive.h"
#include "records/Recorder.h"

namespace hex::cli {
namespace {

namespace N = NotificationName;
using Clock = std::chrono::steady_clock;

// What the session posts, kept for the loop.
struct Watch final : INotificationSubscriber {
    // These flags only go from false to true. The loops in RunOnline poll them, so an event that
    // arrives between two polls is still seen. Notify runs while messages are dispatched, and
    // leaves the decisions to the loop.
    bool connected = false, inRoom = false, start = false, lost = false;
    std::string refused;
    std::vector<std::string> AttentionList() override {
        return {N::NotifyConnected, N::NotifyDisconnected, N::NotifyJoinedRoom, N::NotifyJoinRandomFailed,
                N::ProtocolBattleInit};
    }
    void Notify(const Notification& n) override {
        if (n.name == N::NotifyConnected) {
            connected = true;
            // Back on the service's master server after being in a room: the room is gone.
            if (inRoom) lost = true;
        } else if (n.name == N::NotifyDisconnected) {
            lost = true;
            // The cause is optional: without a string payload refused keeps what it held, and the
            // messages then leave the reason out.
            if (const auto* cause = n.Data<std::string>()) refused = *cause;
        } else if (n.name == N::NotifyJoinedRoom) {
            inRoom = true;
        } else if (n.name == N::NotifyJoinRandomFailed) {
            if (const auto* text = n.Data<std::string>()) refused = *text;
            // The wait for the room ends on a non-empty refused, so a refusal without text needs a
            // filler. Otherwise the loop would go on until the deadline.
            if (refused.empty()) refused = "refused";
        } else if (n.name == N::ProtocolBattleInit) {
            start = true;
        }
    }
};

// A person's turn without a hand ends as the battle page ends it when the clock runs out.
void TimeOut(BattleCore& core, Hub& hub) {
    // One call ends only the current step. The loop in RunOnline restarts its turn clock only when
    // the operator changes, so after an expired Expand step the Growup step of the same person
    // ends on a following pass, without a second full wait.
    if (core.Step() == BattleStep::Expand) hub.ExpandEnd();
    else if (core.Step() == BattleStep::Growup) hub.GrowupEnd();
}

// Builds an identity from the process id and a draw from 1000 to 9999 (the upper bound is
// excluded), so that several copies on one machine differ. Process 4242 with the draw 1375 gives
// "cli-4242-1375".
std::string DefaultIdentity() {
    RandomX dice;
    return "cli-" + std::to_string(getpid()) + "-" + std::to_string(dice.Range(1000, 10000));
}

// Runs in stages: connect, join, check the room, wait for the start, build the battle, play it,
// archive and leave. Bad arguments throw a UsageError; once the connection is attempted, failures
// go through fail and return 1. The local objects are destroyed in reverse order, and several of
// them point to earlier ones, so their order of declaration must be kept.
int RunOnline(Args& args) {
    const auto url = args.Option("--url");
    const std::string region = args.Option("--region").value_or("");
    const std::optional<std::string> room = args.Option("--room");
    const std::string name = args.Option("--name").value_or("cli");
    const std::string identity = args.Option("--id").value_or(DefaultIdentity());
    const std::string version = args.Option("--app-version").value_or(HEXPANSE_VERSION);
    const std::optional<std::string> digestFile = args.Option("--digest-log");
    const bool idle = args.Flag("--idle");
    const int timeout = args.IntOption("--timeout", 600);
    const int turnSeconds = args.IntOption("--turn-seconds", 0);
    const bool stored = OpenDataDir(args);
    LoadTables(args);
    args.Finish();
    if (!room || room->empty()) throw UsageError("--room NAME is required");
    if (timeout < 1) throw UsageError("--timeout must be at least 1");
    if (turnSeconds < 0) throw UsageError("--turn-seconds must not be negative");
    // The address is tested after the environment has been applied, so leaving out --url is an
    // error only when the environment supplies none either.
    const net::RoomsAddress address = net::RoomsAddress::WithEnvironment({url.value_or(""), region});
    if (!address.Configured()) throw UsageError("--url ws://HOST:PORT/ is required (or HEXPANSE_ROOMS_URL)");

    BattleSession session;
    Battle& battle = session.TheBattle();
    BattleCore& core = battle.Core();
    Hub& hub = battle.TheHub();
    if (stored) {
        CollectLog([&] {
            GameHelper::LoadArchive(session.Person(), battle.Store(), ArchiveKey::Profile);
            GameHelper::LoadArchive(session.Person(), battle.Store(), ArchiveKey::Options);
        });
    }
    // Set after the profile was loaded, so --name, or its default, replaces the stored user name
    // for this run.
    session.Person().TheProfile.UserName = name;
    // What the session and the hub say goes to stderr: a dropped message or a rejected move is
    // what a run is looking for.
    const Log::Sink previous = Log::SetSink([](LogLevel level, std::string_view text) {
        const char* tag = level == LogLevel::Error ? "[error] " : level == LogLevel::Warning ? "[warning] " : "[info] ";
        std::cerr << tag << text << "\n";
    });
    // Puts the former sink back on each way out, exceptions included. It is declared before the
    // client and the network, so what they log while being destroyed still goes to stderr.
    struct RestoreSink {
        Log::Sink sink;
        ~RestoreSink() { Log::SetSink(sink); }
    } restore{previous};

    // Declared before net, which keeps a pointer to it and therefore has to be destroyed first.
    net::RoomClient client;
    GlobalNetwork::Services services;
    services.client = &client;
    services.bus = &battle.Bus();
    services.hub = &hub;
    services.device = DeviceIdentity{identity, "hexpanse-cli", name};
    services.appVersion = version;
    services.address = address;
    // Reads the name from the profile at the time of the call, not once at set-up.
    services.userName = [&session] { return session.Person().TheProfile.UserName; };
    GlobalNetwork net(std::move(services));
    Watch watch;
    battle.Bus().AddSubscriber(&watch);
    // Takes the watch off the bus before the watch itself is destroyed. Without it the bus, which
    // belongs to the longer-lived session, would keep a dangling pointer.
    struct Unsubscribe {
        NotificationCenter& bus;
        Watch& watch;
        ~Unsubscribe() { bus.RemoveSubscriber(&watch); }
    } unsubscribe{battle.Bus(), watch};

    // One deadline covers the whole run, so time spent waiting for the room or its start is taken
    // from the time left for the battle.
    const auto deadline = Clock::now() + std::chrono::seconds(timeout);
    // Leaves the room and dispatches once more before reporting. It returns the exit code so that
    // callers can write "return fail(...)".
    auto fail = [&](const std::string& why) -> int {
        net.LeaveRoom();
        client.Dispatch();
        std::cerr << "hexpanse-cli online: " << why << "\n";
        return 1;
    };
    // One step of a waiting loop. It sleeps only when nothing was dispatched, so waiting messages
    // are handled without delay and an idle wait does not keep a processor busy.
    auto pump = [&] {
        if (client.Dispatch() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };

    // Connect, then ask for the room by name.
    net.Connect();
    while (!watch.connected && !watch.lost && Clock::now() < deadline) pump();
    // The loop above also ends on a loss or at the deadline, so the flag has to be asked again
    // here.
    if (!watch.connected) return fail("no connection to " + address.url + (watch.refused.empty() ? "" : ": " + watch.refused));
    net.JoinRoom(*room);
    while (!watch.inRoom && watch.refused.empty() && !watch.lost && Clock::now() < deadline) pump();
    if (!watch.inRoom) return fail("cannot join room '" + *room + "'" + (watch.refused.empty() ? "" : ": " + watch.refused));

    // The room page's checks: the creator's version, then values this copy can play.
    const net::Properties* props = net.RoomProperties();
    const net::PropertyValue* v = props ? net::FindProperty(*props, RoomProperty::Version) : nullptr;
    // A property that is absent or not text counts as another version. Passing this test also
    // proves that props is not null, which the dereference below relies on.
    if (v == nullptr || v->type != net::PropertyValue::Type::Text || v->s != version)
        return fail("room '" + *room + "' is of another version");
    std::string why;
    std::optional<RoomRules::RoomValues> values = RoomRules::ReadRoomValues(*props, &why);
    // RoomMapInfo is called only to see whether the map can be made for this capacity. Clearing
    // values lets both kinds of failure share the exit below, with the reason in why.
    if (values && !RoomRules::RoomMapInfo(*values, net.RoomCapacity(), &why)) values.reset();
    if (!values) return fail("room '" + *room + "' cannot be played: " + why);
    Log::Info("online: in room '" + *room + "'");

    while (!watch.start && !watch.lost && Clock::now() < deadline) pump();
    // The start is looked at first: if both start and loss were seen, the battle is still built
    // and the playing loop reports the loss.
    if (!watch.start) {
        if (!watch.lost) return fail("the battle did not start in time");
        return fail("lost the room before the start" + (watch.refused.empty() ? std::string() : " (" + watch.refused + ")"));
    }
    std::shared_ptr<Multiplayer> mine = net.MyMultiplayer();
    // The seat must exist, carry this copy's token and be marked Human; otherwise this copy would
    // play moves for a seat that is not its own.
    if (mine == nullptr || mine->Token != net.Token() || mine->State != MultiplayerState::Human)
        return fail("this copy has no seat in the battle");
    const auto present = [&net](const std::string& token) { return net.MemberPresent(token); };
    const auto slots = net.Multiplayers();
    if (!RoomRules::BuildBattle(battle, *values, net.RoomCapacity(), slots, *mine, present, &why))
        return fail("the room's battle cannot be set up: " + why);
    net.SetBattleBuilt(true);
    // Installed after the build and before core.Start, so that instructions the hub sends once
    // play begins reach the other copies.
    hub.SetSender([&net](const Instr& instr) { net.SendInstr(instr); });
    Log::Info("online: seat " + std::to_string(mine->Seat) + " of " + std::to_string(slots.size()));

    std::unique_ptr<std::ofstream> digestOut;
    std::unique_ptr<DigestLog> digestLog;
    if (digestFile) {
        digestOut = std::make_unique<std::ofstream>(*digestFile, std::ios::trunc);
        if (!*digestOut) return fail("cannot write " + *digestFile);
        // Created before core.Start so that it is listening from the first round. It is declared
        // after digestOut, which its callback uses by reference, and is therefore destroyed before
        // it.
        digestLog = std::make_unique<DigestLog>(core, battle.Bus(), [&digestOut](const std::string& line) {
            *digestOut << line << "\n";
            // Flushed line by line, so a run that is broken off still leaves the digests written
            // so far.
            digestOut->flush();
        });
    }
    core.Start();

    // --turn-seconds can only shorten the room's turn time. With a room time of 30, the value 10
    // gives 10, while 45 and the default 0 give 30.
    const int turnLimit = turnSeconds > 0 && turnSeconds < values->roundTime ? turnSeconds : values->roundTime;
    const Player* turnOf = nullptr;
    Clock::time_point turnStart = Clock::now();
    while (core.Step() != BattleStep::Finish) {
        if (watch.lost) return fail("lost the room service in round " + std::to_string(core.Round()));
        if (Clock::now() >= deadline) return fail("the battle did not end in time (round " + std::to_string(core.Round()) + ")");
        // Messages are taken in before the hub is updated, so an instruction that arrives now can
        // be applied in the same pass. The count also decides below whether to sleep.
        const int arrived = client.Dispatch();
        hub.Update();
        const Player* op = core.Operator();
        // A new operator restarts the clock that --idle measures its turn against.
        if (op != turnOf) {
            turnOf = op;
            turnStart = Clock::now();
        }
        // The update above may have ended the battle or left nobody in turn, so this is tested
        // again before op is used.
        if (op == nullptr || core.Step() == BattleStep::Finish) continue;
        if (op->Automator != 0) {
            // Computer players are computed by this copy rather than awaited from the network, one
            // tick per pass, with dispatching in between.
            core.AI_Tick();
        } else if (core.IsMyTurn()) {
            if (!idle) TestHand::Play(core, hub);
            else if (Clock::now() - turnStart > std::chrono::seconds(turnLimit)) TimeOut(core, hub);
            else std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } else if (arrived == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));  // another person's move is on its way
        }
    }

    // What the result panel does: archive the record, then leave the room.
    nlohmann::ordered_json state = StateJson(core, session.Result());
    // The state is taken while the battle and the room are still in place, before the archive step
    // and before leaving.
    state["seat"] = core.MySeat();
    if (battle.TheRecorder().ArchiveCurrent()) state["archived"] = session.Person().TheProfile.RecordKeys.back();
    net.LeaveRoom();
    client.Dispatch();
    std::cout << state.dump() << "\n";
    return 0;
}

const RegisterCommand kOnline(
    "online",
    "  online --url ws://HOST:PORT/ --room NAME [--name N] [--id ID] [--region R] [--digest-log FILE]\n"
    "         [--idle] [--turn-seconds S] [--timeout SECS] [--app-version V] [--tables FILE] [--data-dir DIR]\n"
    "      Joins the room NAME of a room service, takes the slot its creator gives, and when the battle\n"
    "      starts plays the seat with the stand-in hand that draws no dice (--idle: the turns time out\n"
    "      after the room's turn time, or S seconds). --digest-log writes the game's --digest-log lines.\n"
    "      At the end the record is archived into the recent games (\"archived\": its key) and the\n"
    "      battle's state printed as JSON. --id is the device identity (the player token; a random one\n"
    "      by default). Exits 1 when the room cannot be joined or played, or the service is lost.",
    RunOnline);

}  // namespace
}  // namespace hex::cli
