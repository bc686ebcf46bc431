// The settings form on a canvas: its modes, pastes through the paste check, the test guard and
// deleting.
#include <gtest/gtest.h>

#include "base/Storage.h"
#include "scenes/frontend/UiNotificationName.h"
#include "base/Base64.h"
#include "base/Log.h"
#include "base/Zlib.h"
#include "battle/NotificationCenter.h"
#include "battle/NotificationName.h"
#include "content/LocalText.h"
#include "scenes/frontend/GameData.h"
#include "scenes/HudFixture.h"
#include "scenes/editor/CreatorFormCtrl.h"
#include "scenes/editor/MapSettings.h"
#include "scenes/frontend/HomePage.h"
#include "scenes/frontend/PopupRootCtrl.h"
#include "scenes/frontend/TextFormat.h"

namespace hex::test {
namespace {

// Remembers the editor's bus messages.
class BusLog final : public INotificationSubscriber {
public:
    // Joining and leaving the bus is tied to the object's lifetime, so the bus never keeps a
    // pointer to a dead log. Tests create it after opening the form, which leaves the messages of
    // opening out.
    BusLog() { NotificationCenter::Instance().AddSubscriber(this); }
    ~BusLog() override { NotificationCenter::Instance().RemoveSubscriber(this); }
    // Only these four names are recorded. A test that expects an exact list therefore says nothing
    // about other messages on the bus.
    std::vector<std::string> AttentionList() override {
        namespace N = NotificationName;
        return {N::NotifyEditorPaste, N::NotifyEditorDelete, N::NotifySceneJump, N::NotifyEditorMapName};
    }
    void Notify(const Notification& n) override { Names.push_back(n.name); }
    std::vector<std::string> Names;
};

// Each test gets a popup root on the canvas and a fresh profile, with slot 1 as the one being
// edited. Its map is stored under the key "cm1".
class CreatorFormTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        RegisterFrontendTemplates();
        canvas->AddChild(BuildPopupRoot());
        GameData::Instance().TheProfile = Profile{};
        GameData::Instance().EditorMapSlot = 1;
    }
    void TearDown() override {
        // The return page is global and would otherwise carry over into the next test.
        GameData::Instance().HomeReturnPage.clear();
        HudTest::TearDown();
    }
    // Pushes a form onto the popup root and enters it in the given mode. The form edits the
    // caller's MapInfo in place, which is how tests read its results, so that object must outlive
    // the form.
    CreatorFormCtrl* Open(MapInfo& info, CreatorFormCtrl::Mode mode) {
        UiNode* panel = PopupRootCtrl::Instance()->PushSubPanel(BuildCreatorForm(), false, false);
        auto* form = panel->Get<CreatorFormCtrl>();
        if (mode == CreatorFormCtrl::Mode::Create) form->Create(info);
        else if (mode == CreatorFormCtrl::Mode::Load) form->Load(info);
        else form->Detail(info);
        // Lets the new panel finish its set-up before a test touches it.
        Frames(2);
        return form;
    }
    // A map ready to test: two participants, each with a stronghold.
    static MapInfo Ready() {
        MapInfo m;
        m.MapCol = 9;
        m.MapRow = 7;
        m.MaxPlayers = 2;
        MapSettings::InitPlayers(m, 2, "Ann");
        // The 63 cells are 9 columns times 7 rows. Cells 0 and 20 are then replaced by the two
        // strongholds.
        m.MapData.assign(63, 0x8001u);
        m.MapData[0] = 0x00030102u;
        m.MapData[20] = 0x00030202u;
        return m;
    }
};

TEST_F(CreatorFormTest, CreateHidesTestAndDeleteUntilAPasteSucceeds) {
    MapInfo info;
    CreatorFormCtrl* form = Open(info, CreatorFormCtrl::Mode::Create);
    EXPECT_FALSE(form->TestButton->ActiveSelf());
    EXPECT_FALSE(form->DeleteButton->ActiveSelf());
    // Create fills the participant list up to MaxPlayers, even though the map passed in was
    // untouched.
    EXPECT_EQ(info.Players.size(), static_cast<std::size_t>(info.MaxPlayers));
    BusLog bus;
    MapInfo shared = Ready();
    shared.Players.clear();  // no participant list: the defaults
    form->DataStringField->SetText(shared.ToText(), false);
    form->OnDataString();
    EXPECT_TRUE(form->TestButton->ActiveSelf());
    EXPECT_TRUE(form->DeleteButton->ActiveSelf());
    EXPECT_EQ(info.MapCol, 9);
    ASSERT_EQ(info.Players.size(), 2u);
    // The participant at index 1 gets the number 1, as index 0 is the person.
    EXPECT_EQ(info.Players[1].Name, Format(LocalText::PLAYER_N(), 1));
    MapInfo stored;
    ASSERT_TRUE(MapInfo::Load(Storage::Instance(), 1, stored));
    // A successful paste is in the store at once, without closing the form, and matches the map in
    // memory.
    EXPECT_EQ(stored.ToText(), info.ToText());
    EXPECT_EQ(bus.Names, std::vector<std::string>{NotificationName::NotifyEditorPaste});
}

TEST_F(CreatorFormTest, ARefusedTextChangesNothing) {
    MapInfo info = Ready();
    ASSERT_TRUE(MapInfo::Save(Storage::Instance(), 1, info));
    // The raw stored strings are kept, so even a rewrite with a different encoding would count as
    // a change.
    const std::string slotBefore = *store.Get("cm1");
    const std::string profileBefore = store.Get("Archive_Profile").value_or("");
    const std::string infoBefore = info.ToText();
    CreatorFormCtrl* form = Open(info, CreatorFormCtrl::Mode::Load);
    BusLog bus;
    MapInfo tooMany = Ready();
    tooMany.MaxPlayers = 14;
    const std::string good = Ready().ToText();
    // The texts fail for different reasons: one is not encoded data, one is cut in half, one is
    // tiny but unpacks to 1 MiB of zeros, and one is well formed with too many participants.
    const std::vector<std::pair<const char*, std::string>> texts = {
        {"damaged", "not a map!"},
        {"truncated", good.substr(0, good.size() / 2)},
        {"zlib bomb", Base64::Encode(Zlib::Compress(Bytes(1 << 20, 0), 9))},
        {"14 participants", tooMany.ToText()},
    };
    for (const auto& [what, text] : texts) {
        // A new capture for each text, so an earlier refusal cannot satisfy the check for a later
        // one.
        LogCapture log;
        form->DataStringField->SetText(text, false);
        form->OnDataString();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Map text refused")) << what;
        EXPECT_EQ(info.ToText(), infoBefore) << what;
        EXPECT_EQ(*store.Get("cm1"), slotBefore) << what;
        EXPECT_EQ(store.Get("Archive_Profile").value_or(""), profileBefore) << what;
    }
    // Empty text does nothing at all.
    form->DataStringField->SetText("  \n", false);
    form->OnDataString();
    // The log was opened before the loop, so this covers the four refused texts as well as the
    // blank one.
    EXPECT_TRUE(bus.Names.empty());
}

TEST_F(CreatorFormTest, DetailIsReadOnlyAndOnlyLeaves) {
    MapInfo info = Ready();
    CreatorFormCtrl* form = Open(info, CreatorFormCtrl::Mode::Detail);
    EXPECT_FALSE(form->NameField->Interactable);
    EXPECT_FALSE(form->MaxPlayersField->Interactable);
    EXPECT_FALSE(form->CylinderToggle->Interactable);
    for (Button* hidden : {form->TestButton, form->DeleteButton, form->EnterButton, form->DataStringButton})
        EXPECT_FALSE(hidden->ActiveSelf());
    EXPECT_TRUE(form->ExitButton->ActiveSelf());
    BusLog bus;
    form->Exit();
    EXPECT_EQ(bus.Names, std::vector<std::string>{NotificationName::NotifySceneJump});
}

TEST_F(CreatorFormTest, TestWaitsForAPlayableMap) {
    MapInfo info = Ready();
    info.MapData[20] = 0x00030201u;  // seat 2 holds no stronghold
    CreatorFormCtrl* form = Open(info, CreatorFormCtrl::Mode::Load);
    BusLog bus;
    // Nothing may be posted, above all no scene jump. The person gets a tip in the form instead.
    form->Test();
    EXPECT_TRUE(bus.Names.empty());
    EXPECT_TRUE(form->TipBubble->ActiveSelf());
    EXPECT_EQ(form->TipBubble->Text, LocalText::EDITOR_TEST_NOT_READY());
}

TEST_F(CreatorFormTest, StrengthAndTeamListsTurnThroughTheirEntries) {
    MapInfo info = Ready();
    // Replaces the two participants from Ready with three, so that one row can be turned while
    // another shows that it was left alone.
    MapSettings::InitPlayers(info, 3, "Ann");
    info.MaxPlayers = 3;
    CreatorFormCtrl* form = Open(info, CreatorFormCtrl::Mode::Load);
    form->SwitchPlayerTeam();
    Frames(1);
    PlayerConfigCtrl* row = form->Configs[1];
    EXPECT_FALSE(form->Configs[0]->Strength->GetNode()->ActiveSelf());  // the person's row has none
    EXPECT_EQ(row->StrengthText->Text, LocalText::EDITOR_NORMAL());
    EXPECT_EQ(row->TeamText->Text, Format(LocalText::TEAM_N(), 2));
    struct Step {
        Button* arrow;
        int automator;
        std::uint32_t ally;
        std::string strength;
    };
    // The steps build on each other, each starting where the last one ended. Strength goes 1, 2,
    // 3, idle, and one step back from idle gives 3 again. Ally goes 2, 4, 1: it doubles for each
    // team instead of counting, and turns round after the third.
    const Step steps[] = {
        {row->Strength->NextGo, 2, 2, LocalText::EDITOR_HARD()},
        {row->Strength->NextGo, 3, 2, LocalText::EDITOR_CRAZY()},
        {row->Strength->NextGo, Player::AUTOMATOR_IDLE, 2, LocalText::EDITOR_IDLE()},  // round to the first
        {row->Team->NextGo, Player::AUTOMATOR_IDLE, 4, LocalText::EDITOR_IDLE()},
        {row->Team->NextGo, Player::AUTOMATOR_IDLE, 1, LocalText::EDITOR_IDLE()},
        {row->Strength->PrevGo, 3, 1, LocalText::EDITOR_CRAZY()},
    };
    for (const Step& s : steps) {
        s.arrow->Press();
        EXPECT_EQ(info.Players[1].Automator, s.automator);
        EXPECT_EQ(info.Players[1].Ally, s.ally);
        EXPECT_EQ(row->StrengthText->Text, s.strength);
    }
    EXPECT_EQ(row->TeamText->Text, Format(LocalText::TEAM_N(), 1));
    EXPECT_EQ(info.Players[2].Automator, 1);  // the other rows keep theirs
    // Closing the panel is what writes these edits, so the stored map is read only after the form
    // has gone.
    PopupRootCtrl::Instance()->PopSubPanel(form->GetNode());
    Frames(1);  // closing saves the edits
    MapInfo stored;
    ASSERT_TRUE(MapInfo::Load(Storage::Instance(), 1, stored));
    EXPECT_EQ(stored.Players[1].Automator, 3);
}

TEST_F(CreatorFormTest, TheFormStaysWholeOnEveryScreen) {
    for (const Vec2 screen : {Vec2{360, 640}, Vec2{1080, 1920}, Vec2{1280, 720}, Vec2{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(screen.x) + " x " + std::to_string(screen.y));
        // The canvas takes its new size before the form is opened, so the form is built for that
        // screen.
        canvas->Resize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        MapInfo info = Ready();
        CreatorFormCtrl* form = Open(info, CreatorFormCtrl::Mode::Load);
        canvas->Layout();
        Frames(1);
        for (const UiNode* part : {static_cast<const UiNode*>(form->CloseButton), static_cast<const UiNode*>(form->EnterButton),
                                   static_cast<const UiNode*>(form->NameField)}) {
            const Rect r = part->ScreenRect();
            EXPECT_GE(r.x, 0) << part->Name();
            EXPECT_GE(r.y, 0) << part->Name();
            // Half a pixel is allowed for rounding in the layout.
            EXPECT_LE(r.x + r.w, screen.x + 0.5f) << part->Name();
            EXPECT_LE(r.y + r.h, screen.y + 0.5f) << part->Name();
        }
        // The form refers to the MapInfo of this round, so it has to be gone before the round ends
        // and the map with it.
        PopupRootCtrl::Instance()->PopSubPanel(form->GetNode());
        Frames(1);
    }
}

TEST_F(CreatorFormTest, DeletingDoesNotWriteTheMapBack) {
    GameData::Instance().TheProfile.EditorSlots[1] = 1;
    MapInfo info = Ready();
    ASSERT_TRUE(MapInfo::Save(Storage::Instance(), 1, info));
    CreatorFormCtrl* form = Open(info, CreatorFormCtrl::Mode::Load);
    // Closing normally saves pending edits. This one is left open on purpose, to show that the
    // close after a delete does not bring "cm1" back.
    form->NameField->SetText("Renamed", false);
    form->OnName();  // an edit not saved yet
    BusLog bus;
    form->DeleteSlot();
    Frames(2);  // the form is gone
    EXPECT_FALSE(store.Get("cm1").has_value());
    // The slot keeps its entry with state 0, so it is empty but still unlocked.
    EXPECT_EQ(*GameData::Instance().TheProfile.EditorSlots.Find(1), 0);
    EXPECT_EQ(bus.Names, std::vector<std::string>{NotificationName::NotifyEditorDelete});
}

// A store that dies after a number of writes, as a killed game leaves its file; a batch is one
// write (one transaction of the SQLite store).
class DyingStore final : public IKeyValueStore {
public:
    bool Has(const std::string& key) const override { return inner.Has(key); }
    std::optional<std::string> Get(const std::string& key) const override { return inner.Get(key); }
    // Alive comes first, so a refused write never reaches the inner store. Reads go on working,
    // which lets the form carry on as if only its saving had stopped.
    bool Set(const std::string& key, const std::string& value) override { return Alive() && inner.Set(key, value); }
    bool Delete(const std::string& key) override { return Alive() && inner.Delete(key); }
    bool WriteBatch(const std::vector<Change>& changes) override { return Alive() && inner.WriteBatch(changes); }
    MemoryKeyValueStore inner;
    // Large enough that nothing fails until a test lowers it.
    int writesLeft = 1 << 20;

private:
    // Every attempt counts, refused ones too. With one write left the first call sees 1 and
    // passes, and the second sees 0 and fails, as do all after it.
    bool Alive() { return writesLeft-- > 0; }
};

TEST_F(CreatorFormTest, AKilledSaveNeverLeavesASlotApartFromItsMap) {
    using Mode = CreatorFormCtrl::Mode;
    struct Case {
        const char* what;
        bool filledBefore;
        Mode mode;
        // A plain function pointer, so the actions cannot capture and get everything through the
        // form.
        void (*act)(CreatorFormCtrl&);
    };
    const Case cases[] = {
        {"delete", true, Mode::Load, [](CreatorFormCtrl& f) { f.DeleteSlot(); }},
        {"enter a new map", false, Mode::Create, [](CreatorFormCtrl& f) {
             f.NameField->SetText("Fresh", false);
             f.OnName();
             f.Enter();
         }},
        {"paste", false, Mode::Create, [](CreatorFormCtrl& f) {
             f.DataStringField->SetText(Ready().ToText(), false);
             f.OnDataString();
         }},
    };
    for (const Case& c : cases) {
        // A slot's state and its map are two keys. If they were saved in separate writes, stopping
        // after the first would leave one without the other, while a single batch keeps both or
        // neither.
        for (int writes = 0; writes <= 2; ++writes) {
            SCOPED_TRACE(std::string(c.what) + ", killed after " + std::to_string(writes) + " writes");
            DyingStore dying;
            Profile& profile = GameData::Instance().TheProfile;
            profile = Profile{};
            profile.EditorSlots[1] = c.filledBefore ? 1 : 0;
            // Preparation goes to the inner store directly and uses up none of the allowed writes.
            dying.inner.Set("Archive_Profile", profile.ToJson());
            MapInfo info = c.filledBefore ? Ready() : MapInfo{};
            if (c.filledBefore) ASSERT_TRUE(MapInfo::Save(dying.inner, 1, info));
            // The game's battle speaks to the installed store, as in the game.
            Storage::Install(&dying);
            Battle::MakeCurrent(nullptr);
            LogCapture log;
            CreatorFormCtrl* form = Open(info, c.mode);
            // Set after opening, so the limit counts only the action and the closing that follows
            // it.
            dying.writesLeft = writes;
            c.act(*form);
            PopupRootCtrl::Instance()->PopSubPanel(form->GetNode());
            Frames(2);  // the form is gone and has saved what it still held
            const std::optional<Profile> stored = Profile::FromJson(*dying.inner.Get("Archive_Profile"));
            ASSERT_TRUE(stored);
            const int* state = stored->EditorSlots.Find(1);
            ASSERT_NE(state, nullptr);
            // The rule under test: the stored profile calls the slot filled exactly when its map
            // is there, whichever write was the last.
            EXPECT_EQ(*state == 1, dying.inner.Has("cm1"));
            // The store is a local of this round, so the shared one is installed again before it
            // goes.
            Storage::Install(&store);
            Battle::MakeCurrent(&battle);
        }
    }
}

}  // namespace
}  // namespace hex::test
