#include <gtest/gtest.h>

#include <set>
#include <string>

#include "scenes/frontend/UiNotificationName.h"

namespace hex {
namespace {

// The scenes' names and the battle's share one bus: no name may mean two things.
TEST(UiNotificationNameTest, SceneAndBattleNamesAreDistinctBusNames) {
    std::set<std::string> names(NotificationName::All.begin(), NotificationName::All.end());
    for (const std::string name : NotificationName::AllUi) {
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_TRUE(name.rfind("Notify", 0) == 0 || name.rfind("Protocol", 0) == 0 || name.rfind("Backend", 0) == 0) << name;
    }
    EXPECT_EQ(names.size(), 62u);
}

}  // namespace
}  // namespace hex
