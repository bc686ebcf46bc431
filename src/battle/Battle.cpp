/*
 * Puts a battle together from the parts it owns and the store and session it is lent, and keeps
 * track of which battle is current. Without one made current, the game's own is built on first
 * use. That battle reaches its records through a forwarding store, so a later Storage::Install
 * takes effect without rebuilding it.
 */
#include "battle/Battle.h"

#include "base/Storage.h"
#include "records/Session.h"

namespace hex {
namespace {

// The game's store can be installed and replaced while the program runs; the current battle
// always speaks to the installed one.
class InstalledStore final : public IKeyValueStore {
public:
    bool Has(const std::string& key) const override { return Storage::Instance().Has(key); }
    std::optional<std::string> Get(const std::string& key) const override { return Storage::Instance().Get(key); }
    ReadResult TryGet(const std::string& key, std::string& value) const override {
        return Storage::Instance().TryGet(key, value);
    }
    bool Set(const std::string& key, const std::string& value) override { return Storage::Instance().Set(key, value); }
    bool Delete(const std::string& key) override { return Storage::Instance().Delete(key); }
    // Forwarded whole, so the installed store runs it as its one transaction.
    bool WriteBatch(const std::vector<Change>& changes) override { return Storage::Instance().WriteBatch(changes); }
};

}  // namespace

// Members are built in the order the class declares them, whatever the order here. The hub takes
// references to the core and the recorder, so it must stay declared after both.
Battle::Battle(IKeyValueStore& store, Session& session)
    : _store(&store), _session(&session), _recorder(store, session), _core(*this), _hub(_core, _recorder) {}

namespace {

Session*& GameSessionSlot() {
    static Session* session = nullptr;
    return session;
}

Battle& GameBattle() {
    // Declared before the battle that borrows them, the store and the session are also destroyed
    // after it.
    static InstalledStore store;
    static Session own;
    static Battle battle(store, GameSessionSlot() != nullptr ? *GameSessionSlot() : own);
    return battle;
}

Battle*& CurrentSlot() {
    static Battle* current = nullptr;
    return current;
}

}  // namespace

Battle& Battle::Current() {
    Battle* current = CurrentSlot();
    return current != nullptr ? *current : GameBattle();
}

void Battle::MakeCurrent(Battle* battle) { CurrentSlot() = battle; }

void Battle::UseGameSession(Session& session) { GameSessionSlot() = &session; }

std::int32_t Battle::NewSeed() { return _seedSource ? _seedSource() : RandomX::DefaultSeed(); }

// The lent store and session and the seed source stay in place.
void Battle::Reset() {
    _bus.Reset();
    _recorder.Reset();
    _hub.Reset();
    _core.Reset();
}

}  // namespace hex
