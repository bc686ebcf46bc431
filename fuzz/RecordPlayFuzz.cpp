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
    const std::optional<Record> record = Recorder::DecodeRecord(Base64::Encode(Bytes(data, data + size)));
    if (!record) return 0;
    if (static_cast<long long>(record->TheMapInfo.MapCol) * record->TheMapInfo.MapRow > fuzz::MAX_FUZZ_TILES) return 0;
    {
        fuzz::Fresh replay;
        if (replay.battle.Core().InitReplay(*record)) {
            fuzz::Play(replay.battle, 30);
            replay.battle.Core().StateDigest();
        }
    }
    fuzz::Fresh resume;
    if (resume.battle.Core().InitContinue(*record)) {
        fuzz::Play(resume.battle, 30);
        resume.battle.Core().StateDigest();
        resume.battle.TheRecorder().ArchiveCurrent();
    }
    return 0;
}
