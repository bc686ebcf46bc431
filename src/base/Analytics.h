#pragma once
#include <string>
#include <utility>
#include <vector>

namespace hex {

// Where analytics events go: a name and integer fields in order. The programs install a sink
// (hexstore writes JSON lines to a file); until then events are dropped.
class IAnalyticsSink {
public:
    using Fields = std::vector<std::pair<std::string, int>>;
    virtual ~IAnalyticsSink() = default;
    virtual void Send(const std::string& event, const Fields& fields) = 0;
};

class Analytics {
public:
    static constexpr const char* GAME_OVER = "game_over";  // the service's standard event
    static IAnalyticsSink* Sink();
    // The caller keeps ownership; nullptr drops events again.
    static void Install(IAnalyticsSink* sink);
    static void Send(const std::string& event, const IAnalyticsSink::Fields& fields);
};

}  // namespace hex
