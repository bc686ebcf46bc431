/*
 * Drives the settings page, its language picker and the credits panel, and builds their node
 * trees. The page reads and edits the one Options object held by GameData: a switch flips its
 * option, redraws itself and saves the options archive. The picker only marks a choice until
 * Confirm stores it, changes the table language and asks for the Home scene. Deleting the profile
 * goes through a confirmation panel, clears the stored keys and then quits. The builders create
 * the nodes, fill the controllers' pointers and attach the listeners; Start then supplies the
 * texts that depend on language or state.
 */
#include "scenes/frontend/SettingsPage.h"

#include "battle/NotificationCenter.h"
#include "scenes/frontend/UiNotificationName.h"
#include "base/Log.h"
#include "base/Storage.h"
#include "content/LocalText.h"
#include "content/TableDataManager.h"
#include "engine/App.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "records/Archive.h"
#include "scenes/frontend/GameData.h"
#include "records/GameService.h"
#include "records/Recorder.h"
#include "scenes/frontend/FrontendCommon.h"
#include "scenes/frontend/PanelStyle.h"
#include "scenes/frontend/PopupRootCtrl.h"
#include "scenes/frontend/StandardHintCtrl.h"

namespace hex {
namespace {

// A reference to the shared options: a write takes effect in memory at once, but lasts only after
// SaveArchive.
Options& TheOptions() { return GameData::Instance().TheOptions; }

void ShowSwitch(Image* back, Label* value, bool on) {
    if (back != nullptr) back->SetColor(on ? SettingsPage::OPTION_GREEN : SettingsPage::OPTION_RED);
    if (value != nullptr) value->Text = on ? LocalText::ON() : LocalText::OFF();
}

}  // namespace

void SettingsPage::Start() { Refresh(); }

// Safe to repeat, since it only copies the current state into the widgets. Each label is optional,
// so a layout may leave some out.
void SettingsPage::Refresh() {
    if (Title != nullptr) Title->Text = LocalText::SETTINGS();
    if (LanguageText != nullptr) LanguageText->Text = LocalText::LANGUAGE();
    if (LanguageValue != nullptr) LanguageValue->Text = LocalText::LANGUAGE_LABEL();
    if (SoundText != nullptr) SoundText->Text = LocalText::SOUND();
    if (ShowNumberText != nullptr) ShowNumberText->Text = LocalText::SHOW_NUMBER_1();
    if (GameRulesText != nullptr) GameRulesText->Text = LocalText::GAME_RULES();
    if (ProductionStaffText != nullptr) ProductionStaffText->Text = LocalText::PRODUCTION_STAFF();
    if (DeleteProfileText != nullptr) DeleteProfileText->Text = LocalText::DELETE_PROFILE();
    ShowSwitch(SoundSwitch, SoundValue, TheOptions().SoundEnabled);
    // Showing the page also brings the audio manager into line with the stored option.
    AudioManager::Instance().SoundEnabled = TheOptions().SoundEnabled;
    ShowSwitch(ShowNumberSwitch, ShowNumberValue, TheOptions().ShowNumber1);
    ShowSignState(GameService::Instance().IsSignedIn());
}

void SettingsPage::SwitchSoundEnabled() {
    TheOptions().SoundEnabled = !TheOptions().SoundEnabled;
    ShowSwitch(SoundSwitch, SoundValue, TheOptions().SoundEnabled);
    // Set before the click is requested below, so that request already falls under the new
    // setting.
    AudioManager::Instance().SoundEnabled = TheOptions().SoundEnabled;
    GameHelper::SaveArchive(ArchiveKey::Options);
    Frontend::Sound(AssetName::UI_Click);
}

void SettingsPage::SwitchShowNumber1() {
    TheOptions().ShowNumber1 = !TheOptions().ShowNumber1;
    ShowSwitch(ShowNumberSwitch, ShowNumberValue, TheOptions().ShowNumber1);
    GameHelper::SaveArchive(ArchiveKey::Options);
    Frontend::Sound(AssetName::UI_Click);
}

void SettingsPage::OpenLanguageSelector() {
    Frontend::Sound(AssetName::UI_Click);
    Frontend::OpenPanel(AssetName::LanguageSelector, false, true, PopupRootCtrl::DEFAULT_ALPHA);
}

void SettingsPage::GameRules() {
    Frontend::Sound(AssetName::UI_Click);
    Frontend::OpenPanel(AssetName::GameAssistant, false, true, PopupRootCtrl::DEFAULT_ALPHA);
}

void SettingsPage::ProductionStaff() {
    Frontend::Sound(AssetName::UI_Click);
    Frontend::OpenPanel(AssetName::ProductionStaff, false, false, 1);
}

// Only opens the question; the deletion waits in OnConfirm. Returns null, with nothing deleted,
// when the panel does not open or has no StandardHintCtrl.
StandardHintCtrl* SettingsPage::DeleteProfile() {
    Frontend::Sound(AssetName::UI_Click);
    UiNode* panel = Frontend::OpenPanel(AssetName::StandardHint, false, true, PopupRootCtrl::DEFAULT_ALPHA);
    auto* hint = panel != nullptr ? panel->Get<StandardHintCtrl>() : nullptr;
    if (hint == nullptr) return nullptr;
    hint->Init(LocalText::DELETE_PROFILE_TITLE(), LocalText::DELETE_PROFILE_CONTENT());
    hint->OnConfirm = [hint] {
        DeleteStoredProfile();
        hint->Close();
        // QuitApplication, when set, takes the place of the normal quit. Either way the stored
        // keys are gone before the app is told to end.
        if (QuitApplication) QuitApplication();
        else App::Instance().Quit();
    };
    hint->OnCancel = [hint] { hint->Close(); };
    return hint;
}

// Works on the store alone: the profile and options in memory stay as they were, which is why
// DeleteProfile quits straight afterwards. The keys are gathered first and deleted in one pass.
void SettingsPage::DeleteStoredProfile() {
    IKeyValueStore& store = Storage::Instance();
    std::vector<std::string> keys = {ArchiveKey::Profile, ArchiveKey::Options, ArchiveKey::Backup(ArchiveKey::Profile),
                                     ArchiveKey::Backup(ArchiveKey::Options)};
    // Each mode keeps a head and a body under separate keys, so these four modes add eight. A new
    // mode with its own recorder keys has to be added here, or its record outlives the profile.
    for (BattleMode mode : {BattleMode::Challenge, BattleMode::Tournament, BattleMode::Multiplayer, BattleMode::Debugging}) {
        keys.push_back(Recorder::GetHeadKey(mode));
        keys.push_back(Recorder::GetBodyKey(mode));
    }
    for (const std::string& key : GameData::Instance().TheProfile.RecordKeys) keys.push_back(key);
    // Recent games the profile lost track of go too: they belong to this profile.
    for (int i = 0; i < Recorder::MAX_ARCHIVED; ++i) keys.push_back(Recorder::ArchiveKeyAt(i));
    // A key may be listed twice, by the profile and by its archive slot; the second time Has is
    // false and it is skipped. A failed delete is logged and the rest still go.
    for (const std::string& key : keys)
        if (store.Has(key) && !store.Delete(key)) Log::Error("DeleteProfile: cannot delete " + key);
    Log::Info("The profile is deleted");
}

void SettingsPage::ShowSignState(bool signedIn) {
    if (SignSwitch != nullptr) SignSwitch->SetColor(signedIn ? OPTION_GREEN : OPTION_RED);
    if (SignValue != nullptr) SignValue->Text = signedIn ? LocalText::CONNECTED() : LocalText::DISCONNECTED();
}

// Signs in only: a tap while signed in does nothing.
void SettingsPage::Sign() {
    IGameService& service = GameService::Instance();
    if (service.IsSignedIn()) return;
    // The answer may come after the page is gone. The flag is captured by value and outlives the
    // page, so it must be tested before anything that uses `this`.
    service.SignIn([this, alive = _alive](bool ok, const std::string& message) {
        if (!*alive) return;
        if (!ok) Log::Warning("Sign-in: " + message);
        ShowSignState(ok);
    });
}

// ------------------------------------------------------------------------ language picker

void LanguageSelectorCtrl::Start() {
    // A second run would set _chosen back to the current language and lose a choice already
    // tapped.
    if (_started) return;
    _started = true;
    _chosen = static_cast<int>(TableDataManager::Language());
    for (int l = 0; l < LANGUAGES; ++l) {
        Button* b = Buttons[static_cast<std::size_t>(l)];
        if (b == nullptr) continue;
        // Looked up in the button's own language, not the current one, so players can find theirs
        // whatever is set now.
        const std::string name = TableDataManager::GetText("sk_language_label", static_cast<kLanguage>(l));
        if (Label* label = b->GetLabel()) label->Text = name;
        else b->SetLabel(name, 44);
    }
    Recolour();
}

void LanguageSelectorCtrl::Recolour() {
    for (int l = 0; l < LANGUAGES; ++l)
        if (Button* b = Buttons[static_cast<std::size_t>(l)]) {
            b->SetColor(l == _chosen ? SELECTED : UNSELECTED);
            b->NormalTint = Color::White();
        }
}

void LanguageSelectorCtrl::OnSetLanguage(int language) {
    // An index outside the list is ignored and the earlier choice stands. A valid one is only
    // marked, so Cancel has nothing to undo.
    if (language < 0 || language >= LANGUAGES) return;
    _chosen = language;
    Recolour();
    Frontend::Sound(AssetName::UI_Click);
}

void LanguageSelectorCtrl::Confirm() {
    // An unchanged choice just closes the panel, sparing the save and the scene load. Cancel plays
    // the click, so it sounds once.
    if (_chosen == static_cast<int>(TableDataManager::Language())) {
        Cancel();
        return;
    }
    TheOptions().Language = static_cast<kLanguage>(_chosen);
    GameHelper::SaveArchive(ArchiveKey::Options);
    // Must come before the jump. Labels hold a copy of their text, so what is on screen keeps the
    // old language until a scene is built again with the new one.
    TableDataManager::SetLanguage(TheOptions().Language);
    Frontend::Sound(AssetName::UI_Click);
    // SceneJumpCtrl receives this and loads the scene, so the panel is not closed here.
    NotificationCenter::Instance().Post(NotificationName::NotifySceneJump, std::string("Home"));
}

void LanguageSelectorCtrl::Cancel() {
    Frontend::Sound(AssetName::UI_Click);
    Frontend::ClosePanel(GetNode());
}

// ------------------------------------------------------------------------ templates

namespace {

// A settings row: a caption on the left and a tappable value on the right.
Image* AddRow(UiNode* body, const std::string& name, float y, Label** caption, Label** value, Color color,
              std::function<void()> tap) {
    auto* row = body->Create<Image>(name);
    row->Place({0.5f, 0.5f}, {0, y}, {940, 150});
    row->SetColor(Color::Hex(0x263A52));
    row->CornerRadius = 36;
    *caption = AddText(row, "Caption", {-200, 0}, {480, 110}, 44, Color::White(), true, TextAlign::Left);
    Button* b = AddButton(row, "Value", {270, 0}, {320, 104}, "", color);
    b->AddListener(std::move(tap));
    // The value label is optional, but the caption pointer above is written unconditionally and
    // must not be null.
    if (value != nullptr) {
        *value = b->SetLabel("", 40);
        (*value)->Bold = true;
    }
    // Returns the value button, not the row: this is the image that ShowSwitch and ShowSignState
    // recolour.
    return b;
}

}  // namespace

std::unique_ptr<Node> BuildSettingsPage() {
    UiNode* body = nullptr;
    auto page = MakePage("SettingsPage", &body);
    auto* ctrl = page->Add<SettingsPage>();
    ctrl->Title = AddText(body, "Title", {0, 860}, {900, 110}, 68, Color::White(), true);
    Label* unused = nullptr;
    // Rows step down by 180, from 600 to -480; at 150 tall that leaves 30 between them.
    AddRow(body, "Language", 600, &ctrl->LanguageText, &ctrl->LanguageValue, PanelStyle::ACCENT,
           [ctrl] { ctrl->OpenLanguageSelector(); });
    ctrl->SoundSwitch = AddRow(body, "Sound", 420, &ctrl->SoundText, &ctrl->SoundValue, SettingsPage::OPTION_GREEN,
                               [ctrl] { ctrl->SwitchSoundEnabled(); });
    ctrl->ShowNumberSwitch = AddRow(body, "ShowNumber1", 240, &ctrl->ShowNumberText, &ctrl->ShowNumberValue,
                                    SettingsPage::OPTION_GREEN, [ctrl] { ctrl->SwitchShowNumber1(); });
    Label* signCaption = nullptr;
    ctrl->SignSwitch = AddRow(body, "Sign", 60, &signCaption, &ctrl->SignValue, SettingsPage::OPTION_RED,
                              [ctrl] { ctrl->Sign(); });
    // Set once here, like the symbols on the rows below, because Refresh does not touch these
    // labels.
    signCaption->Text = LocalText::ACHIEVEMENTS() + " / " + LocalText::LEADERBOARDS();
    Label* rulesValue = nullptr;
    AddRow(body, "GameRules", -120, &ctrl->GameRulesText, &rulesValue, PanelStyle::ACCENT, [ctrl] { ctrl->GameRules(); });
    rulesValue->Text = "?";
    Label* staffValue = nullptr;
    AddRow(body, "ProductionStaff", -300, &ctrl->ProductionStaffText, &staffValue, PanelStyle::ACCENT,
           [ctrl] { ctrl->ProductionStaff(); });
    staffValue->Text = "i";
    Label* deleteValue = nullptr;
    AddRow(body, "DeleteProfile", -480, &ctrl->DeleteProfileText, &deleteValue, PanelStyle::NEGATIVE,
           [ctrl] { ctrl->DeleteProfile(); });
    deleteValue->Text = "X";
    (void)unused;

    // Landscape: two columns of rows.
    auto* fit = body->Get<FitToParent>();
    fit->LandscapeDesign = {1960, 1000};
    // Rows are found by the names given to AddRow, and an unknown name is skipped silently. This
    // column moves from 600..60 to 300..-240.
    for (const char* name : {"Language", "Sound", "ShowNumber1", "Sign"})
        if (auto* n = dynamic_cast<UiNode*>(body->Find(name))) fit->Landscape(n, n->AnchoredPosition + Vec2{-480, -300});
    // The shift of 420 brings GameRules from -120 to 300, level with Language. Rows 940 wide
    // centred at -480 and 480 span -950 to 950, inside the 1960 design width with a gap of 20.
    for (const char* name : {"GameRules", "ProductionStaff", "DeleteProfile"})
        if (auto* n = dynamic_cast<UiNode*>(body->Find(name))) fit->Landscape(n, n->AnchoredPosition + Vec2{480, 420});
    fit->Landscape(ctrl->Title, {0, 440});
    return page;
}

std::unique_ptr<Node> BuildLanguageSelector() {
    auto panel = MakePanel("LanguageSelector", {800, 1000});
    UiNode* p = panel.get();
    auto* ctrl = panel->Add<LanguageSelectorCtrl>();
    auto* title = AddText(p, "Title", {0, 420}, {700, 90}, 52, PanelStyle::INK, true);
    title->Text = LocalText::LANGUAGE();
    for (int l = 0; l < LanguageSelectorCtrl::LANGUAGES; ++l) {
        // Buttons start at 290 and step down by 120. The sixth ends at -360, just above the
        // confirm and cancel buttons, whose top is at -370; a seventh would need a new layout.
        Button* b = AddButton(p, "Language" + std::to_string(l), {0, 290 - 120.0f * static_cast<float>(l)}, {600, 100},
                              "", LanguageSelectorCtrl::UNSELECTED);
        b->SetLabel("", 42)->Bold = true;
        // The index is captured by value, since the loop variable is gone when the button is
        // tapped.
        b->AddListener([ctrl, l] { ctrl->OnSetLanguage(l); });
        // The slot number is the language's value; Start, Recolour and Confirm depend on that
        // match.
        ctrl->Buttons[static_cast<std::size_t>(l)] = b;
    }
    Button* confirm = AddButton(p, "Confirm", {-150, -420}, {260, 100}, "OK", PanelStyle::POSITIVE, "IconChecked");
    confirm->AddListener([ctrl] { ctrl->Confirm(); });
    Button* cancel = AddButton(p, "Cancel", {150, -420}, {260, 100}, "X", PanelStyle::NEGATIVE, "IconClose");
    cancel->AddListener([ctrl] { ctrl->Cancel(); });
    return panel;
}

// One fixed text, the same in every language; only the panel's title is translated.
std::string CreditsText() {
    return "Hexpanse\n"
           "A turn-based strategy game on hexagonal maps, by the Hexpanse Team.\n"
           "\n"
           "Made with\n"
           "SDL2, SDL2_image, SDL2_ttf, SDL2_mixer - zlib licence\n"
           "zlib - zlib licence\n"
           "tweeny - MIT licence\n"
           "nlohmann/json - MIT licence\n"
           "SQLite - public domain\n"
           "Boost (Asio, Beast) - Boost Software Licence 1.0\n"
           "fontconfig, FreeType - MIT-style and FreeType licences\n"
           "DejaVu fonts - Bitstream Vera licence\n"
           "Noto CJK fonts - SIL Open Font Licence 1.1\n"
           "Droid Sans Fallback - Apache Licence 2.0";
}

std::unique_ptr<Node> BuildProductionStaff() {
    auto panel = MakePanel("ProductionStaff", {940, 1000});
    UiNode* p = panel.get();
    auto* title = AddText(p, "Title", {0, 420}, {800, 90}, 52, PanelStyle::INK, true);
    title->Text = LocalText::PRODUCTION_STAFF();
    auto* text = AddText(p, "Credits", {0, -20}, {860, 760}, 32, PanelStyle::INK, false, TextAlign::Top);
    text->Text = CreditsText();
    text->LineSpacing = 1.15f;
    Button* close = AddButton(p, "Close", {0, -430}, {260, 90}, "OK", PanelStyle::ACCENT, "IconChecked");
    // This panel has no controller, so the listener keeps the node itself. Returning the
    // unique_ptr moves ownership but not the node, and the button lives inside it, so the pointer
    // holds for as long as the button can be tapped.
    UiNode* raw = p;
    close->AddListener([raw] {
        Frontend::Sound(AssetName::UI_Click);
        Frontend::ClosePanel(raw);
    });
    return panel;
}

}  // namespace hex
