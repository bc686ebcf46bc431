#pragma once
// Driving headless battles: the stand-in person, the play loops of sim, ladder and replay,
// records given on the command line and the data folder.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Cli.h"
#include "battle/Instr.h"
#include "battle/RandomX.h"
#include "records/Record.h"

namespace hex {
class Battle;
class BattleCore;
}

namespace hex::cli {

// A person who plays at random from its own dice: one instruction per call.
Instr HumanMove(BattleCore& core, RandomX& dice);

// Plays until the battle is finished or `maxRounds` is passed: computer players tick, every
// person's seat plays HumanMove through the hub. With `trace`, each moment a person is about to
// act adds [record length, state hash]. Returns false when the step limit was hit.
bool PlayOut(Battle& battle, int humanSeed, int maxRounds, nlohmann::ordered_json* trace);

// Feeds a replay: recorded instructions while a person is in turn, computer players otherwise,
// until the battle is finished, the record ends in a person's turn, or `maxRounds` is passed.
bool PlayRecord(Battle& battle, int maxRounds);

// "--record B64|@FILE": the whole-record Base64 text, or a file holding it.
Record ReadRecordArg(const std::string& value);

// "--data-dir DIR": opens the SQLite store there for this run (the memory store otherwise) and
// appends analytics events to DIR/analytics.jsonl.
// Returns whether a folder was given.
bool OpenDataDir(Args& args);

// The state's 16-digit hash text.
std::string HashText(const BattleCore& core);

// The current record as stored in the recent games: Base64 of the whole-record bytes.
std::string CurrentRecordText(Battle& battle);

}  // namespace hex::cli
