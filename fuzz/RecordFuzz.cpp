// Damaged record bytes and texts: the readers refuse them without crashing, and whatever they
// accept writes back to bytes that read the same again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "records/Recorder.h"

using namespace hex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes bytes(data, data + size);
    Record whole;
    if (Recorder::DeserializeRecord(bytes, whole)) {
        Record again;
        if (!Recorder::DeserializeRecord(Recorder::SerializeRecord(whole), again)) __builtin_trap();
        if (again.Instrs != whole.Instrs || again.Players.size() != whole.Players.size()) __builtin_trap();
    }
    Record head;
    Recorder::DeserializeRecordHead(bytes, head);
    Record body;
    Recorder::DeserializeRecordBody(bytes, body);
    Recorder::DecodeRecord(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
