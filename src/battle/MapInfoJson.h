#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "battle/MapInfo.h"

namespace hex::MapInfoJson {

// Every MapInfo field by its own name, plus "Players" (Seat, Ally, Name, Automator, Style).
nlohmann::ordered_json ToJson(const MapInfo& info);

// Fills `info` from such an object: fields left out keep their values; an unknown field or a
// value of the wrong type or range gives false and the reason in *error (info is then unchanged).
bool FromJson(const nlohmann::json& object, MapInfo& info, std::string* error);

// Reads a list of such player objects into `players` (replaced); false and the reason in *error
// (players then unchanged) when the list or one of its players is off.
bool PlayersFromJson(const nlohmann::json& list, std::vector<Player>& players, std::string* error);

}  // namespace hex::MapInfoJson
