/*
 * Prints the starting state of a battle described by a JSON file, without playing a turn. The
 * constant at the end gives the command's name, help text and RunGen to the registry. RunGen reads
 * the setup, creates the session, initialises the battle and reads the state back through that
 * session. InitBattle is handed only the setup, so the session is created ahead of it and kept
 * until the state is printed.
 */
#include <iostream>

#include "BattleSetup.h"
#include "Cli.h"

namespace hex::cli {
namespace {

int RunGen(Args& args) {
    const auto path = args.Option("--setup");
    args.Finish();
    // An option that was not given is an empty optional, so this check has to come before *path.
    if (!path) throw UsageError("--setup FILE is required");
    const BattleSetup setup = ReadSetup(*path);
    BattleSession session;
    InitBattle(setup);
    std::cout << StateJson(session.Result()).dump() << "\n";
    return 0;
}

const RegisterCommand kGen(
    "gen",
    "  gen --setup FILE\n"
    "      Sets up a battle and prints its state. FILE is JSON: {\"mode\": 1, \"map\": {MapInfo fields by\n"
    "      name, e.g. \"MapCol\", \"MapRow\", \"Cylinder\", \"MapData\": [word per tile]}, \"players\":\n"
    "      [{\"Seat\":1,\"Ally\":1,\"Name\":\"P1\",\"Automator\":0,\"Style\":1001}, ...], \"mySeat\": 1}.\n"
    "      Missing fields keep their defaults; mode is the battle mode (0 campaign, 1 ladder, 2 online,\n"
    "      3 editor test, 4 replay). A map word is type | seat << 8 | power << 16 (seat 128: free).\n"
    "      Without a content table file, grades 1-4 are built in (score bonus 100, no coin bonus).\n"
    "      State: {\"round\",\"step\" (0 expand, 1 grow, 2 finished),\"operator\",\"mySeat\",\"result\" (1 won,\n"
    "      -1 lost, 0 going on),\"players\": participants in turn order {Seat,Ally,Point,Power,Score,\n"
    "      TileScore,Kill,Defeated},\"tiles\": [[Type,Seat,Power,Voltage,Attack,Defend], ...] in index order,\n"
    "      \"hash\": 16 hex digits of the battle state's digest}.",
    RunGen);

}  // namespace
}  // namespace hex::cli
