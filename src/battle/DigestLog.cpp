#include "battle/DigestLog.h"

#include <cinttypes>
#include <cstdio>

#include "battle/BattleCore.h"
#include "battle/NotificationCenter.h"
#include "battle/NotificationName.h"

namespace hex {

DigestLog::DigestLog(BattleCore& core, NotificationCenter& bus, Sink sink)
    : _core(core), _bus(bus), _sink(std::move(sink)), _round(core.Round()) {
    _bus.AddSubscriber(this);
}

DigestLog::~DigestLog() { _bus.RemoveSubscriber(this); }

std::string DigestLog::DigestText(std::uint64_t digest) {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, digest);
    return text;
}

std::string DigestLog::Line(const char* kind, int round, std::uint64_t digest) {
    return std::string(kind) + " " + std::to_string(round) + " " + DigestText(digest);
}

std::vector<std::string> DigestLog::AttentionList() {
    return {NotificationName::NotifyBattleStart, NotificationName::NotifyOperatorSet, NotificationName::NotifyBattleEnd};
}

void DigestLog::Notify(const Notification& n) {
    if (n.name == NotificationName::NotifyBattleStart) {
        // A new battle on the same core (the next game of a run).
        _round = _core.Round();
        _ended = false;
        return;
    }
    if (n.name == NotificationName::NotifyBattleEnd) {
        if (!_ended && _sink) _sink(Line("end", _core.Round(), _core.StateDigest()));
        _ended = true;
        return;
    }
    // Posted inside the turn change, before the director acts on the new round: every copy
    // takes the digest at the same moment.
    const int round = _core.Round();
    if (round > _round) {
        if (_sink && !_ended)
            for (int r = _round; r < round; ++r) _sink(Line("round", r, _core.StateDigest()));
        _round = round;
    }
}

}  // namespace hex
