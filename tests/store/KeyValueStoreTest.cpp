/*
 * Tests the key-value store on real folders, and the command-line flag that chooses its folder.
 * The simple tests open a store, close it and look at what a second opening finds, or offer it a
 * path it must refuse. The last test forks a writer, kills it at a varying moment and checks that
 * no value reported as stored was lost, set back or torn. For that, a value can be rebuilt from
 * its number alone, and the number's remainder by the key count names its key.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "base/Log.h"
#include "store/DataDir.h"
#include "store/KeyValueStore.h"

namespace hex {
namespace {

namespace fs = std::filesystem;

// Only names a folder and removes it at the end. Creating it is left to the test or to the store,
// so opening a store in a folder that does not exist is covered too.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        _path = fs::temp_directory_path() / ("hexstore-test-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    }
    ~TempDir() {
        // With an error code remove_all reports failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        fs::remove_all(_path, ec);
    }
    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::string out(static_cast<std::size_t>(fs::file_size(p)), '\0');
    in.read(out.data(), static_cast<std::streamsize>(out.size()));
    return out;
}

TEST(KeyValueStore, KeepsValuesAcrossReopeningAndCreatesTheFolder) {
    TempDir dir;
    const fs::path folder = dir.Path() / "nested" / "data";
    // The length is given because the zero byte would otherwise end the string after "a".
    const std::string binary("a\0b\xff\n", 5);
    {
        auto store = KeyValueStore::Open(folder);
        ASSERT_TRUE(store);
        EXPECT_FALSE(store->Has("Archive_Profile"));
        EXPECT_FALSE(store->Get("Archive_Profile"));
        EXPECT_TRUE(store->Set("Archive_Profile", "{\"Coin\":5}"));
        EXPECT_TRUE(store->Set("Archive_Profile", "{\"Coin\":6}"));  // replaces
        EXPECT_TRUE(store->Set("empty", ""));
        EXPECT_TRUE(store->Set(binary, binary));
        EXPECT_TRUE(store->Set("gone", "x"));
        EXPECT_TRUE(store->Delete("gone"));
        EXPECT_TRUE(store->Delete("never there"));
    }
    // The first store was closed at the end of its block, so these values come from disk.
    auto store = KeyValueStore::Open(folder);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Get("Archive_Profile"), "{\"Coin\":6}");
    EXPECT_TRUE(store->Has("empty"));
    EXPECT_EQ(store->Get("empty"), "");
    EXPECT_EQ(store->Get(binary), binary);
    EXPECT_FALSE(store->Has("gone"));
}

TEST(KeyValueStore, AFileThatIsNotAStoreIsReportedAndLeftUntouched) {
    TempDir dir;
    fs::create_directories(dir.Path());
    const fs::path file = dir.Path() / "store.sqlite";
    const std::string content = "my holiday notes, not a database\n" + std::string(5000, 'z');
    std::ofstream(file, std::ios::binary) << content;

    LogCapture log;
    std::string error;
    EXPECT_FALSE(KeyValueStore::Open(dir.Path(), &error));
    EXPECT_NE(error.find("not"), std::string::npos);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "store.sqlite"));
    EXPECT_EQ(ReadFile(file), content);
    // A refused file must not gain a write-ahead log beside it either.
    EXPECT_FALSE(fs::exists(dir.Path() / "store.sqlite-wal"));
}

TEST(KeyValueStore, AFolderThatCannotBeMadeIsReported) {
    TempDir dir;
    fs::create_directories(dir.Path());
    std::ofstream(dir.Path() / "file") << "x";
    LogCapture log;
    // "file" is a regular file, so no folder can be made beneath it.
    EXPECT_FALSE(KeyValueStore::Open(dir.Path() / "file" / "sub"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "folder"));
}

TEST(DataDir, TheFlagOverridesTheDefaultAndLeavesOtherArguments) {
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> folder;  // none: the default folder
        std::vector<std::string> rest;
    };
    const std::vector<Case> cases = {
        {{"--headless"}, std::nullopt, {"--headless"}},
        {{"--data-dir", "/tmp/a", "--headless"}, "/tmp/a", {"--headless"}},
        {{"x", "--data-dir=/tmp/b"}, "/tmp/b", {"x"}},
    };
    for (const Case& c : cases) {
        // FromArgs edits the list it is given, taking out the flag and its value, so it works on a
        // copy.
        std::vector<std::string> args = c.args;
        const auto folder = DataDir::FromArgs(args);
        ASSERT_TRUE(folder);
        EXPECT_EQ(*folder, c.folder ? fs::path(*c.folder) : KeyValueStore::DefaultFolder());
        EXPECT_EQ(args, c.rest);
    }
    // A flag without a folder is an error in both spellings and does not fall back to the default.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--data-dir"}, std::vector<std::string>{"--data-dir="}}) {
        std::string error;
        EXPECT_FALSE(DataDir::FromArgs(bad, &error));
        EXPECT_FALSE(error.empty());
    }
}

// Values are long and self-describing, so a torn write would show as a value that does not
// match its own number.
std::string ValueFor(long n) {
    std::string v = "v" + std::to_string(n) + ":";
    // Seeded with the number, so the parent rebuilds the very bytes the child wrote. Sizes run
    // from 2000 to 31999.
    std::mt19937 gen(static_cast<unsigned>(n));
    const std::size_t size = 2000 + static_cast<std::size_t>(gen() % 30000);
    while (v.size() < size) v += static_cast<char>('a' + gen() % 26);
    return v;
}

long NumberOf(const std::string& value) {
    if (value.size() < 3 || value[0] != 'v') return -1;
    // For "v12:abc" the colon is at 3, so the two characters after the 'v' give 12.
    return std::stol(value.substr(1, value.find(':') - 1));
}

constexpr int kKeys = 40;

// Writes values n, n+1, ... to keys n % kKeys and reports each number on the pipe once Set returned.
[[noreturn]] void WriterChild(const fs::path& folder, long first, int reportFd) {
    Log::SetSink([](LogLevel, std::string_view) {});
    auto store = KeyValueStore::Open(folder);
    // _exit skips the exit handlers inherited from the test process. The codes 3, 4 and 5 tell the
    // parent which step failed.
    if (!store) _exit(3);
    for (long n = first;; ++n) {
        if (!store->Set("k" + std::to_string(n % kKeys), ValueFor(n))) _exit(4);
        // So short a write to a pipe is atomic, so a kill cannot leave half a number. It comes
        // after Set, so a number in the pipe stands for a stored value.
        if (write(reportFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(5);
    }
}

TEST(KeyValueStore, EveryCommittedValueSurvivesAWriterKilledMidWrite) {
    TempDir dir;
    std::map<int, long> committed;  // key -> last number the writer reported as stored
    long next = 0;
    long reports = 0;
    std::mt19937 delays(7);
    for (int round = 0; round < 25; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriterChild(dir.Path(), next, fds[1]);
        }
        // The parent's copy of the write end has to go, or the read loop below would wait forever
        // instead of seeing the end once the child is dead.
        close(fds[1]);
        // Between 20 and 99 ms, so the kills fall at different points of the writing.
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + delays() % 80));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // The child loops until killed; an exit of its own means that opening, storing or
        // reporting failed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own, code " << WEXITSTATUS(status);
        long n = 0;
        // Numbers written before the kill stay in the pipe and can be read after the child's
        // death.
        while (read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) {
            committed[static_cast<int>(n % kKeys)] = n;
            next = n + 1;
            ++reports;
        }
        close(fds[0]);
        // The writer may have committed one value it could not report; continue after it.
        next += kKeys;

        auto store = KeyValueStore::Open(dir.Path());
        ASSERT_TRUE(store);
        for (int k = 0; k < kKeys; ++k) {
            const auto value = store->Get("k" + std::to_string(k));
            // Nothing was reported for this key yet, so it may rightly be absent.
            if (committed.count(k) == 0) continue;
            ASSERT_TRUE(value) << "round " << round << ": key " << k << " lost";
            const long got = NumberOf(*value);
            // Greater is allowed: the last Set may have finished without its report.
            ASSERT_GE(got, committed[k]) << "round " << round << ": key " << k << " went back";
            ASSERT_EQ(got % kKeys, k);
            ASSERT_EQ(*value, ValueFor(got)) << "round " << round << ": key " << k << " torn";
            // A newer value seen after reopening counts as stored from now on, so later rounds
            // must not lose it.
            committed[k] = got;
        }
    }
    EXPECT_GT(reports, 25);  // the writer really wrote between the kills (slow disks sync slowly)
}

}  // namespace
}  // namespace hex
