#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/Notification.h"

namespace hex {

class BattleCore;
class NotificationCenter;

// Lines that let copies of one battle be compared: "round R DIGEST" as round R gives way to
// the next, and "end R DIGEST" when the battle ends (DIGEST: the state digest in 16 hex
// digits). The game and the headless tool write the same lines, so their logs compare with diff.
class DigestLog final : public INotificationSubscriber {
public:
    using Sink = std::function<void(const std::string& line)>;

    // Listens on `bus` (the bus `core` posts to) until destroyed.
    DigestLog(BattleCore& core, NotificationCenter& bus, Sink sink);
    ~DigestLog() override;
    DigestLog(const DigestLog&) = delete;
    DigestLog& operator=(const DigestLog&) = delete;

    static std::string DigestText(std::uint64_t digest);
    static std::string Line(const char* kind, int round, std::uint64_t digest);

    std::vector<std::string> AttentionList() override;
    void Notify(const Notification& n) override;

private:
    BattleCore& _core;
    NotificationCenter& _bus;
    Sink _sink;
    int _round = 0;
    bool _ended = false;
};

}  // namespace hex
