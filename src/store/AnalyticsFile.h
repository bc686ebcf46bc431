#pragma once
#include <cstdint>
#include <filesystem>

#include "base/Analytics.h"

namespace hex {

// Analytics events as JSON lines appended to a file in the data folder. When a line would take
// the file past the limit, the file moves to "<name>.1" (replacing an older one) and a new one starts.
class AnalyticsFile final : public IAnalyticsSink {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";
    static constexpr std::uintmax_t ROTATE_BYTES = 1024 * 1024;

    explicit AnalyticsFile(std::filesystem::path folder, std::uintmax_t rotateBytes = ROTATE_BYTES);

    // One line: {"event":NAME,"time":"YYYY-MM-DDTHH:MM:SSZ", the fields in order}. A file that
    // cannot be written is logged once per failure and the event dropped.
    void Send(const std::string& event, const Fields& fields) override;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path RotatedPath() const;

private:
    std::filesystem::path _path;
    std::uintmax_t _rotateBytes;
};

}  // namespace hex
