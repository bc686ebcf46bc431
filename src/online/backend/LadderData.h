#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace hex {

// One line of a leaderboard.
struct LeaderboardEntry {
    std::string DisplayName;
    std::string BackendId;
    int Position = -1;  // 0-based rank; -1 when not given
    int StatValue = 0;
    bool Verified = false;  // a replayed record backs the value
};

// The ladder's leaderboard names and the last answers of the backend.
class LadderData {
public:
    static inline const std::string LEADERBOARD_1000 = "LADDER1000";
    static inline const std::string LEADERBOARD_1001 = "LADDER1001";
    static inline const std::string LEADERBOARD_1002 = "LADDER1002";
    static inline const std::string LEADERBOARD_1003 = "LADDER1003";
    static inline const std::string LEADERBOARD_1004 = "LADDER1004";
    static inline const std::string LEADERBOARD_1005 = "LADDER1005";
    static inline const std::string& LeaderboardOverall = LEADERBOARD_1000;
    static const std::array<std::string, 6>& LeaderboardNames();
    // Ladder map id -> statistic name.
    static const std::map<int, std::string>& LeaderboardDict();

    static inline std::map<std::string, std::int64_t> LeaderboardReset;
    static inline std::map<std::string, std::vector<LeaderboardEntry>> LeaderboardTop;
    static inline std::map<std::string, LeaderboardEntry> LeaderboardMy;

    // The five map scores summed, with `score` in place of the board `name`.
    static int CalOverall(const std::string& name, int score);
    static void SetLeaderboardMy(const std::string& name, const LeaderboardEntry& entry) { LeaderboardMy[name] = entry; }
    static void SetLeaderboardTop(const std::string& name, std::vector<LeaderboardEntry> list) {
        LeaderboardTop[name] = std::move(list);
    }
    static void SetLeaderboardReset(const std::string& name, std::int64_t ticks) { LeaderboardReset[name] = ticks; }
    // Forgets every answer (tests).
    static void Reset();
};

}  // namespace hex
