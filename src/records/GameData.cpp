/*
 * Creates the process-wide session on first use and hands it out.
 */
#include "records/GameData.h"

namespace hex {

GameData& GameData::Instance() {
    static GameData instance;
    return instance;
}

}  // namespace hex
