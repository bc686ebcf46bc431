// The content table file: any bytes must load what they can and report the rest.
#include <cstdint>
#include <string>
#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "content/LocalText.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "content/TableSource.h"

// Parse keeps its result inside TableDataManager, so the sheet lookups below must come after it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The initializer runs on the first input only; from then on log messages are dropped for the
    // rest of the process.
    static const bool quiet = [] {
        hex::Log::SetSink([](hex::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const hex::Bytes bytes(data, data + size);
    hex::TableDataManager::Parse(bytes);
    for (const char* sheet : {hex::TableDataSheet::LadderMap, hex::TableDataSheet::Achievement}) {
        if (const auto* table = hex::TableDataManager::GetRawDataTable(sheet)) {
            for (const auto& [entry, row] : *table) {
                if (const auto* map = dynamic_cast<const hex::LadderMapTableData*>(row.get())) (void)map->Name();
            }
        }
    }
    (void)hex::LocalText::SETTINGS();
    std::string error;
    // Second route over the same bytes: a dump that succeeds is compiled again sheet by sheet.
    // Going through text makes CompileSheet work on parsed JSON, not on the dump's own objects.
    if (const auto dump = hex::TableSource::Decompile(bytes, &error)) {
        hex::ByteWriter out;
        for (const auto& sheet : (*dump)["sheets"]) hex::TableSource::CompileSheet(nlohmann::json::parse(sheet.dump()), out, &error);
    }
    return 0;
}
