/*
 * Checks the content tables against each other and against rules fixed here, and returns one
 * sentence per problem instead of stopping at the first. Texts come first, because the set of keys
 * gathered there is what later sections look their names and descriptions up in. The size rows and
 * the count of base styles are likewise carried forward, the sizes to be tried against the ladder
 * maps. A sheet without a table reads as having no rows, so its absence shows only through the
 * checks that expect certain entries or counts.
 */
#include "content/ContentCheck.h"

#include <algorithm>
#include <map>
#include <regex>
#include <set>

#include "content/LocalText.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"

namespace hex::test {
namespace {

// Serves both as the limit of the generators and as the exact number of base styles.
constexpr int kMaxPlayers = 12;

// A set, so translations may reorder or repeat placeholders: "{1} of {0}, {0}" gives {0, 1}.
std::set<int> Placeholders(const std::string& text) {
    // Built once, since the function runs for each text in each language.
    static const std::regex pattern(R"(\{(\d+)\})");
    std::set<int> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        found.insert(std::stoi((*it)[1]));
    return found;
}

// Returns pointers into the tables, which own the rows, so the result must not outlive them. Row
// has to be the type stored in that sheet: the cast yields null for another type, and the callers
// dereference without testing.
template <typename Row>
std::vector<const Row*> Rows(const char* sheet) {
    std::vector<const Row*> rows;
    if (const auto* table = TableDataManager::GetRawDataTable(sheet)) {
        for (const auto& [entry, row] : *table) rows.push_back(dynamic_cast<const Row*>(row.get()));
    }
    return rows;
}

// Can generator `creator` lay out `players` starts on a map of `rows` rows?
std::string GeneratorRefuses(int creator, int players, int cols, int rows) {
    // An empty answer means the size fits. Otherwise the text is the end of a sentence, which the
    // caller starts with "generator ".
    switch (creator) {
        case 1001:
        case 1005:
            return players >= 1 && players <= kMaxPlayers ? "" : "has starts for 1 to 12 participants only";
        case 1002:
            return players >= 1 && players <= kMaxPlayers ? "" : "needs 1 to 12 participants";
        case 1003: {
            // The farthest start row from the middle row, by participants. Twelve need 13 rows
            // each way: 29 rows give 14 - 13 = 1 and 14 + 13 = 27, which just fits, while 27 rows
            // give 13 - 13 = 0 and are refused.
            static const std::map<int, int> widest = {{2, 0}, {4, 4}, {6, 7}, {8, 10}, {10, 11}, {12, 13}};
            const auto it = widest.find(players);
            if (it == widest.end()) return "supports 2, 4, 6, 8, 10 and 12 participants only";
            // Start rows must lie inside the continents' rectangles (rows 1 .. R-2).
            if (rows / 2 - it->second < 1 || rows / 2 + it->second > rows - 2) return "needs more rows for its start rows";
            // Passes from 8 columns on: 8 / 2 - 3 is 1, 7 / 2 - 3 is 0.
            if (cols / 2 - 3 < 1) return "needs more columns for its continents";
            return "";
        }
        case 1004:
            if (players < 1 || players > kMaxPlayers) return "supports 1 to 12 participants only";
            return players > 6 && rows < 9 ? "needs at least 9 rows above 6 participants" : "";
        default:
            return "is not a generator";
    }
}

}  // namespace

std::vector<std::string> CheckContent() {
    std::vector<std::string> problems;
    auto problem = [&](const std::string& p) { problems.push_back(p); };

    // Texts: every language filled, placeholders as in English.
    static const std::map<std::string, std::set<int>> formats = {
        {"sk_player_number", {0}}, {"sk_tips_need_pass_diff", {0, 1}}, {"sk_map_unlock_precondition", {0}},
        {"sk_map_unlock_coin", {0}}, {"sk_tournament_unlock_need", {0}}, {"sk_editor_unlock_need", {0}},
        {"sk_s_round", {0}}, {"sk_round_s", {0}}, {"sk_level_n", {0}}, {"sk_win_in_n_round", {0}},
        {"sk_player_n", {0}}, {"sk_team_n", {0}}, {"sk_n_tile", {0}}, {"sk_chapter_n", {0}},
        {"sk_chapter_unlock", {0}}, {"sk_need_stars_to_unlock", {0}}, {"sk_has_been_defeated", {0}},
        {"sk_expand_tips", {0}}, {"sk_growup_tips", {0}}, {"sk_score_detail", {0, 1, 2, 3}},
        {"sk_section_detail", {0, 1, 2, 3}}, {"sk_the_overall_score", {0}}, {"sk_watch_video_content", {0}}, {"sk_sponsor_break_wait", {0}},
        {"sk_unlock_slot_coin", {0}}, {"sk_editor_tips_author", {0, 1}},
    };
    const auto keys = TableDataManager::TextKeys();
    for (const std::string& key : keys) {
        // English is the reference for the other languages, so a mistake in it is reported against
        // each translation that differs.
        const std::set<int> english = Placeholders(TableDataManager::GetText(key, kLanguage::English));
        for (int l = 0; l < static_cast<int>(kLanguage::Count); ++l) {
            const std::string text = TableDataManager::GetText(key, static_cast<kLanguage>(l));
            if (text.empty()) problem(key + ": language " + std::to_string(l) + " is empty");
            else if (Placeholders(text) != english) problem(key + ": language " + std::to_string(l) + " changes the placeholders");
        }
        const auto f = formats.find(key);
        // Translations that all follow a wrong English text would pass the comparison above, so
        // English is also held against the placeholders the code fills.
        if (f != formats.end() && english != f->second) problem(key + ": its callers fill other placeholders");
    }
    const std::set<std::string> present(keys.begin(), keys.end());
    // Takes the place that names the key, so the message leads back to the row to correct.
    auto needText = [&](const std::string& key, const std::string& where) {
        if (present.count(key) == 0) problem(where + " names the text key '" + key + "', which has no text");
    };
    for (const char* key : LocalText::Keys()) needText(key, "the text catalogue");

    // Grades 1-4: harder means a stronger computer player and more reward; fog at the top.
    const auto grades = Rows<GameGradeTableData>(TableDataSheet::GameGrade);
    std::vector<int> gradeEntries;
    for (const auto* g : grades) {
        gradeEntries.push_back(g->Entry());
        needText(g->NameKey(), "grade " + std::to_string(g->Entry()));
        if (g->MyStart() < 1 || g->AiStart() < 1) problem("grade " + std::to_string(g->Entry()) + ": start powers below 1");
    }
    // Compared as a list, so order and duplicates matter too. The neighbour comparison and the fog
    // check below rely on this ascending order.
    if (gradeEntries != std::vector<int>{1, 2, 3, 4}) problem("the grades are not exactly 1, 2, 3 and 4");
    for (std::size_t i = 1; i < grades.size(); ++i) {
        // All three values must rise strictly; an equal value is reported as well.
        if (grades[i]->Automator() <= grades[i - 1]->Automator() || grades[i]->ScoreBonus() <= grades[i - 1]->ScoreBonus() ||
            grades[i]->CoinBonus() <= grades[i - 1]->CoinBonus())
            problem("grade " + std::to_string(grades[i]->Entry()) + " is not harder and better paid than the one before");
    }
    // The numbers a computer player may have; there is no 4. Ladder maps are held to the same set
    // further down.
    static const std::set<int> strategies = {1, 2, 3, 5};
    for (const auto* g : grades) {
        if (strategies.count(g->Automator()) == 0) problem("grade " + std::to_string(g->Entry()) + ": no such computer player");
    }
    if (!grades.empty() && !grades.back()->HasFog()) problem("the hardest grade has no fog");

    // Styles: the computer and online palette, and the styles a new profile owns.
    const auto styles = Rows<TileStyleTableData>(TableDataSheet::TileStyle);
    int base = 0;
    std::set<std::string> images;
    std::set<int> styleEntries;
    for (const auto* s : styles) {
        base += s->Base() ? 1 : 0;
        styleEntries.insert(s->Entry());
        // insert reports false for an image already in the set, which is how a shared one is
        // found; the later of the two styles gets the message.
        if (s->Image().empty() || !images.insert(s->Image()).second) problem("style " + std::to_string(s->Entry()) + ": missing or shared image");
        if (s->Price() < 0) problem("style " + std::to_string(s->Entry()) + ": negative price");
    }
    if (base != kMaxPlayers) problem("there are " + std::to_string(base) + " base styles, not 12");
    for (int owned : {1001, 1002, 1003}) {
        if (styleEntries.count(owned) == 0) problem("the style " + std::to_string(owned) + " of a new profile is missing");
    }
    if (styles.size() < 12) problem("fewer than 12 styles a person can own");

    // Sizes: even participant counts 2 .. 12, odd grids, and every ladder map builds at every size.
    const auto sizes = Rows<MapSizeTableData>(TableDataSheet::MapSize);
    std::set<int> counts;
    for (const auto* s : sizes) {
        const std::string name = "size " + std::to_string(s->Entry());
        counts.insert(s->MaxPlayers());
        needText(s->NameKey(), name);
        // Odd counts give the map a true middle tile: 17 x 15 has 255 tiles, and index 127 is
        // column 8 of row 7.
        if (s->MapCol() % 2 == 0 || s->MapRow() % 2 == 0) problem(name + ": columns and rows must be odd");
        // Two odd numbers never multiply to 65536, so for valid sizes this is the same limit as
        // "up to 65536 tiles".
        if (s->MapCol() * s->MapRow() > 65535) problem(name + ": too many tiles");
        // The ladder computer seats take base styles other than the person's.
        if (base - 1 < s->MaxPlayers() - 1) problem(name + ": not enough base styles for its computer seats");
    }
    // Several sizes may share a participant count, but none of the six counts may be missing and
    // no other may appear.
    if (counts != std::set<int>{2, 4, 6, 8, 10, 12}) problem("the sizes are not for 2, 4, 6, 8, 10 and 12 participants");

    const auto maps = Rows<LadderMapTableData>(TableDataSheet::LadderMap);
    std::map<int, const LadderMapTableData*> byEntry;
    for (const auto* m : maps) byEntry[m->Entry()] = m;
    for (int e = 1001; e <= 1005; ++e) {
        const auto it = byEntry.find(e);
        if (it == byEntry.end()) {
            problem("ladder map " + std::to_string(e) + " is missing");
        } else if (it->second->Creator() != e) {
            problem("ladder map " + std::to_string(e) + " does not use generator " + std::to_string(e));
        }
    }
    // The count is tested first because operator[] would add a null row for a missing entry, and
    // the chain walk below would then find it.
    if (byEntry.count(1005) != 0 && byEntry[1005]->Director() != 1005) problem("ladder map 1005 lacks the shrinking zone");
    for (const auto* m : maps) {
        const std::string name = "ladder map " + std::to_string(m->Entry());
        needText(m->NameKey(), name);
        needText(m->DescriptionKey(), name);
        if (m->Icon().empty() || m->Author().empty()) problem(name + ": no icon or author");
        if (m->Color().size() != 4) problem(name + ": the colour is not RGBA");
        // Zero is accepted without a lookup; any other number must be a known computer player.
        if (m->Automator() != 0 && strategies.count(m->Automator()) == 0) problem(name + ": no such computer player");
        // Test maps still need texts, icon, author and colour, but are not held to the sizes or
        // the unlock chain.
        if (m->Test()) continue;
        for (const auto* s : sizes) {
            const std::string refusal = GeneratorRefuses(m->Creator(), s->MaxPlayers(), s->MapCol(), s->MapRow());
            if (!refusal.empty()) problem(name + " at size " + std::to_string(s->Entry()) + ": generator " + refusal);
        }
        // The unlock chain ends at a map a new profile owns (1001), without loops.
        std::set<int> seen;
        const LadderMapTableData* at = m;
        // Follows RequireMap from map to map and stops at 1001, at an entry that does not exist
        // (null), or at a map already visited. A loop thus ends on a map other than 1001 and is
        // reported below like a dead end.
        while (at != nullptr && at->Entry() != 1001 && seen.insert(at->Entry()).second) {
            // Checked on every step, so one map without a price is reported under each map whose
            // chain passes through it. Map 1001 needs none, as the walk stops there.
            if (at->RequireCoin() <= 0) problem(name + ": a map to buy needs a price");
            const auto next = byEntry.find(at->RequireMap());
            at = next == byEntry.end() ? nullptr : next->second;
        }
        if (at == nullptr || at->Entry() != 1001) problem(name + ": its unlock chain does not lead to map 1001");
    }

    // Achievements: the fixed entries, a target and a reward each, and texts whose placeholders
    // the pages can fill (a page fills the leading parameters up to the last one above 0).
    std::set<int> expected;
    // The ranges add up to 29 entries. They are compared as a whole at the end, so adding or
    // removing an achievement means changing them too.
    for (int e = 1001; e <= 1006; ++e) expected.insert(e);
    for (int e = 1101; e <= 1106; ++e) expected.insert(e);
    for (int e = 1201; e <= 1204; ++e) expected.insert(e);
    for (int e = 1301; e <= 1304; ++e) expected.insert(e);
    for (int e = 1401; e <= 1405; ++e) expected.insert(e);
    for (int e = 9001; e <= 9004; ++e) expected.insert(e);
    std::set<int> achievements;
    for (const auto* a : Rows<AchievementTableData>(TableDataSheet::Achievement)) {
        const std::string name = "achievement " + std::to_string(a->Entry());
        achievements.insert(a->Entry());
        needText(a->NameKey(), name);
        needText(a->DescriptionKey(), name);
        if (a->MaxValue() < 1 || a->Reward() < 1 || a->Icon().empty() || a->Id().empty())
            problem(name + ": needs a target, a reward, an icon and an id");
        // The last parameter above 0 decides, and zeros before it still count as filled: 5, 0, 3,
        // 0 gives 3, so {0} to {2} are allowed and {3} is reported.
        const int filled = a->Param3() > 0 ? 4 : a->Param2() > 0 ? 3 : a->Param1() > 0 ? 2 : a->Param0() > 0 ? 1 : 0;
        for (int p : Placeholders(a->Name())) {
            // A name is given the first parameter only, so {0} is the one placeholder it may use,
            // and only with a value above 0.
            if (p > 0 || a->Param0() <= 0) problem(name + ": its name has a placeholder nobody fills");
        }
        for (int p : Placeholders(a->Description())) {
            if (p >= filled) problem(name + ": its description has a placeholder nobody fills");
        }
    }
    if (achievements != expected) problem("the achievements are not exactly the fixed entries");

    const auto help = Rows<AssistantTableData>(TableDataSheet::Assistant);
    if (help.size() < 7) problem("fewer than 7 help pages");
    for (const auto* h : help) {
        needText(h->NameKey(), "help page " + std::to_string(h->Entry()));
        needText(h->DescriptionKey(), "help page " + std::to_string(h->Entry()));
    }
    return problems;
}

}  // namespace hex::test
