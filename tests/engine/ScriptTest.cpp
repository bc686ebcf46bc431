/*
 * Covers the parser of scripted input and the identifier a device keeps. Script text becomes one
 * list of steps ordered by time, in which a gesture is broken into finger presses and releases; a
 * bad line yields no script but a message naming the fault. The identifier is read through
 * whichever store is installed, so its test installs one in memory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/Storage.h"
#include "engine/Device.h"
#include "engine/Script.h"

namespace hex {
namespace {

TEST(Script, GesturesExpandIntoTimedFingerSteps) {
    std::string error;
    auto s = Script::Parse("# comment\n0.5 tap 10 20\n+1 drag 0 0 100 0 0.5\n2 pinch 50 50 100 200 0.2\n3 shot a.png\n", &error);
    ASSERT_TRUE(s) << error;
    const auto& steps = s->Steps();
    ASSERT_GE(steps.size(), 6u);
    EXPECT_EQ(steps[0].K, Script::Step::Down);
    EXPECT_DOUBLE_EQ(steps[0].At, 0.5);
    EXPECT_EQ(steps[1].K, Script::Step::Up);
    // the drag starts 1 s after the tap line and ends on its target
    auto firstDragDown = std::find_if(steps.begin() + 2, steps.end(), [](auto& st) { return st.K == Script::Step::Down; });
    // The search skips the first two steps, the tap's own down and up. "+1" counts from the
    // previous line's time: 0.5 + 1 = 1.5.
    EXPECT_DOUBLE_EQ(firstDragDown->At, 1.5);
    int pinchFingers = 0;
    for (auto& st : steps)
        if (st.K == Script::Step::Down && st.Finger > 0) ++pinchFingers;
    // Only fingers numbered above 0 are counted, which leaves out the presses of the tap and the
    // drag.
    EXPECT_EQ(pinchFingers, 2);
    EXPECT_EQ(steps.back().K, Script::Step::Shot);
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_LE(steps[i - 1].At, steps[i].At);
}

TEST(Script, BadLinesAreRefusedWithTheirLineNumber) {
    const struct {
        const char* Text;
        const char* Fragment;
    } cases[] = {
        {"1 jump 3 4", "line 1: unknown command"},
        {"1 tap 3", "tap needs 2 numbers"},
        {"x tap 1 2", "bad time"},
        {"-1 tap 1 2", "bad time"},
        {"\n2 shot ../../etc/x.png", "line 2: a shot is a file name"},
        {"1 shot /tmp/x.png", "a shot is a file name"},
        {"1 key nosuchkey", "unknown key"},
        {"1 text \"open", "text needs an argument"},
        {"1", "a time needs a command"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Script::Parse(c.Text, &error)) << c.Text;
        EXPECT_NE(error.find(c.Fragment), std::string::npos) << c.Text << " -> " << error;
    }
}

TEST(Device, UniqueIdentifierIsMadeOnceAndKept) {
    MemoryKeyValueStore store;
    Storage::Install(&store);
    const std::string id = Device::UniqueIdentifier();
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(Device::UniqueIdentifier(), id);
    EXPECT_EQ(store.Get(Device::UNIQUE_ID_KEY), id);
    // The store is a local object, so it is taken out before it goes out of scope.
    Storage::Install(nullptr);
}

}  // namespace
}  // namespace hex
