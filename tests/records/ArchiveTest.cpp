/*
 * Checks how GameHelper saves and loads the profile and the options, above all that a save which
 * is damaged or cannot be read is not lost. Each test works on a key-value store in memory and a
 * Session, and compares the stored text with the session after each step. Two wrapper stores bring
 * about failures that the plain store does not show: one refuses writes by key suffix, the other
 * fails to read one key. The failure tests load first and then save, since the load finds the
 * problem and the following save must respect it.
 */
#include <gtest/gtest.h>

#include "base/Log.h"
#include "base/Storage.h"
#include "records/Archive.h"
#include "records/Session.h"

namespace hex {
namespace {

// A store that refuses writes to keys with a given suffix.
class RefusingStore final : public IKeyValueStore {
public:
    explicit RefusingStore(std::string suffix) : _suffix(std::move(suffix)) {}
    bool Has(const std::string& key) const override { return _inner.Has(key); }
    std::optional<std::string> Get(const std::string& key) const override { return _inner.Get(key); }
    bool Set(const std::string& key, const std::string& value) override {
        // The length test comes first because the unsigned subtraction would wrap for a key
        // shorter than the suffix. With ".bad" and "Archive_Profile", the comparison starts at 15
        // - 4 = 11, sees "file" and lets the write through.
        if (key.size() >= _suffix.size() && key.compare(key.size() - _suffix.size(), _suffix.size(), _suffix) == 0)
            return false;
        return _inner.Set(key, value);
    }
    bool Delete(const std::string& key) override { return _inner.Delete(key); }

private:
    MemoryKeyValueStore _inner;
    std::string _suffix;
};

// A store whose reads of one key fail (a busy or failing disk) while the value is there.
class UnreadableStore final : public IKeyValueStore {
public:
    explicit UnreadableStore(std::string key) : _key(std::move(key)) {}
    bool Has(const std::string& key) const override { return _inner.Has(key); }
    std::optional<std::string> Get(const std::string& key) const override {
        // An empty result looks just like a missing key; only TryGet below can tell the two apart.
        if (key == _key) return std::nullopt;
        return _inner.Get(key);
    }
    ReadResult TryGet(const std::string& key, std::string& value) const override {
        if (key == _key) return ReadResult::Failed;
        return IKeyValueStore::TryGet(key, value);
    }
    bool Set(const std::string& key, const std::string& value) override { return _inner.Set(key, value); }
    bool Delete(const std::string& key) override { return _inner.Delete(key); }
    // Reaches past the blocked reads, so a test can see what is really stored under the key.
    MemoryKeyValueStore& Inner() { return _inner; }

private:
    MemoryKeyValueStore _inner;
    std::string _key;
};

class ArchiveTest : public ::testing::Test {
protected:
    MemoryKeyValueStore store;
    Session data;
};

TEST_F(ArchiveTest, SaveThenLoadRestoresTheSession) {
    data.TheProfile.Coin = 321;
    data.TheProfile.RecordKeys = {"ar0"};
    data.TheOptions.SoundEnabled = false;
    ASSERT_TRUE(GameHelper::SaveArchive(data, store, ArchiveKey::Profile));
    ASSERT_TRUE(GameHelper::SaveArchive(data, store, ArchiveKey::Options));
    EXPECT_EQ(store.Get("Archive_Profile"), data.TheProfile.ToJson());

    // A new Session makes sure that the values checked below come from the store.
    data = Session{};
    EXPECT_TRUE(GameHelper::LoadArchive(data, store, ArchiveKey::Profile));
    EXPECT_TRUE(GameHelper::LoadArchive(data, store, ArchiveKey::Options));
    EXPECT_EQ(data.TheProfile.Coin, 321);
    EXPECT_EQ(data.TheProfile.RecordKeys, std::vector<std::string>{"ar0"});  // appended once, not twice
    EXPECT_FALSE(data.TheOptions.SoundEnabled);
}

TEST_F(ArchiveTest, MissingKeyKeepsTheSessionAndUnknownKeysDoNothing) {
    data.TheProfile.Coin = 5;
    // A missing save counts as success, as on a first start, and the session keeps its values.
    EXPECT_TRUE(GameHelper::LoadArchive(data, store, ArchiveKey::Profile));
    EXPECT_EQ(data.TheProfile.Coin, 5);
    EXPECT_FALSE(GameHelper::LoadArchive(data, store, "Archive_Other"));
    EXPECT_FALSE(GameHelper::SaveArchive(data, store, "Archive_Other"));
    EXPECT_FALSE(store.Has("Archive_Other"));
}

TEST_F(ArchiveTest, DamagedSaveIsKeptAsABackupAndTheGameStartsAnew) {
    for (const char* key : {ArchiveKey::Profile, ArchiveKey::Options}) {
        // The text breaks off after a readable Coin of 12. The profile must come back new, with
        // neither that 12 nor the 99 set below.
        const std::string damaged = "{\"Coin\":12,\"Language\":tru";
        store.Set(key, damaged);
        data.TheProfile.Coin = 99;
        LogCapture log;
        EXPECT_FALSE(GameHelper::LoadArchive(data, store, key));
        EXPECT_TRUE(log.Contains(LogLevel::Error, key)) << key;
        EXPECT_EQ(store.Get(ArchiveKey::Backup(key)), damaged);
        EXPECT_EQ(store.Get(key), damaged);  // untouched until the next save
        if (std::string(key) == ArchiveKey::Profile) {
            EXPECT_EQ(data.TheProfile, Profile{});
        }
        // The next save writes the new state; the backup stays.
        EXPECT_TRUE(GameHelper::SaveArchive(data, store, key));
        EXPECT_NE(store.Get(key), damaged);
        EXPECT_EQ(store.Get(ArchiveKey::Backup(key)), damaged);
    }
}

TEST_F(ArchiveTest, DamagedSaveThatCannotBeBackedUpIsNeverOverwritten) {
    // Lets the damaged save itself be written but refuses its backup, whose key ends in this
    // suffix.
    RefusingStore refusing(".bad");
    refusing.Set(ArchiveKey::Profile, "not json");
    LogCapture log;
    EXPECT_FALSE(GameHelper::LoadArchive(data, refusing, ArchiveKey::Profile));
    // Without a backup the stored text is the only copy, so the save has to fail instead of
    // replacing it.
    EXPECT_FALSE(GameHelper::SaveArchive(data, refusing, ArchiveKey::Profile));
    EXPECT_EQ(refusing.Get(ArchiveKey::Profile), "not json");
    EXPECT_TRUE(GameHelper::SaveArchive(data, refusing, ArchiveKey::Options));  // the other key is not affected
}

TEST_F(ArchiveTest, SaveThatFailsToReadIsNotTakenForNoSave) {
    UnreadableStore unreadable(ArchiveKey::Profile);
    unreadable.Inner().Set(ArchiveKey::Profile, "{\"Coin\": 900}");
    LogCapture log;
    // The value exists and is valid, so treating the failed read as a missing key would start a
    // new profile and lose the 900 coins at the next save.
    EXPECT_FALSE(GameHelper::LoadArchive(data, unreadable, ArchiveKey::Profile));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "could not be read"));
    EXPECT_FALSE(GameHelper::SaveArchive(data, unreadable, ArchiveKey::Profile)) << "a new profile must not replace the unread one";
    EXPECT_EQ(unreadable.Inner().Get(ArchiveKey::Profile), "{\"Coin\": 900}");
}

}  // namespace
}  // namespace hex
