/*
 * Updates achievement progress after battles and campaign changes, and keeps the profile's records
 * in step with the content table and the platform. Adding and setting both end in one template,
 * which caps progress at the row's maximum and queues the key at the moment it gets there.
 * Threshold checks set progress to 1 when their condition holds. The platform exchange runs in a
 * callback and writes records directly, without queueing. The two counting functions at the end
 * only read the session.
 */
#include "records/Achievements.h"

#include <vector>

#include "battle/BattleCore.h"
#include "base/Log.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "records/Session.h"
#include "records/GameService.h"

namespace hex {
namespace {

const AchievementTableData* Row(int key) {
    return TableDataManager::Get<AchievementTableData>(TableDataSheet::Achievement, key);
}

// Applies `change` to the progress of one record, creating the record when missing. With a maximum
// of 10 and progress 9, adding 3 gives 12, which is cut to 10 and queued.
template <typename Change>
void Raise(Session& session, int key, Change change) {
    const AchievementTableData* row = Row(key);
    if (row == nullptr) return;  // not in this table version
    IntMap<Achieve>& records = session.TheProfile.Achievements;
    Achieve* record = records.Find(key);
    if (record == nullptr) record = &(records[key] = Achieve(key));
    // A completed record is left alone, so later calls neither lower it nor queue its key a second
    // time.
    if (record->Progress >= row->MaxValue()) return;
    record->Progress = change(record->Progress);
    if (record->Progress >= row->MaxValue()) {
        record->Progress = row->MaxValue();
        session.AchievementComplete.push_back(key);
    }
}

// Progress 1 completes a row whose maximum is 1. A condition that fails leaves the record as it
// was, so an earlier success is not undone.
void SetIf(Session& session, int key, bool condition) {
    if (condition) GameHelper::SetAchievement(session, key, 1);
}

}  // namespace

namespace GameHelper {

bool SyncAchievements(Session& session) {
    IntMap<Achieve>& records = session.TheProfile.Achievements;
    const TableDataManager::Table* table = TableDataManager::GetRawDataTable(TableDataSheet::Achievement);
    // The differences are collected first because erasing from or appending to the map while
    // walking it would invalidate the iterators.
    std::vector<int> dropped;
    for (const auto& [entry, record] : records)
        if (table == nullptr || table->count(entry) == 0) dropped.push_back(entry);
    std::vector<int> added;
    if (table != nullptr)
        for (const auto& [entry, row] : *table)
            if (!records.Contains(entry)) added.push_back(entry);
    for (const int entry : dropped) records.Erase(entry);
    for (const int entry : added) records[entry] = Achieve(entry);
    return !dropped.empty() || !added.empty();
}

void AddAchievement(Session& session, int key, int value) {
    Raise(session, key, [value](int progress) { return progress + value; });
}

// Replaces the progress instead of adding to it, so an unfinished record can also go down.
void SetAchievement(Session& session, int key, int value) {
    Raise(session, key, [value](int) { return value; });
}

// The first group counts calls, so call this once per won battle. The others compare against the
// table's parameters, and a row missing from the table skips its check.
void UpdateAchievements(Session& session, const BattleCore& core, int score, int players, int grade) {
    for (const int k : {a1001, a1002, a1003, a1004, a1005, a1006}) AddAchievement(session, k, 1);
    for (const int k : {a1101, a1102, a1103, a1104, a1105, a1106})
        if (const auto* row = Row(k)) SetIf(session, k, score >= row->Param0());
    for (const int k : {a1201, a1202, a1203, a1204})
        if (const auto* row = Row(k)) SetIf(session, k, players >= row->Param0());
    const int byGrade[] = {a1301, a1302, a1303, a1304};
    // The grade must match exactly: grade 3 can only complete a1303, and only with enough players.
    // A higher grade does not complete the lower ones.
    for (int g = 1; g <= 4; ++g)
        if (const auto* row = Row(byGrade[g - 1])) SetIf(session, byGrade[g - 1], grade == g && players >= row->Param0());
    const Profile& profile = session.TheProfile;
    // The fastest values are read from the profile, so this battle counts here only if they were
    // updated before the call.
    if (const auto* row = Row(a9001)) SetIf(session, a9001, profile.FastestScore >= row->Param0());
    if (const auto* row = Row(a9002)) SetIf(session, a9002, profile.FastestOccupy >= row->Param0());
    if (const auto* row = Row(a9003)) {
        const Player* my = core.My();
        // Both limits must hold: at least Param0 kills, in at most Param1 rounds.
        SetIf(session, a9003, my != nullptr && my->Kill >= row->Param0() && core.Round() <= row->Param1());
    }
}

void CheckAchievements(Session& session) {
    const auto* row = Row(a9004);
    if (row == nullptr) return;
    SetIf(session, a9004, static_cast<int>(session.AchieveSeats.size()) >= row->Param0());
}

void UpdateChallengeAchievements(Session& session, int totalStars) {
    // Pass the full total, not the stars just won. A total of 30 completes a row whose maximum is
    // 30 and leaves one with a maximum of 60 at 30.
    for (const int k : {a1401, a1402, a1403, a1404, a1405}) SetAchievement(session, k, totalStars);
}

void UploadAchievements(Session& session) {
    IGameService& service = GameService::Instance();
    if (!service.IsSignedIn()) return;
    service.LoadAchievements([&session](const std::vector<PlatformAchievement>& remote) {
        std::vector<std::string> report;
        IntMap<Achieve>& records = session.TheProfile.Achievements;
        for (const PlatformAchievement& a : remote) {
            const AchievementTableData* row = GetAchievementEntry(a.Id);
            if (row == nullptr) continue;
            Achieve* record = records.Find(row->Entry());
            // The pointer refers into the map's vector and would dangle after another append, so
            // it is looked up anew for each remote achievement.
            if (record == nullptr) record = &(records[row->Entry()] = Achieve(row->Entry()));
            // Completion wins on either side: a remote one fills the local record, a local one is
            // reported. When both sides agree, nothing happens.
            if (record->Progress < row->MaxValue() && a.Completed) {
                record->Progress = row->MaxValue();  // completed elsewhere: no announcement here
            } else if (record->Progress >= row->MaxValue() && !a.Completed) {
                report.push_back(a.Id);
            }
        }
        // Reports go out only after all remote entries have been compared with the records.
        for (const std::string& id : report) ReportProgress(id);
    });
}

const AchievementTableData* GetAchievementEntry(const std::string& socialId) {
    if (socialId.empty()) return nullptr;  // rows without a platform id match nothing
    const TableDataManager::Table* table = TableDataManager::GetRawDataTable(TableDataSheet::Achievement);
    if (table == nullptr) return nullptr;
    for (const auto& [entry, row] : *table) {
        const auto* a = dynamic_cast<const AchievementTableData*>(row.get());
        if (a != nullptr && a->Id() == socialId) return a;
    }
    return nullptr;
}

// Sends completion only; partial progress is not passed on, hence the fixed 100 percent.
void ReportProgress(const std::string& achievementID) { GameService::Instance().ReportProgress(achievementID, 100.0); }

void ReportHighScore(std::int64_t newScore) {
    IGameService& service = GameService::Instance();
    if (service.IsSignedIn()) service.ReportScore(newScore);
}

int CalCollectionPoints(const Session& session) {
    const TableDataManager::Table* table = TableDataManager::GetRawDataTable(TableDataSheet::TileStyle);
    if (table == nullptr) return 0;
    const Profile& profile = session.TheProfile;
    int count = 0;
    for (const auto& [entry, row] : *table) {
        const auto* style = dynamic_cast<const TileStyleTableData*>(row.get());
        // Each price is compared with the whole purse, not with what is left after another
        // purchase: 100 coins and two unowned styles at 80 count as 2.
        if (style != nullptr && style->Price() <= profile.Coin && profile.GetTileStyle(entry) <= 0) ++count;
    }
    return count;
}

int CalAchievementsPoints(const Session& session) {
    int count = 0;
    for (const auto& [entry, record] : session.TheProfile.Achievements) {
        const AchievementTableData* row = Row(entry);
        // Equality is enough because Raise and UploadAchievements leave a completed record exactly
        // at the maximum.
        if (row != nullptr && record.Progress == row->MaxValue() && !record.Received) ++count;
    }
    return count;
}

}  // namespace GameHelper
}  // namespace hex
