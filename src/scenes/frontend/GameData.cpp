#include "scenes/frontend/GameData.h"

#include "battle/Battle.h"

namespace hex {

GameData& GameData::Instance() {
    static GameData instance;
    return instance;
}

void GameData::UseDeviceLanguage(const std::string& locale) {
    Options::SetDeviceLanguage(locale);
    TheOptions = Options{};
}

namespace {

// Set before main runs, so the game's battle is on this session from its first use.
const bool kGameSession = (Battle::UseGameSession(GameData::Instance()), true);

}  // namespace

}  // namespace hex
