/*
 * Maps generator numbers to the objects that build a map and to those that act on it during the
 * battle. The creators keep a reference to the core, as does Director_1005, so the core must
 * outlive them.
 */
#include "battle/Factory.h"
#include "battle/generation/CreatorHelper.h"
#include "battle/generation/Creator_1001.h"
#include "battle/generation/Creator_1002.h"
#include "battle/generation/Creator_1003.h"
#include "battle/generation/Creator_1004.h"
#include "battle/generation/Creator_1005.h"
#include "battle/generation/Director_1005.h"

namespace hex {

// Map generators by number. The battle reaches them only through Factory.
std::unique_ptr<ICreator> Factory::CreateCreator(BattleCore& core, int entry) {
    switch (entry) {
        case 1001: return std::make_unique<Creator_1001>(core);
        case 1002: return std::make_unique<Creator_1002>(core);
        case 1003: return std::make_unique<Creator_1003>(core);
        case 1004: return std::make_unique<Creator_1004>(core);
        case 1005: return std::make_unique<Creator_1005>(core);
        // An unknown number gives null, which the caller has to check for.
        default: return nullptr;
    }
}

std::unique_ptr<IDirector> Factory::CreateDirector(BattleCore& core, int entry) {
    switch (entry) {
        case 1005: return std::make_unique<Director_1005>(core);
        // Numbers without a director of their own get the base one, so the result is never null.
        default: return std::make_unique<Director>();
    }
}

bool Factory::CanGenerate(const MapInfo& info, int participants, std::string* error) {
    return CreatorHelper::CanBuild(info, participants, error);
}

}  // namespace hex
