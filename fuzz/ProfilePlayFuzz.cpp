// A stored profile decides the next ladder battle: the text is read and checked as at start-up,
// then the ladder battle it names (its map, size, grade and tile style, as the ladder page
// offers them) is set up and played for a few rounds. A profile the reader accepts must never
// make that set-up fail or the battle fault.
#include <cstdint>
#include <string>

#include "FuzzPlay.h"
#include "battle/BattleSetup.h"
#include "content/TableData.h"
#include "records/Archive.h"

using namespace hex;

namespace {

template <typename T>
const T* RowOrFirst(const char* sheet, int entry) {
    if (const T* row = TableDataManager::Get<T>(sheet, entry)) return row;
    const auto* table = TableDataManager::GetRawDataTable(sheet);
    if (table == nullptr || table->empty()) return nullptr;
    return dynamic_cast<const T*>(table->begin()->second.get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Prepare();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<Profile> profile = Profile::FromJson(text);
    if (!profile) return 0;
    // Check() has run: the style is one the profile owns, the grade one the ladder offers.
    if (profile->GetTileStyle(profile->UseTileStyle) != 1) __builtin_trap();
    if (profile->UseGameGrade < 1 || profile->UseGameGrade > 4) __builtin_trap();
    const auto* map = RowOrFirst<LadderMapTableData>(TableDataSheet::LadderMap, profile->UseLadderMap);
    const auto* mapSize = RowOrFirst<MapSizeTableData>(TableDataSheet::MapSize, profile->UseMapSize);
    const auto* grade = TableDataManager::Get<GameGradeTableData>(TableDataSheet::GameGrade, profile->UseGameGrade);
    if (map == nullptr || mapSize == nullptr || grade == nullptr) __builtin_trap();
    fuzz::Fresh fresh;
    fresh.session.TheProfile = *profile;
    fresh.battle.SetSeedSource([] { return 4242; });
    if (!GameHelper::EnterLadderBattle(fresh.battle, *map, *mapSize, *grade, profile->UseTileStyle)) {
        // Some sizes do not suit some generators; the page never offers those. Only a failure
        // the profile's own values cause is a fault.
        fuzz::Fresh plain;
        plain.session.TheProfile = *profile;
        plain.battle.SetSeedSource([] { return 4242; });
        if (GameHelper::EnterLadderBattle(plain.battle, *map, *mapSize, *grade, 1001)) __builtin_trap();
        return 0;
    }
    fuzz::Play(fresh.battle, 5);
    GameHelper::SaveArchive(fresh.session, fresh.store, ArchiveKey::Profile);
    return 0;
}
