/*
 * Shows how a battle ended and books the outcome. GameResultCtrl::Init takes score, coins and
 * record from the battle core, starts the count-up animations, archives the game, updates the
 * profile and, for a tournament win, may send the score to the leaderboard. Backend replies arrive
 * through Notify, which can run Report a second time, so _reportable and _recordSent limit what
 * goes out. Report, the touch handlers and the video offer work on fields that Init sets, so Init
 * has to come first. GameSummaryCtrl presents a leaderboard record and can start its replay, and
 * SubtotalCtrl fills a foldable block of profile totals.
 */
#include "scenes/battle/GameResultCtrl.h"

#include <cstdio>
#include <limits>

#include "base/Analytics.h"
#include "battle/BattleCore.h"
#include "battle/BattleSetup.h"
#include "battle/GameConstant.h"
#include "battle/NotificationCenter.h"
#include "scenes/frontend/UiNotificationName.h"
#include "base/Base64.h"
#include "base/Log.h"
#include "content/LocalText.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Touch.h"
#include "engine/Tween.h"
#include "online/net/GlobalNetwork.h"
#include "online/backend/LadderData.h"
#include "online/backend/BackendNetwork.h"
#include "records/Achievements.h"
#include "records/Archive.h"
#include "scenes/frontend/GameData.h"
#include "records/Profile.h"
#include "records/Recorder.h"
#include "scenes/battle/DeviceBridge.h"
#include "scenes/battle/HudOverlays.h"
#include "scenes/frontend/PanelStyle.h"
#include "scenes/frontend/PopupRootCtrl.h"
#include "scenes/frontend/RecordSummary.h"
#include "scenes/frontend/RewardedVideoHelper.h"
#include "scenes/frontend/TextFormat.h"

namespace hex {
namespace {

void Sound(const std::string& name) { AudioManager::Instance().LoadSound(name); }

// The scene name travels as a std::string because payloads are read back by type, as Notify below
// does with Data<bool>.
void PostJump(const char* scene) {
    NotificationCenter::Instance().Post(NotificationName::NotifySceneJump, std::string(scene));
}

}  // namespace

// Works in two passes: the loop adds later amounts to the first grow of the tile, then the emptied
// instructions are erased together. If tile 7 grows by 2, 3 and 1 in one round, its first
// instruction ends up with 6 and the other two vanish. The order of all remaining instructions is
// kept.
void MergeGrowupInstrs(std::vector<Instr>& instrs) {
    std::map<int, std::size_t> first;  // tile -> position of its first grow this round
    for (std::size_t i = 0; i < instrs.size(); ++i) {
        Instr& in = instrs[i];
        if (in.Code() == Instr::CODE_EMPTY) {
            first.clear();
        } else if (in.Code() == Instr::CODE_GROWUP) {
            auto it = first.find(in.Param0());
            if (it == first.end()) {
                first[in.Param0()] = i;
            } else {
                Instr& kept = instrs[it->second];
                kept.SetParam1(static_cast<std::uint16_t>(kept.Param1() + in.Param1()));
                // Zero only marks the instruction for removal. Erasing it here would shift the
                // positions stored in `first`.
                in.SetParam1(0);
            }
        }
    }
    // This also drops grow instructions that carried an amount of 0 from the start.
    std::erase_if(instrs, [](const Instr& in) { return in.Code() == Instr::CODE_GROWUP && in.Param1() == 0; });
}

// Integer arithmetic only, so neither the time zone nor the C library's date range matters. The
// day count is shifted to start at 0000-03-01, which puts the leap day at the end of a year. For
// ticks = 0 the shifted count is 306, giving day-of-year 306, month index 10 and day 1, hence
// "0001.01.01".
std::string TicksToDate(std::int64_t ticks) {
    constexpr std::int64_t TICKS_PER_DAY = 864'000'000'000LL;
    // Days since 1970-01-01, then the civil date (proleptic Gregorian).
    std::int64_t z = ticks / TICKS_PER_DAY - 719162 + 719468;
    // An era is 400 years, or 146097 days. The adjustment for negative values makes the division
    // round down, so `doe` stays within 0 to 146096.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // The corrections take out the leap days gathered so far, so that dividing by 365 gives the
    // year within the era, 0 to 399.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t y = yoe + era * 400;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March = 0. The 153 is the length of five months in the repeating 31, 30,
    // 31, 30, 31 pattern, which lets one formula find the month without a table.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the March-based year, so the calendar year is one higher.
    if (m <= 2) ++y;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04lld.%02lld.%02lld", static_cast<long long>(y), static_cast<long long>(m),
                  static_cast<long long>(d));
    return buf;
}

// ------------------------------------------------------------------------ result panel

void GameResultCtrl::Awake() {
    _bus = &NotificationCenter::Instance();
    _bus->AddSubscriber(this);
}

void GameResultCtrl::Start() {
    Touch::OnFingerDown(this, [this](Finger& f) { FingerDown(f.ScreenPosition); });
    Touch::OnFingerUp(this, [this](Finger&) { FingerUp(); });
}

// The touch handlers capture `this` and the bus holds a pointer to the panel, so both must be
// released before the object goes. _bus is used instead of Instance() so that the panel leaves the
// same center it joined.
void GameResultCtrl::OnDestroy() {
    Touch::RemoveHandlers(this);
    if (_bus != nullptr) _bus->RemoveSubscriber(this);
    _bus = nullptr;
}

std::vector<std::string> GameResultCtrl::AttentionList() {
    return {NotificationName::BackendUpdateUserData, NotificationName::BackendGetStatistics};
}

// A notification without a bool payload, or with false, changes nothing: the leaderboard text then
// keeps what Init or Report wrote.
void GameResultCtrl::Notify(const Notification& n) {
    const bool* ok = n.Data<bool>();
    if (ok == nullptr || !*ok) return;
    if (n.name == NotificationName::BackendUpdateUserData) {
        if (LeaderboardText) LeaderboardText->Text = LocalText::LEADERBOARD_SYNCED();
    } else if (n.name == NotificationName::BackendGetStatistics) {
        // A login completed while the panel is open: report again, but only what a
        // tournament win may report, and only at the title's leaderboard version.
        if (_reportable && GameData::Instance().LeaderboardVersion == GameConstant::LEADERBOARD_VERSION) Report();
    }
}

// Only the score decides whether a closing bar is added, so a change in power or tiles alone adds
// none. Round scores 100, 140 with a final 90 give three bars, with a final 140 just two. An empty
// list stays empty.
std::vector<Section> GameResultCtrl::GraphOf(const std::vector<Section>& rounds, const Section& end) {
    std::vector<Section> graph = rounds;
    // The record holds the score as each round began; what happened in the last round would
    // otherwise never show.
    if (!graph.empty() && graph.back().Score != end.Score) graph.push_back(end);
    return graph;
}

// Order matters here: the record is copied and the old best score read before the profile is
// updated, and the score fields are filled before Report uses them. Label and animator pointers
// may be null, in which case that part of the display is skipped.
void GameResultCtrl::Init(bool result) {
    BattleCore& core = BattleCore::Instance();
    GameData& data = GameData::Instance();
    const std::uint8_t seat = core.MySeat();
    const MapInfo& info = core.TheMapInfo();
    const bool tournament = core.Mode() == BattleMode::Tournament;
    const bool replay = core.Mode() == BattleMode::Playback;

    _result = result;
    // Kept as a field because Notify may ask for a report long after Init has returned.
    _reportable = result && tournament && !replay;
    _recordSent = false;
    _score = core.CalScore(seat);
    _tileScore = core.CalTileScore(seat);
    _tileNumber = static_cast<int>(core.GetGrowableTiles(seat).size());
    // The kill part is whatever the tiles do not account for: a score of 500 with 420 from tiles
    // leaves 80.
    _killScore = _score - _tileScore;
    _killNumber = core.My() != nullptr ? core.My()->Kill : 0;
    _addCoin = core.CalCoins(seat);
    _adsShow = true;

    if (Version) Version->Text = "V " + DeviceBridge::AppVersion();
    if (Title) Title->Text = result ? LocalText::VICTORY() : LocalText::FAILURE();
    // This is a copy, so Report and the graph details do not depend on what the Recorder holds
    // later.
    _record = Recorder::Instance().TheRecord();
    GameHelper::FillRecordSummary(&_record, Icon, Mode, Size, Grade);
    if (Round) Round->Text = Format(LocalText::ROUND_S(), core.Round());

    const Player* my = core.My();
    _graph = GraphOf(_record.Sections, Section{_score, my != nullptr ? my->Power : 0, _tileNumber});
    _endRound = core.Round();
    _items = BuildScoreGraph(GraphBoard, GraphItem, _graph, GRAPH_WIDTH, GRAPH_HEIGHT, GRAPH_GROW);
    for (Image* bar : _items) bar->SetColor(UNSELECTED);

    if (ScoreLabel) ScoreLabel->Text = LocalText::SCORE();
    if (CoinLabel) CoinLabel->Text = LocalText::COIN();
    if (NewHighestScore) {
        NewHighestScore->Text = LocalText::NEW_HIGHEST_SCORE();
        NewHighestScore->SetActive(false);
    }
    if (Coin && Coin->GetNode()) Coin->GetNode()->SetActive(false);
    if (CoinLabel) CoinLabel->SetActive(false);
    if (DoubleCoinReward) DoubleCoinReward->Text = LocalText::DOUBLE_COINS_REWARD();
    Update(0);  // the video offer shows only when a video is ready
    if (ItemInfo) ItemInfo->SetActive(false);

    Profile& profile = data.TheProfile;
    // Must be read before the subtotal's HighestScore is raised below, or a new best could never
    // exceed it. Outside tournaments the maximum int keeps the "new highest score" label hidden.
    _oldBest = tournament ? profile.HighestScore(info.GameEntry) : std::numeric_limits<int>::max();

    if (result) {
        // Stays set while the numbers count up. Each path through afterScore clears it: at the end
        // of the coin count in a tournament with a Coin animator, otherwise as soon as the score
        // count is done.
        data.AchievementCompleteShow = true;
        Sound(AssetName::UI_Victory);
        auto afterScore = [this, tournament] {
            if (tournament) {
                if (Coin && Coin->GetNode()) Coin->GetNode()->SetActive(true);
                if (CoinLabel) CoinLabel->SetActive(true);
                Sound(AssetName::UI_Digital);
                if (Coin) Coin->SetTween(0, _addCoin, COUNT, [] { GameData::Instance().AchievementCompleteShow = false; });
                else GameData::Instance().AchievementCompleteShow = false;
            } else {
                GameData::Instance().AchievementCompleteShow = false;
            }
            if (NewHighestScore && _score > _oldBest) NewHighestScore->SetActive(true);
        };
        // Without a score animator there is no end of counting to wait for, so the follow-up runs
        // at once. Skipping it would leave AchievementCompleteShow set.
        if (Score) Score->SetTween(0, _score, COUNT, afterScore);
        else afterScore();
    } else {
        Sound(AssetName::UI_Error);
        if (Score) Score->SetTween(0, _score, COUNT);
    }

    bool archived = false;
    // A replay is not archived a second time.
    if (!replay) archived = Recorder::Instance().ArchiveCurrent();

    if (LeaderboardText) LeaderboardText->Text.clear();
    if (result && !replay) {
        if (tournament) {
            // A reference into the profile: these changes reach the disk only through SaveArchive
            // further down.
            Subtotal& s = profile.GetSubtotal(info.GameEntry);
            s.HighestScore = std::max(s.HighestScore, _score);
            s.HighestNumber = std::max(s.HighestNumber, core.ParticipantCount());
            s.TotalWins += 1;
            s.TotalTurns += core.Round();
            s.TotalScore += _score;
            s.TotalCoins += _addCoin;
            GameHelper::ReportHighScore(profile.GetOverallScore());
            // Three outcomes: not logged in shows the disconnected text, a matching leaderboard
            // version reports now, and a different version only shows the expired text. After a
            // later login, Notify catches up on the first case.
            if (!BackendNetwork::Instance().Logined()) {
                if (LeaderboardText) LeaderboardText->Text = LocalText::LEADERBOARD_DISCONNECT();
            } else if (data.LeaderboardVersion == GameConstant::LEADERBOARD_VERSION) {
                Report();
            } else if (LeaderboardText) {
                LeaderboardText->Text = LocalText::LEADERBOARD_EXPIRED();
            }
            GameHelper::UpdateAchievements(GameData::Instance(), core, _score, core.ParticipantCount(), info.GameGrade);
            GameHelper::UploadAchievements(GameData::Instance());
        }
        // Comes after the totals and achievements so that one save covers them. Wins in other
        // modes are saved here too, though they change no subtotal.
        GameHelper::SaveArchive(ArchiveKey::Profile);
    } else if (archived) {
        // The recent games' keys live in the profile: without this the archived game is lost.
        GameHelper::SaveArchive(ArchiveKey::Profile);
    }

    // Sent for every mode and for wins and defeats alike, replays included, with the mode telling
    // them apart.
    GameHelper::AnalyticsGameOver(core.Mode(), result ? 1 : 0, info.GameEntry,
                                  GameHelper::AnalyticsMapSize(info.MapCol, info.MapRow), info.MaxPlayers,
                                  info.GameGrade);
}

// Sends the statistics on each call, but the record at most once per Init. The map is read from
// BattleCore at call time, so the finished battle must still be loaded there. A map without a
// leaderboard entry reports nothing.
void GameResultCtrl::Report() {
    const MapInfo& info = BattleCore::Instance().TheMapInfo();
    auto it = LadderData::LeaderboardDict().find(info.GameEntry);
    if (it == LadderData::LeaderboardDict().end()) return;
    const std::string& name = it->second;
    BackendNetwork& net = BackendNetwork::Instance();
    net.UpdatePlayerStatistics({{LadderData::LeaderboardOverall, LadderData::CalOverall(name, _score)}, {name, _score}});
    auto my = LadderData::LeaderboardMy.find(name);
    const int stored = my != LadderData::LeaderboardMy.end() ? my->second.StatValue : 0;
    // Only a strictly better score uploads its record; an equal one does not. A missing entry
    // counts as 0, so a score of 0 never uploads.
    if (stored >= _score || _recordSent) return;
    // Merging and clearing work on a copy, which leaves the panel's own record complete.
    Record upload = _record;
    MergeGrowupInstrs(upload.Instrs);
    std::string text = Base64::Encode(Recorder::SerializeRecord(upload));
    // The limit applies to the encoded text. Base64 turns 3 bytes into 4 characters, so about
    // 6,700 serialized bytes fit. A record that is too long is retried without instructions: it
    // still has its score and graph, but GameSummaryCtrl hides the replay button for it. If even
    // that is too long, only the statistics have been sent.
    if (static_cast<int>(text.size()) >= MAX_UPDATE_SIZE) {
        upload.Instrs.clear();
        text = Base64::Encode(Recorder::SerializeRecord(upload));
        if (static_cast<int>(text.size()) >= MAX_UPDATE_SIZE) return;
    }
    net.UpdateUserData(name, text);
    _recordSent = true;
    if (LeaderboardText) LeaderboardText->Text = LocalText::LEADERBOARD_REPORTING();
}

// Checked anew on each call because a video can become ready, or stop being so, while the panel is
// open.
void GameResultCtrl::Update(float) {
    if (VideoButton == nullptr) return;
    const bool show = BattleCore::Instance().Mode() == BattleMode::Tournament && _result && _adsShow &&
                      RewardedVideoHelper::Instance().IsReady();
    VideoButton->SetActive(show);
    if (DoubleCoinReward) DoubleCoinReward->SetActive(show);
}

void GameResultCtrl::WatchVideo() {
    if (VideoButton) VideoButton->SetActive(false);
    // Update would show the button again without this. The offer is used up by the attempt, even
    // if the video fails or is skipped.
    _adsShow = false;
    RewardedVideoHelper::Instance().ShowRewardedAds(ADS_OFFER, [this](ShowResult r) { OnVideoResult(r); }, GetNode());
}

// Only a finished video gets past the switch. The label then counts from one to two times the
// coins, for example 30 to 60, and the profile is saved straight away.
void GameResultCtrl::OnVideoResult(ShowResult result) {
    switch (result) {
        case ShowResult::Failed: Log::Error("Video failed to show"); return;
        case ShowResult::Skipped: Log::Warning("Video was skipped - Do NOT reward the player"); return;
        case ShowResult::Finished: break;
    }
    GameData::Instance().TheProfile.Coin += _addCoin;
    Sound(AssetName::UI_Digital);
    if (Coin) Coin->SetTween(_addCoin, 2 * _addCoin, COUNT);
    GameHelper::SaveArchive(ArchiveKey::Profile);
}

void GameResultCtrl::Exit() {
    Sound(AssetName::UI_Click);
    // The room is left before the scene jump is posted; other modes have no room to leave.
    if (BattleCore::Instance().Mode() == BattleMode::Multiplayer) GlobalNetwork::Instance().LeaveRoom();
    PostJump("Home");
}

void GameResultCtrl::FingerDown(Vec2 screen) {
    // Touch events are not tied to this node, so a hidden panel has to ignore them itself.
    if (!GetNode()->ActiveInHierarchy()) return;
    // The score area is tested first and returns, so one touch never opens both the score detail
    // and a bar's detail in the shared info box.
    if (ScoreDetail && ScoreDetail->ContainsScreenPoint(screen)) {
        if (ItemInfoText)
            ItemInfoText->Text = Format(LocalText::SCORE_DETAIL(), _tileScore, _tileNumber, _killScore, _killNumber);
        if (ItemInfo) {
            ItemInfo->SetLocalPosition({0, 280, 0});
            ItemInfo->SetActive(true);
        }
        return;
    }
    // Bar index and round differ by one: index 0 is round 1. With five recorded rounds and a
    // battle ending in round 5, index 4 and the closing index 5 both show round 5.
    ScoreGraphTouch{GraphBoard, ItemInfo, ItemInfoText}.Down(_items, _graph.size(), screen, SELECTED, [this](std::size_t i) {
        const Section& s = _graph[i];
        // The closing bar is the end of the last round.
        const int round = i < _record.Sections.size() ? static_cast<int>(i) + 1 : _endRound;
        return Format(LocalText::SECTION_DETAIL(), round, s.Score, s.Power, s.Tiles);
    });
}

void GameResultCtrl::FingerUp() { ScoreGraphTouch{GraphBoard, ItemInfo, ItemInfoText}.Up(_items, UNSELECTED); }

// ------------------------------------------------------------------------ leaderboard summary

void GameSummaryCtrl::Init(int rank, const std::string& username, const Record& record) {
    _record = record;
    if (Rank) Rank->Text = Format("No.{0}", rank);
    if (Username) Username->Text = username;
    GameHelper::FillRecordSummary(&_record, Icon, Mode, Size, Grade);
    if (GraphItem) {
        if (const auto* map = TableDataManager::Get<LadderMapTableData>(TableDataSheet::LadderMap,
                                                                         record.TheMapInfo.GameEntry)) {
            const auto& c = map->Color();
            // The map's color is set before GraphItem is passed to BuildScoreGraph. Fewer than
            // four components leave the color as it was.
            if (c.size() >= 4) GraphItem->SetColor(Color::Rgba8(c[0], c[1], c[2], c[3]));
        }
    }
    if (Round) Round->Text = Format(LocalText::S_ROUND(), record.Turns);
    BuildScoreGraph(GraphBoard, GraphItem, record.Sections, GRAPH_WIDTH, GRAPH_HEIGHT, 0);
    if (Date) Date->Text = TicksToDate(record.Ticks);
    if (Score) Score->Text = std::to_string(record.Score);
    const bool current = record.Version == GameConstant::BATTLE_VERSION;
    // A replay needs both the same battle version and instructions. A record that Report had to
    // shorten has none, so its button stays hidden without the old-version text, which depends on
    // the version alone.
    if (Replay) Replay->SetActive(current && !record.Instrs.empty());
    if (OldVersion) {
        OldVersion->Text = LocalText::OLD_VERSION();
        OldVersion->SetActive(!current);
    }
}

// The jump is posted only once the core has accepted the record; on failure the reason is logged
// and the summary stays open.
void GameSummaryCtrl::Playback() {
    std::string error;
    if (!BattleCore::Instance().InitReplay(_record, &error)) {
        Log::Error("GameSummaryCtrl.Playback: " + error);
        return;
    }
    PostJump("Battle");
}

// ------------------------------------------------------------------------ statistics block

void ProfileItemCtrl::Init(const std::string& title, const std::string& value) {
    if (Title) Title->Text = title;
    if (Value) Value->Text = value;
}

// Map 0 means the overall block, any other value a ladder map. Both cases add two rows to the four
// common ones, so a repeated Init always fills the same six rows and none is left over.
void SubtotalCtrl::Init(int map, const Subtotal& subtotal) {
    std::vector<std::pair<std::string, std::string>> rows = {
        {LocalText::TOTAL_WINS(), std::to_string(subtotal.TotalWins)},
        {LocalText::TOTAL_TURNS(), std::to_string(subtotal.TotalTurns)},
        {LocalText::TOTAL_SCORE(), std::to_string(subtotal.TotalScore)},
        {LocalText::TOTAL_COINS(), std::to_string(subtotal.TotalCoins)},
    };
    if (map != 0) {
        if (Title) Title->Text.clear();
        if (const auto* row = TableDataManager::Get<LadderMapTableData>(TableDataSheet::LadderMap, map)) {
            const auto& c = row->Color();
            if (Top && c.size() >= 4) Top->SetColor(Color::Rgba8(c[0], c[1], c[2], c[3]));
            SetSprite(Icon, row->Icon());
        }
        if (Name) Name->Text = LocalText::HIGHEST_SCORE();
        // The grade cell stays blank when no grade of 1 or more was reached or the table lacks it.
        std::string grade;
        if (subtotal.HighestGrade >= 1)
            if (const auto* g = TableDataManager::Get<GameGradeTableData>(TableDataSheet::GameGrade, subtotal.HighestGrade))
                grade = g->Name();
        rows.push_back({LocalText::HIGHEST_NUMBER(), std::to_string(subtotal.HighestNumber)});
        rows.push_back({LocalText::HIGHEST_GRADE(), grade});
    } else {
        if (Title) Title->Text = LocalText::OVERALL();
        if (Name) Name->Text = LocalText::OVERALL_SCORE();
        const Profile& profile = GameData::Instance().TheProfile;
        rows.push_back({LocalText::FASTEST_SCORE(), std::to_string(profile.FastestScore)});
        rows.push_back({LocalText::FASTEST_OCCUPY(), std::to_string(profile.FastestOccupy)});
    }
    if (Value) Value->Text = std::to_string(subtotal.HighestScore);

    // The template itself serves as the first row, and rows are created only while some are
    // missing, so another Init reuses them. Content must be set whenever ItemTemplate is.
    if (ItemTemplate && _rows.empty()) _rows.push_back(ItemTemplate->Get<ProfileItemCtrl>());
    while (ItemTemplate && _rows.size() < rows.size()) {
        auto copy = std::make_unique<UiNode>("Item");
        auto* ui = static_cast<UiNode*>(Content->AddChild(std::move(copy)));
        // Copying anchors and pivot from the template makes the same offsets place every row
        // alike.
        ui->AnchorMin = ui->AnchorMax = ItemTemplate->AnchorMin;
        ui->Pivot = ItemTemplate->Pivot;
        ui->SizeDelta = ItemTemplate->SizeDelta;
        auto* ctrl = ui->Add<ProfileItemCtrl>();
        ctrl->Title = AddText(ui, "Title", {-200, 0}, {440, ITEM_HEIGHT - 10}, 40, PanelStyle::INK_SOFT, false,
                              TextAlign::Left);
        ctrl->Value = AddText(ui, "Value", {220, 0}, {400, ITEM_HEIGHT - 10}, 40, PanelStyle::INK, true,
                              TextAlign::Right);
        _rows.push_back(ctrl);
    }
    for (std::size_t i = 0; i < _rows.size() && i < rows.size(); ++i) {
        if (_rows[i] == nullptr) continue;
        _rows[i]->Init(rows[i].first, rows[i].second);
        if (auto* ui = dynamic_cast<UiNode*>(_rows[i]->GetNode()))
            ui->AnchoredPosition = {0, -ITEM_HEIGHT * static_cast<float>(i)};
    }
    // Six rows of 100 give a height of 600, which Unfold uses as its target size.
    _contentHeight = static_cast<float>(rows.size()) * ITEM_HEIGHT;
    if (Content) Content->SizeDelta = {ITEM_WIDTH, _contentHeight};
}

std::vector<std::pair<std::string, std::string>> SubtotalCtrl::RowTexts() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const ProfileItemCtrl* r : _rows)
        if (r && r->Title && r->Value) out.push_back({r->Title->Text, r->Value->Text});
    return out;
}

// _stable blocks further taps while the 0.3 second animation runs, and its completion opens the
// gate again. Without a viewport there is no animation, so the gate is reopened at once or the
// block could never fold back.
void SubtotalCtrl::Unfold() {
    if (!_stable) return;
    _stable = false;
    _unfold = !_unfold;
    SetSprite(Handle, _unfold ? "IconMinus" : "IconPlus");
    if (Viewport == nullptr) {
        _stable = true;
        return;
    }
    Tweens::Size(Viewport, {ITEM_WIDTH, _unfold ? _contentHeight : 0}, 0.3f)->OnComplete([this] { _stable = true; });
}

}  // namespace hex
