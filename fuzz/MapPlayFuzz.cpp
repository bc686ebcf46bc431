// A pasted map is played: the map text (or, so mutations reach the fields, the bytes it wraps)
// is read as the editor reads it, set up as a battle of computer players and played for 30
// rounds. Every value the reader lets through must be one the rules can play.
#include <cstdint>
#include <string>

#include "FuzzPlay.h"
#include "base/Bytes.h"
#include "battle/MapInfo.h"

using namespace hex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Prepare();
    fuzz::Fresh fresh;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<MapInfo> info = GameHelper::ParseMapData(text);
    if (!info) {
        // The bytes of a text form: wrapped the way the editor writes them, then read back.
        MapInfo raw;
        const Bytes bytes(data, data + size);
        ByteReader reader(bytes);
        if (!raw.Read(reader)) return 0;
        if (!reader.AtEnd() && !raw.ReadPlayers(reader)) return 0;
        info = GameHelper::ParseMapData(raw.ToText());
        if (!info) return 0;
    }
    if (static_cast<long long>(info->MapCol) * info->MapRow > fuzz::MAX_FUZZ_TILES) return 0;
    // The map's own players, or one per seat; every seat plays as a computer player.
    std::vector<Player> players = info->Players;
    if (players.empty()) {
        for (int s = 1; s <= info->MaxPlayers; ++s) {
            Player p;
            p.Seat = static_cast<std::uint8_t>(s);
            p.Ally = 1u << (s - 1);
            p.Style = 1000 + s;
            players.push_back(p);
        }
    }
    static const int strengths[] = {1, 2, 3, 5};
    for (std::size_t i = 0; i < players.size(); ++i)
        if (players[i].Automator == 0) players[i].Automator = strengths[i % 4];
    BattleCore& core = fresh.battle.Core();
    if (!core.InitNew(BattleMode::Debugging, *info, players, players.front().Seat)) return 0;
    fuzz::Play(fresh.battle, 30);
    core.StateDigest();
    return 0;
}
