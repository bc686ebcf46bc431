/*
 * Checks that the profile and the options survive being written as JSON and read back, and that
 * odd stored values are handled by kind. Reading starts from a new object and lays the stored
 * values over it, then repairs numbers that are out of range. Text of the wrong shape or type is
 * refused as a whole, with a reason for the profile. The remaining tests cover lookups, the
 * overall score and the language taken from the device, a process-wide setting that has to be in
 * place before an Options object is made.
 */
#include <gtest/gtest.h>

#include "records/Options.h"
#include "records/Profile.h"

namespace hex {
namespace {

TEST(ProfileJson, NewProfileWritesFieldsInOrderWithoutIndentation) {
    const std::string json = Profile{}.ToJson();
    // rfind with position 0 can only match at the very start, which makes it a test for a prefix.
    EXPECT_EQ(json.rfind(R"({"UserName":"咯咯","Coin":0,"UseTileStyle":1001,)", 0), 0u) << json;
    EXPECT_NE(json.find(R"("TileStyles":{"1001":1,"1002":1,"1003":1},"GateStars":{},"Maps":{"1001":true},)"
                        R"("EditorSlots":{"0":0,"1":0},"RecordKeys":[],"Subtotals":{},)"),
              std::string::npos)
        << json;
    // The expected ending is 13 characters long, so this compares exactly the tail and shows that
    // AdsCount is the last field.
    EXPECT_EQ(json.substr(json.size() - 13), R"("AdsCount":0})");
}

TEST(ProfileJson, RoundTripKeepsEveryValueAndTheOrderEntriesWereAdded) {
    Profile p;
    p.UserName = "Ünïcödé 名前";
    p.Coin = 1234;
    p.SetTileStyle(1009, 1);
    p.SetTileStyle(1004, 1);  // after 1009: stays after it
    p.GateStars[1013] = 3;
    p.GateStars[1002] = 1;
    p.Maps[1003] = false;
    p.AddEditorSlot(4);
    p.RecordKeys = {"ar3", "ar0"};
    // GetSubtotal also makes map 1002 owned, so the round trip covers a change in Maps as well.
    p.GetSubtotal(1002) = {500, 6, 3, 2, 40, 900, 30};
    p.FastestScore = 77;
    p.FastestOccupy = 5;
    p.Achievements[1105] = Achieve(1105);
    p.Achievements[1001] = {};
    p.Achievements[1001].Entry = 1001;
    p.Achievements[1001].Progress = 3;
    p.Achievements[1001].Received = true;
    p.AdsCount = 9;

    const std::optional<Profile> back = Profile::FromJson(p.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, p);
    // The text keeps the order of the entries, so comparing it catches a reordering that equal
    // values might not reveal.
    EXPECT_EQ(back->ToJson(), p.ToJson());
}

TEST(ProfileJson, StoredValuesOverlayANewProfile) {
    struct Case {
        const char* json;
        Profile expected;
    };
    // Builds the expected profile from a new one, so each case spells out only what differs from
    // the defaults.
    auto with = [](auto change) {
        Profile p;
        change(p);
        return p;
    };
    // In the RecordKeys repair case below, the repeated ar3, the names that do not start with ar
    // and ar20 are dropped, which leaves ar3 and ar4 in their order.
    const Case cases[] = {
        // The starting styles cannot be lost.
        {R"({"TileStyles":{"1005":1}})", with([](Profile& p) { p.TileStyles[1005] = 1; })},
        // A stored key replaces the default value; slot 1 stays unlocked.
        {R"({"EditorSlots":{"0":1}})", with([](Profile& p) { p.EditorSlots[0] = 1; })},
        {R"({"Maps":{"1001":false,"1004":true}})", with([](Profile& p) {
             p.Maps[1001] = false;
             p.Maps[1004] = true;
         })},
        {R"({"RecordKeys":["ar0","ar1"]})", with([](Profile& p) { p.RecordKeys = {"ar0", "ar1"}; })},
        // Check() caps the grade.
        {R"({"Subtotals":{"1002":{"HighestGrade":7,"TotalWins":2}}})", with([](Profile& p) {
             p.Subtotals[1002].HighestGrade = 4;
             p.Subtotals[1002].TotalWins = 2;
         })},
        // An achievement record is created with its entry.
        {R"({"Achievements":{"1003":{"Progress":2}}})", with([](Profile& p) {
             // The stored text has no entry number of its own; it comes from the key 1003.
             p.Achievements[1003] = Achieve(1003);
             p.Achievements[1003].Progress = 2;
         })},
        // Check() repairs what a later step counts with, indexes by or stores under.
        {R"({"UseTileStyle":-1})", Profile{}},
        {R"({"TileStyles":{"1001":0,"1005":1},"UseTileStyle":1009})", with([](Profile& p) {
             p.TileStyles[1001] = 0;
             p.TileStyles[1005] = 1;
             // Style 1009 is not owned and 1001 is stored as 0, so the choice falls to 1002, the
             // first style that is owned.
             p.UseTileStyle = 1002;
         })},
        {R"({"UseGameGrade":0,"UseMapSize":-3,"Coin":-50,"AdsCount":-1})", Profile{}},
        {R"({"UseGameGrade":9})", with([](Profile& p) { p.UseGameGrade = 4; })},
        {R"({"GateStars":{"1001":7,"1002":-1}})", with([](Profile& p) {
             // Stars are held between 0 and 3: 7 becomes 3 and -1 becomes 0.
             p.GateStars[1001] = 3;
             p.GateStars[1002] = 0;
         })},
        {R"({"EditorSlots":{"0":5}})", with([](Profile& p) { p.EditorSlots[0] = 1; })},
        {R"({"RecordKeys":["Archive_Profile","ar3","ar3","rh1","ar20","ar4"]})",
         with([](Profile& p) { p.RecordKeys = {"ar3", "ar4"}; })},
        {R"({"Subtotals":{"1001":{"HighestGrade":-2,"HighestNumber":99,"TotalWins":-4}}})", with([](Profile& p) {
             // The number is capped at 12, while the negative grade and wins go back to 0, which
             // is why only one field differs here.
             p.Subtotals[1001].HighestNumber = 12;
         })},
        // Unknown keys are skipped, missing keys keep the defaults.
        {R"({"Coin":50,"Future":{"x":[1,2]}})", with([](Profile& p) { p.Coin = 50; })},
        {"{}", Profile{}},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<Profile> p = Profile::FromJson(c.json, &error);
        ASSERT_TRUE(p) << c.json << ": " << error;
        EXPECT_EQ(*p, c.expected) << c.json << " read as " << p->ToJson();
    }
}

TEST(ProfileJson, TextThatIsNotAProfileIsRefusedWithAReason) {
    // These are refused, not repaired: 1.5 is not cut to 1, and the key 12x is not read as 12.
    // 4294967296 is 2 to the power of 32 and would wrap to 0 in a 32-bit integer.
    const char* cases[] = {
        "",
        "{\"Coin\":",
        "[1,2]",
        "null",
        R"({"Coin":"12"})",
        R"({"Coin":1.5})",
        R"({"Coin":4294967296})",
        R"({"UserName":7})",
        R"({"Maps":{"1001":1}})",
        R"({"TileStyles":{"abc":1}})",
        R"({"TileStyles":{"12x":1}})",
        R"({"TileStyles":[1,2]})",
        R"({"RecordKeys":"ar0"})",
        R"({"RecordKeys":[0]})",
        R"({"Subtotals":{"1001":5}})",
        R"({"Achievements":{"1001":{"Received":1}}})",
        "{\"UserName\":\"\xff\"}",  // not UTF-8
    };
    for (const char* text : cases) {
        std::string error;
        EXPECT_FALSE(Profile::FromJson(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(ProfileJson, ANameThatIsNotUtf8StillSaves) {
    Profile p;
    // The byte 0xff never occurs in UTF-8. Reading would refuse it, so writing has to turn it into
    // something that can be read back; what it becomes is left open, and only the first three
    // letters are compared.
    p.UserName = "bad\xff";
    const std::optional<Profile> back = Profile::FromJson(p.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->UserName.substr(0, 3), "bad");
}

TEST(Profile, Lookups) {
    Profile p;
    EXPECT_EQ(p.GetTileStyle(1002), 1);
    EXPECT_EQ(p.GetTileStyle(1500), 0);
    EXPECT_EQ(p.GetGateStars(1001), 0);
    EXPECT_EQ(p.HighestScore(1002), 0);
    EXPECT_FALSE(p.Subtotals.Contains(1002));  // asking creates nothing

    p.AddEditorSlot(0);  // present: keeps its value
    p.EditorSlots[0] = 1;
    p.AddEditorSlot(0);
    p.AddEditorSlot(2);
    // Slot 0 keeps the 1 set by hand although it was added again, slot 1 is there from the start,
    // and slot 2 is new and begins at 0.
    EXPECT_EQ(p.EditorSlots, (IntMap<int>{{0, 1}, {1, 0}, {2, 0}}));

    // Statistics for a map the person does not own make it owned.
    p.GetSubtotal(1003).HighestScore = 40;
    EXPECT_EQ(p.Maps, (IntMap<bool>{{1001, true}, {1003, true}}));
    EXPECT_EQ(p.HighestScore(1003), 40);
}

TEST(Profile, OverallScoreSumsOwnedMapsOnly) {
    Profile fresh;
    EXPECT_EQ(fresh.GetOverallScore(), 0);
    EXPECT_TRUE(fresh.Subtotals.Contains(1001));  // the owned map's empty statistics

    Profile p;
    p.GetSubtotal(1001).HighestScore = 100;
    p.GetSubtotal(1002).HighestScore = 20;
    p.GetSubtotal(1003).HighestScore = 5;
    // GetSubtotal made all three maps owned. Setting this one to false takes its 5 points out of
    // the sum, leaving 100 + 20 = 120 although its statistics remain.
    p.Maps[1003] = false;
    EXPECT_EQ(p.GetOverallScore(), 120);
}

TEST(OptionsJson, RoundTripAndRepair) {
    // Has to come before the first Options, whose initial language is taken from it.
    Options::SetDeviceLanguage("ja_JP.UTF-8");
    Options o;
    EXPECT_EQ(o.Language, kLanguage::Japanese);
    EXPECT_EQ(o.ToJson(), R"({"Language":3,"SoundEnabled":true,"ShowNumber1":true})");
    o.Language = kLanguage::French;
    o.SoundEnabled = false;
    EXPECT_EQ(Options::FromJson(o.ToJson()), o);

    // A language the game does not have falls back to the device's.
    for (const char* text : {R"({"Language":9})", R"({"Language":6})", R"({"Language":-1})"}) {
        const std::optional<Options> read = Options::FromJson(text);
        ASSERT_TRUE(read) << text;
        EXPECT_EQ(read->Language, kLanguage::Japanese) << text;
    }
    // 5 is a language the game has, so it is kept and not replaced by the device's.
    EXPECT_EQ(Options::FromJson(R"({"Language":5})").value_or(Options{}).Language, kLanguage::Traditional);
    // A value of the wrong type is refused, unlike a language number out of range, which is
    // repaired.
    EXPECT_FALSE(Options::FromJson(R"({"SoundEnabled":"yes"})"));
    // Clears the process-wide setting so that later tests do not start in Japanese.
    Options::SetDeviceLanguage("");
}

TEST(Options, InitialLanguageFromTheDevice) {
    // Only Simplified Chinese and Japanese are picked up from the device. French and Traditional
    // exist in the game, yet fr_FR and zh_TW start in English, so a person has to choose those
    // languages in the options.
    const std::pair<const char*, kLanguage> cases[] = {
        {"zh_CN.UTF-8", kLanguage::Simplified}, {"zh", kLanguage::Simplified},
        {"zh-Hans-CN", kLanguage::Simplified},  {"zh_SG", kLanguage::Simplified},
        {"zh_TW.UTF-8", kLanguage::English},    {"zh-Hant", kLanguage::English},
        {"ja", kLanguage::Japanese},            {"ja_JP.eucJP", kLanguage::Japanese},
        {"de_DE.UTF-8", kLanguage::English},    {"fr_FR", kLanguage::English},
        {"C", kLanguage::English},              {"", kLanguage::English},
    };
    for (const auto& [locale, expected] : cases) EXPECT_EQ(Options::LanguageOf(locale), expected) << locale;
}

}  // namespace
}  // namespace hex
