// The map text form as pasted by a person: any text must give a map or a clean refusal, both
// from the plain reader and from the editor's paste check.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/Log.h"
#include "battle/MapInfo.h"
#include "battle/MapTextCheck.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"

namespace {

bool SameMap(const hex::MapInfo& a, const hex::MapInfo& b) { return a.ToText() == b.ToText(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        hex::Log::SetSink([](hex::LogLevel, std::string_view) {});
        // The content's style entries, so texts with participants can pass the check.
        for (int entry = 1001; entry <= 1024; ++entry) {
            hex::TileStyleTableData::Fields f;
            f.entry = entry;
            f.image = "TileStyle" + std::to_string(entry);
            f.base = entry <= 1012;
            hex::TableDataManager::AddRow(hex::TableDataSheet::TileStyle,
                                          std::make_shared<hex::TileStyleTableData>(hex::TileStyleTableData::Make(f)));
        }
        return true;
    }();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto info = hex::GameHelper::ParseMapData(text);
    if (info) {
        // What was read must write and read back the same.
        const std::string again = info->ToText();
        const auto back = hex::GameHelper::ParseMapData(again);
        if (!back || back->ToText() != again) std::abort();
    }
    std::string reason;
    const auto checked = hex::MapTextCheck::Read(text, reason);
    if (checked) {
        // Whatever the check lets through the plain reader reads too (the check also ignores
        // white space inside the text), and it survives a copy.
        std::string packed;
        for (char c : text)
            if (c != ' ' && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r') packed.push_back(c);
        if (!hex::GameHelper::ParseMapData(packed)) std::abort();
        const auto copy = hex::MapTextCheck::Read(checked->ToText(), reason);
        if (!copy || !SameMap(*copy, *checked)) std::abort();
    } else if (reason.empty()) {
        std::abort();  // a refusal always says why
    }
    return 0;
}
