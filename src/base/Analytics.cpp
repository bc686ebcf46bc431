/*
 * Holds one process-wide sink pointer, created on first use, and forwards events to it; with none
 * installed, Send does nothing.
 */
#include "base/Analytics.h"

namespace hex {
namespace {

IAnalyticsSink*& CurrentSink() {
    static IAnalyticsSink* sink = nullptr;
    return sink;
}

}  // namespace

IAnalyticsSink* Analytics::Sink() { return CurrentSink(); }
void Analytics::Install(IAnalyticsSink* sink) { CurrentSink() = sink; }
void Analytics::Send(const std::string& event, const IAnalyticsSink::Fields& fields) {
    if (IAnalyticsSink* sink = CurrentSink()) sink->Send(event, fields);
}

}  // namespace hex
