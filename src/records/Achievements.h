#pragma once
#include <cstdint>
#include <string>

namespace hex {

class AchievementTableData;
class BattleCore;
class Session;

namespace GameHelper {

// Achievement entries of the content table.
inline constexpr int a1001 = 1001, a1002 = 1002, a1003 = 1003, a1004 = 1004, a1005 = 1005, a1006 = 1006;  // wins
inline constexpr int a1101 = 1101, a1102 = 1102, a1103 = 1103, a1104 = 1104, a1105 = 1105, a1106 = 1106;  // score
inline constexpr int a1201 = 1201, a1202 = 1202, a1203 = 1203, a1204 = 1204;  // participants
inline constexpr int a1301 = 1301, a1302 = 1302, a1303 = 1303, a1304 = 1304;  // grade and participants
inline constexpr int a1401 = 1401, a1402 = 1402, a1403 = 1403, a1404 = 1404, a1405 = 1405;  // campaign stars
inline constexpr int a9001 = 9001;  // fastest-win score
inline constexpr int a9002 = 9002;  // fastest occupation
inline constexpr int a9003 = 9003;  // kills within some rounds
inline constexpr int a9004 = 9004;  // seats met in one turn

// Each works on the achievements of the session's profile; completions are queued in the session.
// Aligns the profile's records with the table; true when anything changed.
bool SyncAchievements(Session& session);
void AddAchievement(Session& session, int key, int value);
void SetAchievement(Session& session, int key, int value);
// The checks of a won ladder battle: displayed score, participant count, grade entry.
void UpdateAchievements(Session& session, const BattleCore& core, int score, int players, int grade);
// The check of the seats met in the person's expansions this turn.
void CheckAchievements(Session& session);
void UpdateChallengeAchievements(Session& session, int totalStars);

// Mirrors completion with the platform's achievements (only when signed in). The session must
// outlive the platform's answer.
void UploadAchievements(Session& session);
const AchievementTableData* GetAchievementEntry(const std::string& socialId);
void ReportProgress(const std::string& achievementID);
void ReportHighScore(std::int64_t newScore);

// Tile styles the person could buy now and does not own.
int CalCollectionPoints(const Session& session);
// Completed achievements whose reward has not been collected.
int CalAchievementsPoints(const Session& session);

}  // namespace GameHelper
}  // namespace hex
