/*
 * Turns fixed text identifiers into strings: each upper-case function hands one hard-coded key to
 * TableDataManager::GetText and returns the result by value. Nothing is cached, formatted or
 * checked on the way, so a repeated call is a fresh lookup and whatever GetText yields for a key
 * reaches the caller unchanged. Keys() works the other way round: it performs no lookup and
 * exposes a hand-kept list of key names that a caller can walk. The functions and that list share
 * no data, so a renamed key has to be edited in each place where it is spelled out.
 */
#include "content/LocalText.h"

#include "content/TableDataManager.h"

namespace hex::LocalText {

// The naming rule for these accessors is the function name in lower case behind "sk_": ABC asks
// for "sk_abc", and UNABLE_TO_CLOSE_THE_FOG asks for "sk_unable_to_close_the_fog". The rule is
// only a convention. The compiler checks the function name but not the text in quotes, so a
// mistyped key still builds and shows up only when the lookup runs. Keep both halves in step when
// renaming.
std::string ABC() { return TableDataManager::GetText("sk_abc"); }
// AND and OR are legal function names only because C++ is case-sensitive: the lower-case spellings
// "and" and "or" are reserved as alternative tokens for && and ||. Changing these two to lower
// case would not compile.
std::string AND() { return TableDataManager::GetText("sk_and"); }
std::string OR() { return TableDataManager::GetText("sk_or"); }
std::string ADD() { return TableDataManager::GetText("sk_add"); }
std::string SUB() { return TableDataManager::GetText("sk_sub"); }
std::string MUL() { return TableDataManager::GetText("sk_mul"); }
std::string DIV() { return TableDataManager::GetText("sk_div"); }
std::string PERCENT() { return TableDataManager::GetText("sk_percent"); }
std::string CASH() { return TableDataManager::GetText("sk_cash"); }
std::string LANGUAGE_LABEL() { return TableDataManager::GetText("sk_language_label"); }
// The time units are looked up bare. No amount is passed in and no singular or plural form is
// picked here, so a caller that shows a duration has to choose the unit and join it to the number
// itself.
std::string TIME_SECOND() { return TableDataManager::GetText("sk_time_second"); }
std::string TIME_MINUTE() { return TableDataManager::GetText("sk_time_minute"); }
std::string TIME_HOUR() { return TableDataManager::GetText("sk_time_hour"); }
std::string TIME_DAY() { return TableDataManager::GetText("sk_time_day"); }
std::string COIN() { return TableDataManager::GetText("sk_coin"); }
// ROUND, S_ROUND and ROUND_S are three separate texts whose names differ only by the S and its
// place. All three have the same signature, so swapping one for another compiles without a warning
// and merely shows the wrong text.
std::string ROUND() { return TableDataManager::GetText("sk_round"); }
std::string S_ROUND() { return TableDataManager::GetText("sk_s_round"); }
std::string ROUND_S() { return TableDataManager::GetText("sk_round_s"); }
std::string CHALLENGE() { return TableDataManager::GetText("sk_challenge"); }
std::string TOURNAMENT() { return TableDataManager::GetText("sk_tournament"); }
std::string EDITOR() { return TableDataManager::GetText("sk_editor"); }
std::string CONTINUE() { return TableDataManager::GetText("sk_continue"); }
std::string CREATE_GAME() { return TableDataManager::GetText("sk_create_game"); }
std::string TILE_STYLE() { return TableDataManager::GetText("sk_tile_style"); }
std::string PLAYER_NUMBER() { return TableDataManager::GetText("sk_player_number"); }
std::string GAME_GRADE() { return TableDataManager::GetText("sk_game_grade"); }
std::string START() { return TableDataManager::GetText("sk_start"); }
std::string COLLECTION() { return TableDataManager::GetText("sk_collection"); }
std::string ACHIEVEMENTS() { return TableDataManager::GetText("sk_achievements"); }
std::string RECEIVED() { return TableDataManager::GetText("sk_received"); }
std::string LEADERBOARDS() { return TableDataManager::GetText("sk_leaderboards"); }
std::string RESET_AFTER() { return TableDataManager::GetText("sk_reset_after"); }
std::string RECORD_REFUSED() { return TableDataManager::GetText("sk_record_refused"); }
std::string VERIFIED_SCORES() { return TableDataManager::GetText("sk_verified_scores"); }
std::string OLD_VERSION() { return TableDataManager::GetText("sk_old_version"); }
std::string SETTINGS() { return TableDataManager::GetText("sk_settings"); }
std::string LANGUAGE() { return TableDataManager::GetText("sk_language"); }
// ON and OFF are two independent keys, not one key with a flag, so the caller tests its own
// setting and then calls the matching function.
std::string ON() { return TableDataManager::GetText("sk_on"); }
std::string OFF() { return TableDataManager::GetText("sk_off"); }
std::string SOUND() { return TableDataManager::GetText("sk_sound"); }
// The 1 is part of the fixed key, not an argument. A text for another number would need its own
// key and its own function.
std::string SHOW_NUMBER_1() { return TableDataManager::GetText("sk_show_number_1"); }
std::string GAME_RULES() { return TableDataManager::GetText("sk_game_rules"); }
// Three lookups share this stem: the plain key, then the same key with _title and with _content.
// Nothing ties them together in code, so a caller that needs both a title and a content text makes
// two calls, and renaming the stem means changing all three keys.
std::string DELETE_PROFILE() { return TableDataManager::GetText("sk_delete_profile"); }
std::string DELETE_PROFILE_TITLE() { return TableDataManager::GetText("sk_delete_profile_title"); }
std::string DELETE_PROFILE_CONTENT() { return TableDataManager::GetText("sk_delete_profile_content"); }
// From here the _TITLE and _CONTENT functions come in pairs with a common stem. Take both halves
// from the same stem: they are plain strings of the same type, so a title joined to another stem's
// content would go unnoticed by the compiler.
std::string WATCH_VIDEO_TITLE() { return TableDataManager::GetText("sk_watch_video_title"); }
std::string WATCH_VIDEO_CONTENT() { return TableDataManager::GetText("sk_watch_video_content"); }
std::string QUIT_GAME_TITLE() { return TableDataManager::GetText("sk_quit_game_title"); }
std::string QUIT_GAME_CONTENT() { return TableDataManager::GetText("sk_quit_game_content"); }
std::string LOBBY_TITLE() { return TableDataManager::GetText("sk_lobby_title"); }
std::string ROOMS_NOT_CONFIGURED() { return TableDataManager::GetText("sk_rooms_not_configured"); }
std::string ROOMS_NOT_CONNECTED() { return TableDataManager::GetText("sk_rooms_not_connected"); }
std::string ROOMS_EMPTY() { return TableDataManager::GetText("sk_rooms_empty"); }
std::string CREATE_ROOM() { return TableDataManager::GetText("sk_create_room"); }
std::string ROUND_TIME() { return TableDataManager::GetText("sk_round_time"); }
std::string FOG() { return TableDataManager::GetText("sk_fog"); }
std::string CLIENT_MORE() { return TableDataManager::GetText("sk_client_more"); }
std::string TEAM() { return TableDataManager::GetText("sk_team"); }
// The SLOT_ texts have their own keys even where the last word also occurs in the EDITOR_ family:
// SLOT_NORMAL reads "sk_slot_normal" while EDITOR_NORMAL reads "sk_editor_normal". The two can
// therefore be worded differently, and changing the text under one key leaves the other alone. The
// families also differ in range, as there is an EASY here but none among the EDITOR_ functions.
std::string SLOT_OPEN() { return TableDataManager::GetText("sk_slot_open"); }
std::string SLOT_CLOSE() { return TableDataManager::GetText("sk_slot_close"); }
std::string SLOT_EASY() { return TableDataManager::GetText("sk_slot_easy"); }
std::string SLOT_NORMAL() { return TableDataManager::GetText("sk_slot_normal"); }
std::string SLOT_HARD() { return TableDataManager::GetText("sk_slot_hard"); }
std::string SLOT_CRAZY() { return TableDataManager::GetText("sk_slot_crazy"); }
std::string COMPUTER() { return TableDataManager::GetText("sk_computer"); }
std::string VERSION_ERROR_TITLE() { return TableDataManager::GetText("sk_version_error_title"); }
std::string VERSION_ERROR_CONTENT() { return TableDataManager::GetText("sk_version_error_content"); }
std::string ROOM_ERROR_TITLE() { return TableDataManager::GetText("sk_room_error_title"); }
std::string ROOM_ERROR_CONTENT() { return TableDataManager::GetText("sk_room_error_content"); }
// Unlike its neighbours, this content text has no _TITLE function with the same stem, so a caller
// that wants a heading beside it has to take one from another key.
std::string NO_SEAT_CONTENT() { return TableDataManager::GetText("sk_no_seat_content"); }
std::string START_NEED_TEAMS() { return TableDataManager::GetText("sk_start_need_teams"); }
// The matching LEAVE_ROOM_TITLE and LEAVE_ROOM_CONTENT stand near the end of the accessors, apart
// from this one. Look there too when this stem changes.
std::string LEAVE_ROOM() { return TableDataManager::GetText("sk_leave_room"); }
std::string CREATE() { return TableDataManager::GetText("sk_create"); }
std::string PLAYER_AWAY_ROW() { return TableDataManager::GetText("sk_player_away_row"); }
std::string PLAYER_AWAY_TIPS() { return TableDataManager::GetText("sk_player_away_tips"); }
std::string RECONNECTING() { return TableDataManager::GetText("sk_reconnecting"); }
// Two title and content pairs begin with REJOIN: this one and the REJOIN_FAILED one below it.
// REJOIN_TIMEOUT and REJOIN_REPLACED are single texts with no title of their own.
std::string REJOIN_TITLE() { return TableDataManager::GetText("sk_rejoin_title"); }
std::string REJOIN_CONTENT() { return TableDataManager::GetText("sk_rejoin_content"); }
std::string REJOIN_FAILED_TITLE() { return TableDataManager::GetText("sk_rejoin_failed_title"); }
std::string REJOIN_FAILED_CONTENT() { return TableDataManager::GetText("sk_rejoin_failed_content"); }
std::string REJOIN_TIMEOUT() { return TableDataManager::GetText("sk_rejoin_timeout"); }
std::string REJOIN_REPLACED() { return TableDataManager::GetText("sk_rejoin_replaced"); }
std::string SPONSOR_BREAK() { return TableDataManager::GetText("sk_sponsor_break"); }
std::string SPONSOR_BREAK_NOTE() { return TableDataManager::GetText("sk_sponsor_break_note"); }
std::string SPONSOR_BREAK_TIP() { return TableDataManager::GetText("sk_sponsor_break_tip"); }
std::string SPONSOR_BREAK_COLLECT() { return TableDataManager::GetText("sk_sponsor_break_collect"); }
std::string SPONSOR_BREAK_WAIT() { return TableDataManager::GetText("sk_sponsor_break_wait"); }
std::string MAPS() { return TableDataManager::GetText("sk_maps"); }
// The three MAP_UNLOCK_ texts are alternatives with no selection logic here. The caller decides
// which condition applies and calls that function; a further condition would need a new key and
// function as well as a new branch at the caller.
std::string MAP_UNLOCK_COIN() { return TableDataManager::GetText("sk_map_unlock_coin"); }
std::string MAP_UNLOCK_ADS() { return TableDataManager::GetText("sk_map_unlock_ads"); }
std::string MAP_UNLOCK_PRECONDITION() { return TableDataManager::GetText("sk_map_unlock_precondition"); }
std::string NO_ADS_TO_WATCH() { return TableDataManager::GetText("sk_no_ads_to_watch"); }
std::string CLICK_VIEW() { return TableDataManager::GetText("sk_click_view"); }
std::string PROFILE() { return TableDataManager::GetText("sk_profile"); }
std::string CONNECTED() { return TableDataManager::GetText("sk_connected"); }
std::string DISCONNECTED() { return TableDataManager::GetText("sk_disconnected"); }
// Only the text for each total is fetched; no figure is read or added up here. The caller supplies
// the number from its own data.
std::string TOTAL_WINS() { return TableDataManager::GetText("sk_total_wins"); }
std::string TOTAL_TURNS() { return TableDataManager::GetText("sk_total_turns"); }
std::string TOTAL_SCORE() { return TableDataManager::GetText("sk_total_score"); }
std::string TOTAL_COINS() { return TableDataManager::GetText("sk_total_coins"); }
// OVERALL, THE_OVERALL_SCORE and OVERALL_SCORE are easily confused, yet they read three different
// keys. Do not merge them on the strength of their names: each key can carry its own wording, and
// replacing one call by another would change what is shown.
std::string OVERALL() { return TableDataManager::GetText("sk_overall"); }
std::string THE_OVERALL_SCORE() { return TableDataManager::GetText("sk_the_overall_score"); }
std::string OVERALL_SCORE() { return TableDataManager::GetText("sk_overall_score"); }
std::string HIGHEST_SCORE() { return TableDataManager::GetText("sk_highest_score"); }
std::string HIGHEST_NUMBER() { return TableDataManager::GetText("sk_highest_number"); }
std::string HIGHEST_GRADE() { return TableDataManager::GetText("sk_highest_grade"); }
std::string FASTEST_SCORE() { return TableDataManager::GetText("sk_fastest_score"); }
std::string FASTEST_OCCUPY() { return TableDataManager::GetText("sk_fastest_occupy"); }
std::string SKIP() { return TableDataManager::GetText("sk_skip"); }
std::string PAUSE() { return TableDataManager::GetText("sk_pause"); }
std::string POWER() { return TableDataManager::GetText("sk_power"); }
std::string SCORE() { return TableDataManager::GetText("sk_score"); }
std::string POINTS() { return TableDataManager::GetText("sk_points"); }
std::string VICTORY() { return TableDataManager::GetText("sk_victory"); }
std::string FAILURE() { return TableDataManager::GetText("sk_failure"); }
std::string RESULT_TITLE() { return TableDataManager::GetText("sk_result_title"); }
std::string RECENT_GAMES() { return TableDataManager::GetText("sk_recent_games"); }
std::string NEW_HIGHEST_SCORE() { return TableDataManager::GetText("sk_new_highest_score"); }
// NEW_TILE_STYLE, the earlier TILE_STYLE and the later NEW_STYLE each have a key of their own. A
// search for "tile_style" finds the first two but misses "sk_new_style", so search for the full
// key before changing any of them.
std::string NEW_TILE_STYLE() { return TableDataManager::GetText("sk_new_tile_style"); }
std::string DOUBLE_COINS_REWARD() { return TableDataManager::GetText("sk_double_coins_reward"); }
// The LEADERBOARD_ texts name different states, but no state is held or tested here. The caller
// maps its own state to one of these functions, and asks again after the state changes, because a
// string it already holds is an independent copy.
std::string LEADERBOARD_SYNCED() { return TableDataManager::GetText("sk_leaderboard_synced"); }
std::string LEADERBOARD_REPORTING() { return TableDataManager::GetText("sk_leaderboard_reporting"); }
std::string LEADERBOARD_DISCONNECT() { return TableDataManager::GetText("sk_leaderboard_disconnect"); }
std::string LEADERBOARD_EXPIRED() { return TableDataManager::GetText("sk_leaderboard_expired"); }
std::string SCORE_DETAIL() { return TableDataManager::GetText("sk_score_detail"); }
std::string SECTION_DETAIL() { return TableDataManager::GetText("sk_section_detail"); }
// The N in the name is not a parameter. Only the key goes to GetText, so the returned text is the
// same whether the caller is dealing with 3 or with 30, and putting the number in is left to the
// caller. WIN_IN_N_ROUND below works the same way.
std::string LEVEL_N() { return TableDataManager::GetText("sk_level_n"); }
std::string WIN_IN_N_ROUND() { return TableDataManager::GetText("sk_win_in_n_round"); }
std::string SCORE_TIPS() { return TableDataManager::GetText("sk_score_tips"); }
std::string ROUND_TIPS() { return TableDataManager::GetText("sk_round_tips"); }
std::string POINT_TIPS() { return TableDataManager::GetText("sk_point_tips"); }
std::string CONFIRM_UNLOCK() { return TableDataManager::GetText("sk_confirm_unlock"); }
std::string NOT_ENOUGH_COINS() { return TableDataManager::GetText("sk_not_enough_coins"); }
std::string NEW_STYLE() { return TableDataManager::GetText("sk_new_style"); }
std::string LOCKED() { return TableDataManager::GetText("sk_locked"); }
std::string EMPTY_SLOT() { return TableDataManager::GetText("sk_empty_slot"); }
// UNLOCK_SLOT is a text in its own right, not a prefix that gets extended: the _ADS and _COIN
// functions each fetch a complete text under their own key.
std::string UNLOCK_SLOT() { return TableDataManager::GetText("sk_unlock_slot"); }
std::string UNLOCK_SLOT_ADS() { return TableDataManager::GetText("sk_unlock_slot_ads"); }
std::string UNLOCK_SLOT_COIN() { return TableDataManager::GetText("sk_unlock_slot_coin"); }
std::string SHARING_HALL_UNDER_CONSTRUCTION() { return TableDataManager::GetText("sk_sharing_hall_under_construction"); }
// The EDITOR_TIPS_ names only partly mirror the EDITOR_ names further down. PLAYERS, SIZE, FOG and
// TERRAIN occur in both groups, but AUTHOR, CYLINDER, SEAT and AUTOMATOR occur only here, and
// ROLLER, SPAWN and GRADE only there. A tip key therefore cannot be derived from the other key by
// inserting "tips_": "sk_editor_roller" would lead to "sk_editor_tips_roller", which no function
// here uses.
std::string EDITOR_TIPS_AUTHOR() { return TableDataManager::GetText("sk_editor_tips_author"); }
std::string EDITOR_TIPS_PLAYERS() { return TableDataManager::GetText("sk_editor_tips_players"); }
std::string EDITOR_TIPS_SIZE() { return TableDataManager::GetText("sk_editor_tips_size"); }
std::string EDITOR_TIPS_CYLINDER() { return TableDataManager::GetText("sk_editor_tips_cylinder"); }
std::string EDITOR_TIPS_SEAT() { return TableDataManager::GetText("sk_editor_tips_seat"); }
std::string EDITOR_TIPS_FOG() { return TableDataManager::GetText("sk_editor_tips_fog"); }
std::string EDITOR_TIPS_AUTOMATOR() { return TableDataManager::GetText("sk_editor_tips_automator"); }
std::string EDITOR_TIPS_TERRAIN() { return TableDataManager::GetText("sk_editor_tips_terrain"); }
std::string DELETE_MAP_TITLE() { return TableDataManager::GetText("sk_delete_map_title"); }
std::string DELETE_MAP_CONTENT() { return TableDataManager::GetText("sk_delete_map_content"); }
std::string COPIED_TO_CLIPBOARD() { return TableDataManager::GetText("sk_copied_to_clipboard"); }
std::string MAP_PARSING_SUCCEEDED() { return TableDataManager::GetText("sk_map_parsing_succeeded"); }
std::string MAP_PARSING_FAILED() { return TableDataManager::GetText("sk_map_parsing_failed"); }
std::string MY_MAPS() { return TableDataManager::GetText("sk_my_maps"); }
std::string EDITOR_PLAYERS() { return TableDataManager::GetText("sk_editor_players"); }
std::string EDITOR_SIZE() { return TableDataManager::GetText("sk_editor_size"); }
std::string EDITOR_ROLLER() { return TableDataManager::GetText("sk_editor_roller"); }
std::string EDITOR_SPAWN() { return TableDataManager::GetText("sk_editor_spawn"); }
std::string EDITOR_FOG() { return TableDataManager::GetText("sk_editor_fog"); }
std::string EDITOR_TERRAIN() { return TableDataManager::GetText("sk_editor_terrain"); }
std::string EDITOR_GRADE() { return TableDataManager::GetText("sk_editor_grade"); }
std::string TEST() { return TableDataManager::GetText("sk_test"); }
std::string COPY() { return TableDataManager::GetText("sk_copy"); }
std::string PASTE() { return TableDataManager::GetText("sk_paste"); }
std::string EDITOR_PLAIN() { return TableDataManager::GetText("sk_editor_plain"); }
std::string EDITOR_STRONGHOLD() { return TableDataManager::GetText("sk_editor_stronghold"); }
std::string EDITOR_MOUNTAIN() { return TableDataManager::GetText("sk_editor_mountain"); }
std::string EDITOR_OCEAN() { return TableDataManager::GetText("sk_editor_ocean"); }
std::string EDITOR_TEST_NOT_READY() { return TableDataManager::GetText("sk_editor_test_not_ready"); }
std::string EDITOR_HOLLOW() { return TableDataManager::GetText("sk_editor_hollow"); }
std::string EDITOR_NONE() { return TableDataManager::GetText("sk_editor_none"); }
std::string EDITOR_IDLE() { return TableDataManager::GetText("sk_editor_idle"); }
std::string EDITOR_NORMAL() { return TableDataManager::GetText("sk_editor_normal"); }
std::string EDITOR_HARD() { return TableDataManager::GetText("sk_editor_hard"); }
std::string EDITOR_CRAZY() { return TableDataManager::GetText("sk_editor_crazy"); }
std::string PLACE() { return TableDataManager::GetText("sk_place"); }
std::string ERASE() { return TableDataManager::GetText("sk_erase"); }
// TERRAIN, EDITOR_TERRAIN and EDITOR_TIPS_TERRAIN are separate lookups, so this text can change
// without touching the editor's two.
std::string TERRAIN() { return TableDataManager::GetText("sk_terrain"); }
std::string FORCE() { return TableDataManager::GetText("sk_force"); }
std::string CREEPS() { return TableDataManager::GetText("sk_creeps"); }
std::string BLOCKS() { return TableDataManager::GetText("sk_blocks"); }
// In these names the N may stand first, as in N_TILE, or last, as in PLAYER_N, TEAM_N and
// CHAPTER_N. As no number is passed in any of the four, the caller has to insert it into the
// returned text.
std::string N_TILE() { return TableDataManager::GetText("sk_n_tile"); }
std::string PLAYER_N() { return TableDataManager::GetText("sk_player_n"); }
std::string TEAM_N() { return TableDataManager::GetText("sk_team_n"); }
std::string CHAPTER_N() { return TableDataManager::GetText("sk_chapter_n"); }
std::string CHAPTER_UNLOCK() { return TableDataManager::GetText("sk_chapter_unlock"); }
std::string IN_DEVELOPMENT() { return TableDataManager::GetText("sk_in_development"); }
std::string NEED_STARS_TO_UNLOCK() { return TableDataManager::GetText("sk_need_stars_to_unlock"); }
std::string NEED_PASS_PREV_GATE() { return TableDataManager::GetText("sk_need_pass_prev_gate"); }
std::string FIRST_PASS_REWARD() { return TableDataManager::GetText("sk_first_pass_reward"); }
std::string ADD_A_STAR() { return TableDataManager::GetText("sk_add_a_star"); }
std::string TOURNAMENT_UNLOCK_NEED() { return TableDataManager::GetText("sk_tournament_unlock_need"); }
std::string EDITOR_UNLOCK_NEED() { return TableDataManager::GetText("sk_editor_unlock_need"); }
// EXPAND and GROWUP form two parallel sets with the same three endings: _TIPS, _NON_TIPS and
// _END_TIPS. Code that switches between the two has to switch the whole set, since each of the six
// functions reads its own key.
std::string EXPAND_TIPS() { return TableDataManager::GetText("sk_expand_tips"); }
std::string EXPAND_NON_TIPS() { return TableDataManager::GetText("sk_expand_non_tips"); }
std::string EXPAND_END_TIPS() { return TableDataManager::GetText("sk_expand_end_tips"); }
std::string GROWUP_TIPS() { return TableDataManager::GetText("sk_growup_tips"); }
std::string GROWUP_NON_TIPS() { return TableDataManager::GetText("sk_growup_non_tips"); }
std::string GROWUP_END_TIPS() { return TableDataManager::GetText("sk_growup_end_tips"); }
std::string FINISH_TIPS() { return TableDataManager::GetText("sk_finish_tips"); }
std::string WAITING_TIPS() { return TableDataManager::GetText("sk_waiting_tips"); }
std::string ACCELERATE_TIPS() { return TableDataManager::GetText("sk_accelerate_tips"); }
// Here TIPS comes first in the name, while the functions just above end in it. The keys follow the
// same order, so a search by the "_tips" ending does not find this one or the next.
std::string TIPS_NEED_MORE_STYLE() { return TableDataManager::GetText("sk_tips_need_more_style"); }
std::string TIPS_NEED_PASS_DIFF() { return TableDataManager::GetText("sk_tips_need_pass_diff"); }
std::string UNABLE_TO_CLOSE_THE_FOG() { return TableDataManager::GetText("sk_unable_to_close_the_fog"); }
std::string HAS_BEEN_DEFEATED() { return TableDataManager::GetText("sk_has_been_defeated"); }
std::string IDLE() { return TableDataManager::GetText("sk_idle"); }
std::string ONLINE() { return TableDataManager::GetText("sk_online"); }
std::string ASSIST_TITLE() { return TableDataManager::GetText("sk_assist_title"); }
std::string PRODUCTION_STAFF() { return TableDataManager::GetText("sk_production_staff"); }
// The BUBBLE_ texts are numbered in two parts, and the second part runs to a different end in each
// group: 5, 3, 2, 3, 2, 2 and 4 for groups 1 to 7, which makes 21 functions. Code that steps
// through a group needs that group's own limit; with a limit of 5 throughout, group 3 would run
// past BUBBLE_3_2 to numbers that have no function.
std::string BUBBLE_1_1() { return TableDataManager::GetText("sk_bubble_1_1"); }
std::string BUBBLE_1_2() { return TableDataManager::GetText("sk_bubble_1_2"); }
std::string BUBBLE_1_3() { return TableDataManager::GetText("sk_bubble_1_3"); }
std::string BUBBLE_1_4() { return TableDataManager::GetText("sk_bubble_1_4"); }
std::string BUBBLE_1_5() { return TableDataManager::GetText("sk_bubble_1_5"); }
std::string BUBBLE_2_1() { return TableDataManager::GetText("sk_bubble_2_1"); }
std::string BUBBLE_2_2() { return TableDataManager::GetText("sk_bubble_2_2"); }
std::string BUBBLE_2_3() { return TableDataManager::GetText("sk_bubble_2_3"); }
std::string BUBBLE_3_1() { return TableDataManager::GetText("sk_bubble_3_1"); }
std::string BUBBLE_3_2() { return TableDataManager::GetText("sk_bubble_3_2"); }
std::string BUBBLE_4_1() { return TableDataManager::GetText("sk_bubble_4_1"); }
std::string BUBBLE_4_2() { return TableDataManager::GetText("sk_bubble_4_2"); }
std::string BUBBLE_4_3() { return TableDataManager::GetText("sk_bubble_4_3"); }
std::string BUBBLE_5_1() { return TableDataManager::GetText("sk_bubble_5_1"); }
std::string BUBBLE_5_2() { return TableDataManager::GetText("sk_bubble_5_2"); }
std::string BUBBLE_6_1() { return TableDataManager::GetText("sk_bubble_6_1"); }
std::string BUBBLE_6_2() { return TableDataManager::GetText("sk_bubble_6_2"); }
std::string BUBBLE_7_1() { return TableDataManager::GetText("sk_bubble_7_1"); }
std::string BUBBLE_7_2() { return TableDataManager::GetText("sk_bubble_7_2"); }
std::string BUBBLE_7_3() { return TableDataManager::GetText("sk_bubble_7_3"); }
std::string BUBBLE_7_4() { return TableDataManager::GetText("sk_bubble_7_4"); }
std::string LEAVE_ROOM_TITLE() { return TableDataManager::GetText("sk_leave_room_title"); }
std::string LEAVE_ROOM_CONTENT() { return TableDataManager::GetText("sk_leave_room_content"); }
std::string SURRENDER_TITLE() { return TableDataManager::GetText("sk_surrender_title"); }
std::string SURRENDER_CONTENT() { return TableDataManager::GetText("sk_surrender_content"); }
// Distinct from HAS_BEEN_DEFEATED above, which has its own key, so the caller has to know which of
// the two events took place before it asks for a text.
std::string HAS_SURRENDERED() { return TableDataManager::GetText("sk_has_surrendered"); }
std::string NEEDS_STRONGHOLD_LINK() { return TableDataManager::GetText("sk_needs_stronghold_link"); }

// Hands out key names, not texts, and never calls TableDataManager, so its result does not depend
// on any table contents. The span is a read-only view that owns nothing: copying it copies a
// pointer and a length, and the caller must not free anything. The list is written by hand, so
// adding an accessor does not add its key here, and having an accessor is no proof that a key is
// listed.
std::span<const char* const> Keys() {
    // The array must be static because the function returns a view of it. As an ordinary local it
    // would be gone on return and the span would point at dead storage. The length is left out so
    // that the compiler counts the entries, and a key added or removed needs no second edit. Both
    // const words matter: one protects the characters, the other the pointers, and together they
    // match the element type of the returned span.
    static const char* const kKeys[] = {
        "sk_abc",
        "sk_and",
        "sk_or",
        "sk_add",
        "sk_sub",
        "sk_mul",
        "sk_div",
        "sk_percent",
        "sk_cash",
        "sk_language_label",
        "sk_time_second",
        "sk_time_minute",
        "sk_time_hour",
        "sk_time_day",
        "sk_coin",
        "sk_round",
        "sk_s_round",
        "sk_round_s",
        "sk_challenge",
        "sk_tournament",
        "sk_editor",
        "sk_continue",
        "sk_create_game",
        "sk_tile_style",
        "sk_player_number",
        "sk_game_grade",
        "sk_start",
        "sk_collection",
        "sk_achievements",
        "sk_received",
        "sk_leaderboards",
        "sk_reset_after",
        "sk_old_version",
        "sk_settings",
        "sk_language",
        "sk_on",
        "sk_off",
        "sk_sound",
        "sk_show_number_1",
        "sk_game_rules",
        "sk_delete_profile",
        "sk_delete_profile_title",
        "sk_delete_profile_content",
        "sk_watch_video_title",
        "sk_watch_video_content",
        "sk_quit_game_title",
        "sk_quit_game_content",
        "sk_sponsor_break",
        "sk_sponsor_break_note",
        "sk_sponsor_break_tip",
        "sk_sponsor_break_collect",
        "sk_sponsor_break_wait",
        "sk_maps",
        "sk_map_unlock_coin",
        "sk_map_unlock_ads",
        "sk_map_unlock_precondition",
        "sk_no_ads_to_watch",
        "sk_click_view",
        "sk_profile",
        "sk_connected",
        "sk_disconnected",
        "sk_total_wins",
        "sk_total_turns",
        "sk_total_score",
        "sk_total_coins",
        "sk_overall",
        "sk_the_overall_score",
        "sk_overall_score",
        "sk_highest_score",
        "sk_highest_number",
        "sk_highest_grade",
        "sk_fastest_score",
        "sk_fastest_occupy",
        "sk_skip",
        "sk_pause",
        "sk_power",
        "sk_score",
        "sk_points",
        "sk_victory",
        "sk_failure",
        "sk_result_title",
        "sk_recent_games",
        "sk_new_highest_score",
        "sk_new_tile_style",
        "sk_double_coins_reward",
        "sk_leaderboard_synced",
        "sk_leaderboard_reporting",
        "sk_leaderboard_disconnect",
        "sk_leaderboard_expired",
        "sk_score_detail",
        "sk_section_detail",
        "sk_level_n",
        "sk_win_in_n_round",
        "sk_score_tips",
        "sk_round_tips",
        "sk_point_tips",
        "sk_confirm_unlock",
        "sk_not_enough_coins",
        "sk_new_style",
        "sk_locked",
        "sk_empty_slot",
        "sk_unlock_slot",
        "sk_unlock_slot_ads",
        "sk_unlock_slot_coin",
        "sk_sharing_hall_under_construction",
        "sk_editor_tips_author",
        "sk_editor_tips_players",
        "sk_editor_tips_size",
        "sk_editor_tips_cylinder",
        "sk_editor_tips_seat",
        "sk_editor_tips_fog",
        "sk_editor_tips_automator",
        "sk_editor_tips_terrain",
        "sk_delete_map_title",
        "sk_delete_map_content",
        "sk_copied_to_clipboard",
        "sk_map_parsing_succeeded",
        "sk_map_parsing_failed",
        "sk_my_maps",
        "sk_editor_players",
        "sk_editor_size",
        "sk_editor_roller",
        "sk_editor_spawn",
        "sk_editor_fog",
        "sk_editor_terrain",
        "sk_editor_grade",
        "sk_test",
        "sk_copy",
        "sk_paste",
        "sk_editor_plain",
        "sk_editor_stronghold",
        "sk_editor_mountain",
        "sk_editor_ocean",
        "sk_editor_hollow",
        "sk_editor_none",
        "sk_editor_idle",
        "sk_editor_normal",
        "sk_editor_hard",
        "sk_editor_crazy",
        "sk_place",
        "sk_erase",
        "sk_terrain",
        "sk_force",
        "sk_creeps",
        "sk_blocks",
        "sk_n_tile",
        "sk_player_n",
        "sk_team_n",
        "sk_chapter_n",
        "sk_chapter_unlock",
        "sk_in_development",
        "sk_need_stars_to_unlock",
        "sk_need_pass_prev_gate",
        "sk_first_pass_reward",
        "sk_add_a_star",
        "sk_tournament_unlock_need",
        "sk_editor_unlock_need",
        "sk_expand_tips",
        "sk_expand_non_tips",
        "sk_expand_end_tips",
        "sk_growup_tips",
        "sk_growup_non_tips",
        "sk_growup_end_tips",
        "sk_finish_tips",
        "sk_waiting_tips",
        "sk_accelerate_tips",
        "sk_tips_need_more_style",
        "sk_tips_need_pass_diff",
        "sk_unable_to_close_the_fog",
        "sk_has_been_defeated",
        "sk_idle",
        "sk_online",
        "sk_assist_title",
        "sk_production_staff",
        "sk_bubble_1_1",
        "sk_bubble_1_2",
        "sk_bubble_1_3",
        "sk_bubble_1_4",
        "sk_bubble_1_5",
        "sk_bubble_2_1",
        "sk_bubble_2_2",
        "sk_bubble_2_3",
        "sk_bubble_3_1",
        "sk_bubble_3_2",
        "sk_bubble_4_1",
        "sk_bubble_4_2",
        "sk_bubble_4_3",
        "sk_bubble_5_1",
        "sk_bubble_5_2",
        "sk_bubble_6_1",
        "sk_bubble_6_2",
        "sk_bubble_7_1",
        "sk_bubble_7_2",
        "sk_bubble_7_3",
        "sk_bubble_7_4",
        "sk_leave_room_title",
        "sk_leave_room_content",
        "sk_surrender_title",
        "sk_surrender_content",
        "sk_has_surrendered",
        "sk_needs_stronghold_link",
    };
    // The array converts to a span here and its length comes from the array type: with three
    // entries the caller would get a span of size 3. Storing the array in a plain pointer first
    // would lose that length. Repeated calls return views of the same storage, valid for as long
    // as the program runs normally.
    return kKeys;
}

}  // namespace hex::LocalText
