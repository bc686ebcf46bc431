#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "battle/BattleTypes.h"
#include "battle/MapInfo.h"
#include "battle/Player.h"

namespace hex {

class Battle;
class GateMapTableData;
class LadderMapTableData;
class MapSizeTableData;
class GameGradeTableData;

namespace GameHelper {

// Each sets up `battle` with its record and asks its bus for the battle scene.
// A campaign gate: `info` is its parsed map, or none to parse the gate's data here.
// False (logged) when the gate's map cannot be read or the battle cannot be set up.
bool EnterGateBattle(Battle& battle, const GateMapTableData& gate, const MapInfo* info = nullptr);
// The participants of a gate: the map's own players (empty names filled in), or the person on
// seat 1 and `gateAutomator` on the others, each with the next base style.
std::vector<Player> GateParticipants(int gateAutomator, const MapInfo& info, const std::string& personName);
// A ladder game on a map generated from a new seed.
bool EnterLadderBattle(Battle& battle, const LadderMapTableData& map, const MapSizeTableData& size, const GameGradeTableData& grade,
                       int useStyle);
// A test of the map in an editor slot with the participants configured in the editor.
bool EnterEditorBattle(Battle& battle, MapInfo info, int slot, const std::vector<Player>& players);

void AnalyticsGameStart(BattleMode mode, int style, int map, int size, int player, int grade);
void AnalyticsGameOver(BattleMode mode, int result, int map, int size, int player, int grade);

// The map size reported to analytics: sqrt(cols x rows), halves to even.
int AnalyticsMapSize(int mapCol, int mapRow);
// The tile styles owned from the start, in table order.
std::vector<int> BaseStyles();

}  // namespace GameHelper
}  // namespace hex
