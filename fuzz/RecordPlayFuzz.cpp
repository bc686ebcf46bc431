// A record from the store or a file is replayed and continued: the whole-record bytes go
// through the reader of the stored text, then the replay plays 30 rounds and the continue
// catches up. Whatever the reader accepts must replay and continue without a fault.
#include <cstdint>

#include "FuzzPlay.h"
#include "base/Base64.h"
#include "base/Bytes.h"

using namespace hex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Prepare();
    fuzz::Fresh();
    const std::optional<Record> record = Recorder::DecodeRecord(Base64::Encode(Bytes(data, data + size)));
    if (!record) return 0;
    if (static_cast<long long>(record->TheMapInfo.MapCol) * record->TheMapInfo.MapRow > fuzz::MAX_FUZZ_TILES) return 0;
    BattleCore& core = BattleCore::Instance();
    if (core.InitReplay(*record)) {
        fuzz::Play(30);
        core.StateDigest();
    }
    fuzz::Fresh();
    if (core.InitContinue(*record)) {
        fuzz::Play(30);
        core.StateDigest();
        Recorder::Instance().ArchiveCurrent();
    }
    return 0;
}
