// The stored profile through the SQLite store: a save interrupted by the process being killed
// leaves the last saved profile readable.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "base/Log.h"
#include "base/Storage.h"
#include "records/Archive.h"
#include "records/Session.h"
#include "store/KeyValueStore.h"

namespace hex {
namespace {

namespace fs = std::filesystem;

// Saves the profile over and over with a growing coin count and a growing list, reporting
// each save that returned.
[[noreturn]] void SaverChild(const fs::path& folder, int reportFd) {
    auto store = KeyValueStore::Open(folder);
    if (!store) _exit(3);
    Session data;
    if (!GameHelper::LoadArchive(data, *store, ArchiveKey::Profile)) _exit(4);
    for (;;) {
        data.TheProfile.Coin += 1;
        data.TheProfile.RecordKeys.push_back("ar" + std::to_string(data.TheProfile.Coin % 20));
        if (data.TheProfile.RecordKeys.size() > 20) data.TheProfile.RecordKeys.erase(data.TheProfile.RecordKeys.begin());
        data.TheProfile.GetSubtotal(1000 + data.TheProfile.Coin % 50).TotalWins += 1;
        if (!GameHelper::SaveArchive(data, *store, ArchiveKey::Profile)) _exit(5);
        const int coin = data.TheProfile.Coin;
        if (write(reportFd, &coin, sizeof coin) != static_cast<ssize_t>(sizeof coin)) _exit(6);
    }
}

TEST(ProfileSave, KillingTheProcessDuringSavesNeverLosesTheLastSavedProfile) {
    const fs::path folder = fs::temp_directory_path() / ("hexpanse-profile-" + std::to_string(getpid()));
    fs::remove_all(folder);
    std::mt19937 delays(11);
    int saved = 0;
    for (int round = 0; round < 10; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            SaverChild(folder, fds[1]);
        }
        close(fds[1]);
        // Kill only once the saver is saving, at a moment its next save may be half done.
        int coin = 0;
        const bool started = read(fds[0], &coin, sizeof coin) == static_cast<ssize_t>(sizeof coin);
        if (started) saved = coin;
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + delays() % 40));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(started && WIFSIGNALED(status)) << "the saver stopped on its own, code " << WEXITSTATUS(status);
        while (read(fds[0], &coin, sizeof coin) == static_cast<ssize_t>(sizeof coin)) saved = coin;
        close(fds[0]);

        auto store = KeyValueStore::Open(folder);
        ASSERT_TRUE(store);
        Session data;
        LogCapture log;
        ASSERT_TRUE(GameHelper::LoadArchive(data, *store, ArchiveKey::Profile)) << "round " << round;
        EXPECT_FALSE(store->Has(ArchiveKey::Backup(ArchiveKey::Profile)));
        // The one save that may have committed without being reported is newer, never older.
        EXPECT_GE(data.TheProfile.Coin, saved) << "round " << round;
        EXPECT_LE(data.TheProfile.Coin, saved + 1) << "round " << round;
    }
    EXPECT_GE(saved, 10) << "the saver really saved between the kills";
    fs::remove_all(folder);
}

}  // namespace
}  // namespace hex
