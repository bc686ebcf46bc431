/*
 * Supplies the ladder's board names, the lookup from map id to board, and the overall sum. In the
 * name list index 0 is the overall board and index i belongs to map 1000 + i, an order that
 * LeaderboardPage's tabs depend on.
 */
#include "online/backend/LadderData.h"

namespace hex {

const std::array<std::string, 6>& LadderData::LeaderboardNames() {
    static const std::array<std::string, 6> names = {LEADERBOARD_1000, LEADERBOARD_1001, LEADERBOARD_1002,
                                                     LEADERBOARD_1003, LEADERBOARD_1004, LEADERBOARD_1005};
    return names;
}

const std::map<int, std::string>& LadderData::LeaderboardDict() {
    static const std::map<int, std::string> dict = {{1001, LEADERBOARD_1001}, {1002, LEADERBOARD_1002},
                                                    {1003, LEADERBOARD_1003}, {1004, LEADERBOARD_1004},
                                                    {1005, LEADERBOARD_1005}};
    return dict;
}

int LadderData::CalOverall(const std::string& name, int score) {
    int sum = 0;
    // Starts at 1 so that the overall board is not added to itself. With 300 stored for LADDER1001
    // and 200 for LADDER1002, a score of 250 for LADDER1002 gives 550; boards without an entry add
    // nothing.
    for (std::size_t i = 1; i < LeaderboardNames().size(); ++i) {
        const std::string& board = LeaderboardNames()[i];
        if (board == name) {
            sum += score;
        } else if (auto it = LeaderboardMy.find(board); it != LeaderboardMy.end()) {
            sum += it->second.StatValue;
        }
    }
    return sum;
}

void LadderData::Reset() {
    LeaderboardReset.clear();
    LeaderboardTop.clear();
    LeaderboardMy.clear();
}

}  // namespace hex
