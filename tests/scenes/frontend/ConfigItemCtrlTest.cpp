/*
 * Checks the selector that steps through a list of integers with previous and next arrows. Each
 * test registers a callback, fills the list with Init() and moves the selection, then compares the
 * index with the direction code the callback received. The code tells a plain step from one that
 * ran into an end, whether or not the selector wraps there.
 */
#include <gtest/gtest.h>

#include "scenes/frontend/ConfigItemCtrl.h"

namespace hex::test {
namespace {

using C = ConfigItemCtrl;

struct Step {
    const char* Name;
    bool Loop;
    int Start;
    int Move;  // -1 Prev, 1 Next
    int Index;
    int Dir;
};

TEST(ConfigItemCtrlTest, EndsStopOrWrapAndTheCallbackHearsWhichEndWasHit) {
    // An end is reported when the step starts there, not when it arrives there: from index 1 to 2
    // is a plain DIR_NEXT, while another step from 2 gives DIR_NEXT_TAIL, with or without a wrap
    // to 0.
    const std::vector<Step> steps = {
        {"tail, no wrap", false, 2, 1, 2, C::DIR_NEXT_TAIL},
        {"tail, wrap", true, 2, 1, 0, C::DIR_NEXT_TAIL},
        {"head, no wrap", false, 0, -1, 0, C::DIR_PREV_HEAD},
        {"head, wrap", true, 0, -1, 2, C::DIR_PREV_HEAD},
        {"middle forward", false, 1, 1, 2, C::DIR_NEXT},
        {"middle back", true, 1, -1, 0, C::DIR_PREV},
    };
    for (const Step& s : steps) {
        ConfigItemCtrl c;
        std::vector<int> heard;
        // Registered before Init(), because Init() itself makes the first call, with DIR_NONE for
        // a start inside the list.
        c.OnSetCurrent([&heard](int dir) { heard.push_back(dir); });
        c.Init({10, 20, 30}, s.Start, s.Loop);
        ASSERT_EQ(heard, std::vector<int>{C::DIR_NONE}) << s.Name;
        if (s.Move > 0) c.Next();
        else c.Prev();
        EXPECT_EQ(c.CurrentIndex(), s.Index) << s.Name;
        // The values are ten times the position counted from one, so index 2 must give 30.
        EXPECT_EQ(c.Current(), 10 * (s.Index + 1)) << s.Name;
        EXPECT_EQ(heard.back(), s.Dir) << s.Name;
        EXPECT_EQ(c.Loop(), s.Loop);
    }
}

TEST(ConfigItemCtrlTest, SetCurrentDirectTakesOnlyAValueOfTheList) {
    ConfigItemCtrl c;
    int calls = 0, last = 99;
    c.OnSetCurrent([&](int dir) {
        ++calls;
        last = dir;
    });
    // The 7 stands at indices 1 and 2 to show which of two equal values is taken. The counter is
    // then reset to drop the call made by Init().
    c.Init({5, 7, 7, 9}, 0, false);
    calls = 0;
    c.SetCurrentDirect(4);
    EXPECT_EQ(calls, 0) << "a value not in the list changes nothing and calls nothing";
    EXPECT_EQ(c.CurrentIndex(), 0);
    c.SetCurrentDirect(7);
    EXPECT_EQ(c.CurrentIndex(), 1) << "the first position of the value";
    EXPECT_EQ(last, C::DIR_NONE);
    EXPECT_EQ(calls, 1);
}

TEST(ConfigItemCtrlTest, ALockedSelectorIgnoresTheArrowsAndAnOutOfRangeStartIsAnEnd) {
    ConfigItemCtrl c;
    std::vector<int> heard;
    c.OnSetCurrent([&heard](int dir) { heard.push_back(dir); });
    // Start 7 is past the last index, so it is pulled back to 2 and reported as the tail instead
    // of DIR_NONE.
    c.Init({1, 2, 3}, 7, false);
    EXPECT_EQ(c.CurrentIndex(), 2);
    EXPECT_EQ(heard.back(), C::DIR_NEXT_TAIL);
    c.SetTurnable(false);
    c.Prev();
    EXPECT_EQ(c.CurrentIndex(), 2);
    // The only call so far is the one from Init(): a locked arrow does not even notify.
    EXPECT_EQ(heard.size(), 1u);
    c.SetTurnable(true);
    c.Prev();
    EXPECT_EQ(c.CurrentIndex(), 1);

    ConfigItemCtrl empty;
    // Wrapping is on while there is nothing to wrap around, so Next() must cope with a count of
    // zero and leave the index at 0.
    empty.Init({}, 0, true);
    EXPECT_EQ(empty.Current(), 0) << "an empty list has no value but does not fail";
    empty.Next();
    EXPECT_EQ(empty.CurrentIndex(), 0);
}

}  // namespace
}  // namespace hex::test
