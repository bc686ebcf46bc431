#pragma once
// Driving headless battles for the commands: the play loop of sim and ladder with its trace,
// records given on the command line and the data folder.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Cli.h"
#include "records/Record.h"

namespace hex {
class Battle;
class BattleCore;
}

namespace hex::cli {

// Plays until the battle is finished or `maxRounds` is passed: computer players tick, every
// person's seat plays at random (BattleDrive::RandomMove) through the hub. With `trace`, each
// moment a person is about to act adds [record length, state hash]. Returns false when the step
// limit was hit.
bool PlayOut(Battle& battle, int humanSeed, int maxRounds, nlohmann::ordered_json* trace);

// Refuses a round cap below 1 (nothing would be played) and a negative human seed (its draws
// would index before the start of a list).
void CheckPlayLimits(int maxRounds, int humanSeed);

// "--record B64|@FILE": the whole-record Base64 text, or a file holding it.
Record ReadRecordArg(const std::string& value);

// "--data-dir DIR": opens the SQLite store there for this run (the memory store otherwise) and
// appends analytics events to DIR/analytics.jsonl.
// Returns whether a folder was given.
bool OpenDataDir(Args& args);

// A state digest's 16-digit hash text, and that of the battle's state.
std::string HashText(std::uint64_t digest);
std::string HashText(const BattleCore& core);

// The current record as stored in the recent games: Base64 of the whole-record bytes.
std::string CurrentRecordText(Battle& battle);

}  // namespace hex::cli
