/*
 * Edits the settings of one map slot in a popup. Create, Load or Detail binds the form to a
 * MapInfo that the caller owns, and from then on the handlers write straight into it through _info
 * and raise _dirty. What is still dirty is stored when the form is destroyed, unless Test, Enter,
 * a paste or a deletion has settled it before. The slot number is not kept here but read from
 * GameData each time, so it has to go on naming this form's map. Participant rows report back by
 * index, and a chosen style arrives as a notification.
 */
#include "battle/Battle.h"
#include "base/Storage.h"
#include "scenes/frontend/UiNotificationName.h"
#include "scenes/editor/CreatorFormCtrl.h"

#include <chrono>
#include <ctime>

#include "base/Log.h"
#include "battle/BattleSetup.h"
#include "battle/NotificationCenter.h"
#include "battle/NotificationName.h"
#include "content/LocalText.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Device.h"
#include "engine/Tween.h"
#include "records/Archive.h"
#include "scenes/frontend/GameData.h"
#include "scenes/editor/EditorCanvas.h"
#include "scenes/editor/EditorPage.h"
#include "scenes/editor/EditorSlots.h"
#include "scenes/editor/MapSettings.h"
#include "scenes/frontend/CollectionPage.h"
#include "scenes/frontend/HomeSubPages.h"
#include "scenes/frontend/PanelStyle.h"
#include "scenes/frontend/PopupRootCtrl.h"
#include "scenes/frontend/StandardHintCtrl.h"
#include "scenes/frontend/TextFormat.h"

namespace hex {
namespace {

void Sound(const std::string& name) { AudioManager::Instance().LoadSound(name); }

void Post(const char* name) { NotificationCenter::Instance().Post(name); }
// The payload is stored under the deduced type, and a subscriber must ask for exactly that type,
// as Notify does with int. A literal would be stored as const char*, which is why the scene names
// are wrapped in std::string by the callers.
template <typename T>
void Post(const char* name, T value) {
    NotificationCenter::Instance().Post(name, std::any(std::move(value)));
}

// The default terrain list and the tile type of each entry.
constexpr std::array<TileType, 3> TERRAINS{TileType::Plain, TileType::Mountain, TileType::Water};

// Cuts white space at both ends: in "  ab " the first kept index is 2 and the last 3, so two
// characters remain. Blank text has to return early, because substr would throw on npos.
std::string Trimmed(const std::string& text) {
    const char* space = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(space);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// The position in this list is the entry number of the Strength list, so its order and length must
// match the values 0 to 3 given to Init in Bind.
std::vector<std::string> StrengthEntries() {
    return {LocalText::EDITOR_IDLE(), LocalText::EDITOR_NORMAL(), LocalText::EDITOR_HARD(), LocalText::EDITOR_CRAZY()};
}

std::int64_t NowTicks() {
    // 100 ns ticks since 0001-01-01, as the map's time stamp has always been written.
    constexpr std::int64_t EPOCH_TICKS = 621355968000000000LL;
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // One microsecond is ten ticks of 100 ns, so a moment one second after 1970 becomes
    // EPOCH_TICKS + 10000000.
    return EPOCH_TICKS + std::chrono::duration_cast<std::chrono::microseconds>(since).count() * 10;
}

// Turns ticks back into seconds since 1970 and prints the date in UTC: EPOCH_TICKS + 864000000000
// is 86400 seconds, the 2nd of January 1970. A stamp before 1970, such as the 0 of a map that was
// never stamped, gives "-".
std::string ShortDate(std::int64_t ticks) {
    constexpr std::int64_t EPOCH_TICKS = 621355968000000000LL;
    const std::time_t t = static_cast<std::time_t>((ticks - EPOCH_TICKS) / 10000000LL);
    std::tm tm{};
    if (ticks < EPOCH_TICKS || gmtime_r(&t, &tm) == nullptr) return "-";
    char buf[32];
    std::strftime(buf, sizeof buf, "%x", &tm);
    return buf;
}

}  // namespace

// ------------------------------------------------------------------ participant row

void PlayerConfigCtrl::Bind(CreatorFormCtrl* form, int index) {
    // The handlers below keep `form` and `index` as they are now, so the form must live as long as
    // the row can call them.
    _index = index;
    if (Host) Host->SetActive(index == 0);
    if (Strength) {
        // Row 0 is played by the person and has no computer strength; OnConfigAutomator refuses
        // index 0 for the same reason.
        Strength->GetNode()->SetActive(index > 0);
        Strength->OnSetCurrent([this, form, index](int dir) {
            const std::vector<std::string> names = StrengthEntries();
            const int entry = Strength->Current();
            if (StrengthText) StrengthText->Text = entry >= 0 && entry < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(entry)] : "";
            // The text follows each call, but the form hears only of a turn with a direction. A
            // call with DIR_NONE merely shows a value and must not count as an edit.
            if (dir != ConfigItemCtrl::DIR_NONE) form->OnConfigAutomator(index);
        });
        Strength->Init({0, 1, 2, 3}, 1, true);
    }
    if (Style) Style->AddListener([form, index] { form->OnConfigStyle(index); });
    if (Name) {
        Name->CharacterLimit = static_cast<int>(MapSettings::MAX_NAME);
        Name->OnEndEdit = [form, index](const std::string& text) { form->OnConfigName(text, index); };
    }
    if (Team) {
        Team->OnSetCurrent([this, form, index](int dir) {
            // Entries count from 0 and the text from 1, so entry 0 reads as team 1. The list has
            // no values until SetPlayerConfig fills it, and the text is empty until then.
            if (TeamText) TeamText->Text = Team->Values().empty() ? "" : Format(LocalText::TEAM_N(), Team->Current() + 1);
            if (dir != ConfigItemCtrl::DIR_NONE) form->OnConfigTeam(index);
        });
    }
}

// ------------------------------------------------------------------ the form

void CreatorFormCtrl::Start() {
    // Only the paper takes taps: beside it they reach the popup layer, which closes the form.
    if (auto* ui = dynamic_cast<UiNode*>(GetNode()); ui != nullptr && ui->ChildCount() > 0) ui->RaycastTarget = false;
    // The flag keeps a second Start from subscribing twice and lets OnDestroy remove only what was
    // added.
    if (!_subscribed) {
        NotificationCenter::Instance().AddSubscriber(this);
        _subscribed = true;
    }
    const std::vector<std::string> texts{LocalText::EDITOR_PLAYERS(), LocalText::EDITOR_SIZE(), LocalText::EDITOR_ROLLER(),
                                         LocalText::EDITOR_SPAWN(), LocalText::EDITOR_FOG(), LocalText::EDITOR_TERRAIN()};
    // Captions and texts are paired by position, so the order here has to be the form's order; the
    // shorter of the two ends the loop.
    for (std::size_t i = 0; i < Captions.size() && i < texts.size(); ++i) Captions[i]->Text = texts[i];
    if (TestButton) TestButton->SetLabel(LocalText::TEST(), 40);
    if (CopyButton) CopyButton->SetLabel(LocalText::COPY(), 40);
    if (PasteButton) PasteButton->SetLabel(LocalText::PASTE(), 40);
    if (UiNode* tip = TipNode()) tip->SetActive(false);
}

// The cast gives both branches a common type, since Image and Label pointers do not convert to
// each other. The result is null when the template has neither node.
UiNode* CreatorFormCtrl::TipNode() const { return TipBack != nullptr ? static_cast<UiNode*>(TipBack) : TipBubble; }

void CreatorFormCtrl::OnDestroy() {
    if (_subscribed) NotificationCenter::Instance().RemoveSubscriber(this);
    _subscribed = false;
    // Last chance to store the edits: handlers only change the MapInfo in memory. The MapInfo must
    // therefore still exist when the form is destroyed.
    if (_dirty && _info != nullptr) MapInfo::Save(Storage::Instance(), GameData::Instance().EditorMapSlot, *_info);
    _dirty = false;
}

std::vector<std::string> CreatorFormCtrl::AttentionList() { return {NotificationName::NotifyEditorPlayerStyle}; }

// Receives the style picked in the chooser. The message carries only the style; whose it is comes
// from EditorPlayerIndex, which OnConfigStyle set before opening the chooser. A payload of another
// type or an index outside the participants is ignored. The row is redrawn from the map, then the
// style is passed on for the tiles.
void CreatorFormCtrl::Notify(const Notification& n) {
    if (n.name != NotificationName::NotifyEditorPlayerStyle || _info == nullptr) return;
    const int* style = n.Data<int>();
    const int i = GameData::Instance().EditorPlayerIndex;
    if (style == nullptr || i < 0 || i >= static_cast<int>(_info->Players.size())) return;
    _info->Players[static_cast<std::size_t>(i)].Style = *style;
    SetPlayerConfig(i);
    _dirty = true;
    Post(NotificationName::NotifyEditorTileStyle, *style);
}

void CreatorFormCtrl::ShowInfo() {
    if (_info == nullptr) return;
    if (NameField) NameField->SetText(_info->Name, false);
    if (AuthorButton) AuthorButton->SetLabel(_info->Author, 36, PanelStyle::INK);
    if (MaxPlayersField) MaxPlayersField->SetText(std::to_string(_info->MaxPlayers), false);
    if (MapColField) MapColField->SetText(std::to_string(_info->MapCol), false);
    if (MapRowField) MapRowField->SetText(std::to_string(_info->MapRow), false);
    if (CylinderToggle) CylinderToggle->SetIsOn(_info->Cylinder, false);
    if (RandomSeatToggle) RandomSeatToggle->SetIsOn(_info->RandomSeat, false);
    if (HasFogToggle) HasFogToggle->SetIsOn(_info->HasFog, false);
}

// Takes input away and makes the field's own colour fully transparent, so it no longer looks like
// a box to type in. None of the form's modes gives the input back.
void CreatorFormCtrl::SetReadOnly(TextInput* field) {
    if (field == nullptr) return;
    field->Interactable = false;
    field->SetColor(Color::White().WithAlpha(0));
}

// Starts a new description in `info`, which must outlive the form because only its address is
// kept. Author and time are stamped before ShowInfo, or the author button would show the old
// value.
void CreatorFormCtrl::Create(MapInfo& info) {
    _info = &info;
    _mode = Mode::Create;
    info.Author = GameData::Instance().TheProfile.UserName;
    info.DateTime = NowTicks();
    ShowInfo();
    if (DefaultTileType) {
        // The order of the options is the order of TERRAINS, which OnDefaultTileType indexes with
        // the selected value.
        DefaultTileType->SetOptions({LocalText::EDITOR_PLAIN(), LocalText::EDITOR_MOUNTAIN(), LocalText::EDITOR_OCEAN()}, 0);
        DefaultTileType->OnValueChanged = [this](int) { OnDefaultTileType(); };
    }
    // A new map has nothing to test or delete yet; ParseDataString shows these two buttons again
    // once a pasted map has filled the slot.
    if (TestButton) TestButton->SetActive(false);
    if (DeleteButton) DeleteButton->SetActive(false);
    if (ExitButton) ExitButton->SetActive(false);
    InitPlayers(info.MaxPlayers);
}

// Opens a map whose cells may already exist, so participant count and size are locked and the
// default terrain is hidden. ParseDataString also calls this with the form's own MapInfo to redraw
// everything after a paste.
void CreatorFormCtrl::Load(MapInfo& info) {
    _info = &info;
    _mode = Mode::Load;
    SetReadOnly(MaxPlayersField);
    SetReadOnly(MapColField);
    SetReadOnly(MapRowField);
    ShowInfo();
    if (DefaultTileTypeRow) DefaultTileTypeRow->SetActive(false);
    if (ExitButton) ExitButton->SetActive(false);
    InitPlayers(info.MaxPlayers);
}

// Builds on Load and then overrides it, so the order matters: Load sets Mode::Load and hides
// ExitButton, and both are changed afterwards. OnConfigStyle checks for this mode, while the name
// and the toggles are blocked by their widgets.
void CreatorFormCtrl::Detail(MapInfo& info) {
    Load(info);
    _mode = Mode::Detail;
    SetReadOnly(NameField);
    for (Toggle* t : {CylinderToggle, RandomSeatToggle, HasFogToggle})
        if (t) t->Interactable = false;
    for (Button* b : {DataStringButton, TestButton, DeleteButton, EnterButton})
        if (b) b->SetActive(false);
    if (ExitButton) ExitButton->SetActive(true);
}

// Brings the map's participants to `n` first, then the rows, because SetPlayerConfig reads from
// _info->Players. With n = 4, rows 0 to 3 are shown and filled and rows 4 to 11 are hidden.
void CreatorFormCtrl::InitPlayers(int n) {
    if (_info == nullptr) return;
    MapSettings::InitPlayers(*_info, n, GameData::Instance().TheProfile.UserName);
    for (int i = 0; i < ROWS; ++i) {
        PlayerConfigCtrl* row = Configs[static_cast<std::size_t>(i)];
        if (row == nullptr) continue;
        row->GetNode()->SetActive(i < n);
        if (i < n) SetPlayerConfig(i);
    }
}

// Copies one participant from the map into its row, never the other way round. An index without a
// row or without a participant does nothing.
void CreatorFormCtrl::SetPlayerConfig(int i) {
    PlayerConfigCtrl* row = i >= 0 && i < ROWS ? Configs[static_cast<std::size_t>(i)] : nullptr;
    if (row == nullptr || _info == nullptr || i >= static_cast<int>(_info->Players.size())) return;
    const Player& p = _info->Players[static_cast<std::size_t>(i)];
    if (row->Style) SetSprite(row->Style, EditorPage::StyleSprite(p.Style));
    if (row->Name) row->Name->SetText(p.Name, false);
    if (i > 0 && row->Strength) row->Strength->SetCurrentDirect(MapSettings::EntryOfAutomator(p.Automator));
    const int count = static_cast<int>(_info->Players.size());
    if (row->Team) {
        // The team list offers one entry per participant, so it is rebuilt when their number has
        // changed: three participants give 0, 1, 2. This has to precede SetCurrentDirect, which
        // needs the entry to be in the list.
        if (static_cast<int>(row->Team->Values().size()) != count) {
            std::vector<int> teams;
            for (int k = 0; k < count; ++k) teams.push_back(k);
            row->Team->Init(teams, 0, true);
        }
        row->Team->SetCurrentDirect(MapSettings::EntryOfAlly(p.Ally, count));
    }
}

void CreatorFormCtrl::OnName() {
    if (_info == nullptr || NameField == nullptr) return;
    _dirty = true;
    const std::string name = MapSettings::LimitName(NameField->Text());
    // The shortened name goes back into the field, so that the field and the map show the same
    // text.
    NameField->SetText(name, false);
    _info->Name = name;
    Post(NotificationName::NotifyEditorMapName);
}

namespace {
// Reads a number field: LimitDigits trims the text, OnInputInteger applies the field's limits, and
// the accepted number is written back so the person sees what was really taken. The field must not
// be null; the callers check it.
int Field(TextInput* field, const MapSettings::IntField& limits) {
    const int v = MapSettings::OnInputInteger(MapSettings::LimitDigits(field->Text()), limits);
    field->SetText(std::to_string(v), false);
    return v;
}
}  // namespace

// Works only while creating, since the participants of an existing map may already own cells.
void CreatorFormCtrl::OnMaxPlayers() {
    if (_info == nullptr || MaxPlayersField == nullptr || _mode != Mode::Create) return;
    _dirty = true;
    _info->MaxPlayers = Field(MaxPlayersField, MapSettings::MAX_PLAYERS);
    InitPlayers(_info->MaxPlayers);  // or Enter would keep participants for the old count
}

// Column and row counts can change only before the map has cells. Later the product would usually
// differ from the size of MapData, and EditorCanvas::Init would fill the whole map anew.
void CreatorFormCtrl::OnMapCol() {
    if (_info == nullptr || MapColField == nullptr || _mode != Mode::Create) return;
    _dirty = true;
    _info->MapCol = Field(MapColField, MapSettings::MAP_COL);
}

void CreatorFormCtrl::OnMapRow() {
    if (_info == nullptr || MapRowField == nullptr || _mode != Mode::Create) return;
    _dirty = true;
    _info->MapRow = Field(MapRowField, MapSettings::MAP_ROW);
}

// This and the next two toggles stay open in Load mode as well, because they do not alter the
// number of cells.
void CreatorFormCtrl::OnCylinder() {
    if (_info == nullptr || CylinderToggle == nullptr) return;
    _dirty = true;
    _info->Cylinder = CylinderToggle->IsOn();
}

void CreatorFormCtrl::OnRandomSeat() {
    if (_info == nullptr || RandomSeatToggle == nullptr) return;
    _dirty = true;
    _info->RandomSeat = RandomSeatToggle->IsOn();
}

void CreatorFormCtrl::OnHasFog() {
    if (_info == nullptr || HasFogToggle == nullptr) return;
    _dirty = true;
    _info->HasFog = HasFogToggle->IsOn();
}

// The choice is kept in _type until Enter hands it to the editor. Value 2 selects Water; a value
// outside TERRAINS, or a form without the selector, falls back to Plain.
void CreatorFormCtrl::OnDefaultTileType() {
    _dirty = true;
    const int v = DefaultTileType != nullptr ? DefaultTileType->Value() : 0;
    _type = v >= 0 && v < static_cast<int>(TERRAINS.size()) ? TERRAINS[static_cast<std::size_t>(v)] : TileType::Plain;
}

// Shows the help for one field. The label serves twice: it selects the text and is the name of the
// node the bubble is placed over. An unknown label leaves the text empty.
void CreatorFormCtrl::ShowFieldDetail(const std::string& label) {
    if (TipBubble == nullptr) return;
    std::string text;
    if (label == "MaxPlayers") text = LocalText::EDITOR_TIPS_PLAYERS();
    else if (label == "MapSize") text = LocalText::EDITOR_TIPS_SIZE();
    else if (label == "Cylinder") text = LocalText::EDITOR_TIPS_CYLINDER();
    else if (label == "RandomSeat") text = LocalText::EDITOR_TIPS_SEAT();
    else if (label == "HasFog") text = LocalText::EDITOR_TIPS_FOG();
    else if (label == "DefaultTileType") text = LocalText::EDITOR_TIPS_TERRAIN();
    else if (label == "Author" && _info != nullptr) text = Format(LocalText::EDITOR_TIPS_AUTHOR(), _info->Author, ShortDate(_info->DateTime));
    UiNode* tip = TipNode();
    // A result message may still be waiting to fade out on the same node; left running, it would
    // hide this help after a few seconds.
    Tweens::Kill(tip);
    TipBubble->Text = text;
    TipBubble->SetActive(true);
    tip->SetActive(true);
    // The bubble sits 92 above the field: an anchor at y = -120 puts it at -28. When no such node
    // is found, it keeps its last position.
    if (auto* anchor = dynamic_cast<UiNode*>(GetNode()->FindDeep(label))) {
        tip->AnchoredPosition = {0, anchor->AnchoredPosition.y + 92};
    }
    // The bubble fades in to half opacity; its text stays solid so it can be read.
    tip->SetGroupAlpha(1);
    tip->SetColor(tip->GetColor().WithAlpha(0));
    Tweens::Fade(tip, 0.5f, 0.35f);
}

void CreatorFormCtrl::HideFieldDetail() {
    if (UiNode* tip = TipNode()) tip->SetActive(false);
}

// Reports the outcome of an action in the same bubble the field help uses, so it stops the running
// fade and resets position, colour and group alpha. The help leaves the colour at half opacity,
// and an earlier message leaves the group at 0, which would keep the new text invisible.
void CreatorFormCtrl::ResultTips(const std::string& text) {
    if (TipBubble == nullptr) return;
    UiNode* tip = TipNode();
    Tweens::Kill(tip);
    TipBubble->Text = text;
    TipBubble->SetActive(true);
    tip->AnchoredPosition = {0, 0};
    tip->SetActive(true);
    tip->SetColor(tip->GetColor().WithAlpha(1));
    tip->SetGroupAlpha(1);
    // Stays for three seconds, then fades background and text together within one second. The node
    // is switched off only at the end, and it must exist until then.
    Tweens::FadeGroup(tip, 0, 1.0f)->SetDelay(3.0f).OnComplete([tip] { tip->SetActive(false); });
}

void CreatorFormCtrl::Test() {
    if (_info == nullptr) return;
    // The map needs strongholds for the first participant and for at least one other. The check
    // comes before saving, so a refused test leaves _dirty as it was.
    if (!EditorMapTestReady(*_info, _info->Players)) {
        ResultTips(LocalText::EDITOR_TEST_NOT_READY());
        Sound(AssetName::UI_Error);
        return;
    }
    if (_dirty) MapInfo::Save(Storage::Instance(), GameData::Instance().EditorMapSlot, *_info);
    _dirty = false;
    GameData::Instance().HomeReturnPage = HomeSubPage::EditorHome;
    GameHelper::EnterEditorBattle(Battle::Current(), *_info, GameData::Instance().EditorMapSlot, _info->Players);
}

// Asks before deleting and does nothing for a slot that is not filled. The map is touched only in
// OnConfirm.
void CreatorFormCtrl::Delete() {
    const int slot = GameData::Instance().EditorMapSlot;
    if (!GameData::Instance().TheProfile.EditorSlots.Contains(slot)) return;
    PopupRootCtrl* root = PopupRootCtrl::Instance();
    auto hint = GameHelper::LoadTemplate(AssetBundleKey::Templates, AssetName::StandardHint);
    if (root == nullptr || !hint) return;
    // The controller has to be fetched now: the next line moves the node into the popup layer and
    // leaves `hint` empty.
    StandardHintCtrl* ctrl = hint->Get<StandardHintCtrl>();
    root->PushSubPanel(std::move(hint), true, true);
    if (ctrl != nullptr) {
        ctrl->Init(LocalText::DELETE_MAP_TITLE(), LocalText::DELETE_MAP_CONTENT());
        ctrl->OnConfirm = [this, ctrl] {
            DeleteSlot();
            ctrl->Close();
        };
        ctrl->OnCancel = [ctrl] { ctrl->Close(); };
    }
    Sound(AssetName::UI_Click);
}

// A failed deletion ends here, with the form still open, _dirty unchanged and no message posted.
void CreatorFormCtrl::DeleteSlot() {
    const int slot = GameData::Instance().EditorMapSlot;
    if (!EditorSlots::Delete(slot)) return;
    _dirty = false;  // or closing would write the deleted map back
    Post(NotificationName::NotifyEditorDelete, slot);
    if (PopupRootCtrl* root = PopupRootCtrl::Instance()) root->PopSubPanel(GetNode());
}

void CreatorFormCtrl::Enter() {
    if (_info == nullptr) return;
    GameData& data = GameData::Instance();
    // The slot is marked filled together with its map; the editor opens on what was stored.
    if (EditorSlots::SaveFilled(data.EditorMapSlot, *_info)) _dirty = false;
    // The editor scene gets its own copy, whether or not saving worked. If it failed, _dirty stays
    // set and the form's closing tries to save again.
    data.EditorMapInfo = *_info;
    data.EditorTileType = _type;
    Post(NotificationName::NotifySceneJump, std::string("Editor"));
}

void CreatorFormCtrl::Exit() {
    GameData::Instance().HomeReturnPage = HomeSubPage::EditorHome;
    Post(NotificationName::NotifySceneJump, std::string("Home"));
}

// Saves nothing itself; OnDestroy stores pending edits when the node goes.
void CreatorFormCtrl::Close() {
    Sound(AssetName::UI_Click);
    if (PopupRootCtrl* root = PopupRootCtrl::Instance()) root->PopSubPanel(GetNode());
}

// The two panels exclude each other, and a second press closes the open one. The text is made from
// the map at each opening, so it contains the edits done since the last time. A white tint marks
// the open panel's button, grey a closed one.
void CreatorFormCtrl::SwitchDataString() {
    _showDataString = !_showDataString;
    _showPlayerTeam = false;
    if (_showDataString && DataStringField != nullptr && _info != nullptr) DataStringField->SetText(Trimmed(_info->ToText()), false);
    if (DataStringPanel) DataStringPanel->SetActive(_showDataString);
    if (PlayerTeamPanel) PlayerTeamPanel->SetActive(false);
    if (DataStringButton) DataStringButton->NormalTint = _showDataString ? Color::White() : Color::Rgba8(160, 160, 160);
    if (PlayerTeamButton) PlayerTeamButton->NormalTint = Color::Rgba8(160, 160, 160);
    Sound(AssetName::UI_Click);
}

void CreatorFormCtrl::SwitchPlayerTeam() {
    _showPlayerTeam = !_showPlayerTeam;
    _showDataString = false;
    // The rows are refilled from the map on opening, which picks up a changed participant count or
    // a pasted map.
    if (_showPlayerTeam && _info != nullptr) InitPlayers(_info->MaxPlayers);
    if (PlayerTeamPanel) PlayerTeamPanel->SetActive(_showPlayerTeam);
    if (DataStringPanel) DataStringPanel->SetActive(false);
    if (PlayerTeamButton) PlayerTeamButton->NormalTint = _showPlayerTeam ? Color::White() : Color::Rgba8(160, 160, 160);
    if (DataStringButton) DataStringButton->NormalTint = Color::Rgba8(160, 160, 160);
    Sound(AssetName::UI_Click);
}

// Copies what stands in the field, which can differ from the map if the person typed there and the
// text was not accepted.
void CreatorFormCtrl::CopyDataString() {
    const std::string text = DataStringField != nullptr ? Trimmed(DataStringField->Text()) : std::string();
    Device::SetClipboard(text);
    Log::Info("CreatorForm: copied the map text " + text);
    ResultTips(LocalText::COPIED_TO_CLIPBOARD());
    Sound(AssetName::UI_Click);
}

void CreatorFormCtrl::PasteDataString() {
    const std::string text = Device::GetClipboard();
    if (DataStringField) DataStringField->SetText(text, false);
    Sound(AssetName::UI_Click);
    // Parsed after the field is filled, so a text that fails stays visible for correction. Without
    // a field the clipboard is still parsed.
    ParseDataString(text);
}

void CreatorFormCtrl::OnDataString() {
    if (DataStringField) ParseDataString(DataStringField->Text());
}

// Replaces the whole map by the one described in `text`. Blank text is ignored without a message.
// The text is decoded into a separate object, so a failure leaves the current map as it was.
void CreatorFormCtrl::ParseDataString(const std::string& text) {
    if (_info == nullptr || Trimmed(text).empty()) return;
    std::optional<MapInfo> pasted = MapSettings::ParsePasted(text, GameData::Instance().TheProfile.UserName);
    if (!pasted) {
        ResultTips(LocalText::MAP_PARSING_FAILED());
        Log::Info("CreatorForm: " + LocalText::MAP_PARSING_FAILED());
        Sound(AssetName::UI_Error);
        return;
    }
    // The decoded map is a new description: the slot's list entry takes it whole.
    *_info = std::move(*pasted);
    const int slot = GameData::Instance().EditorMapSlot;
    // Switches the form to Load mode even if it was creating: the pasted map brings its own size,
    // which may no longer be typed over.
    Load(*_info);
    if (TestButton) TestButton->SetActive(true);
    if (DeleteButton) DeleteButton->SetActive(true);
    // Unsaved, the form's closing tries again.
    _dirty = !EditorSlots::SaveFilled(slot, *_info);
    Post(NotificationName::NotifyEditorPaste, slot);
    ResultTips(LocalText::MAP_PARSING_SUCCEEDED());
}

// Collects the styles this participant may take: base styles and those the profile owns, minus the
// ones already worn by a participant, this one included. With 1, 2 and 3 usable and 1 and 3 worn,
// only 2 is offered.
void CreatorFormCtrl::OnConfigStyle(int index) {
    if (_info == nullptr || _mode == Mode::Detail) return;
    GameData& data = GameData::Instance();
    // Must be set before the chooser opens, because Notify uses it to find the participant the
    // chosen style belongs to.
    data.EditorPlayerIndex = index;
    std::vector<int> offered;
    if (const TableDataManager::Table* table = TableDataManager::GetRawDataTable(TableDataSheet::TileStyle))
        for (const auto& [entry, row] : *table) {
            const auto* style = dynamic_cast<const TileStyleTableData*>(row.get());
            const bool usable = style != nullptr && (style->Base() || data.TheProfile.GetTileStyle(entry) > 0);
            bool used = false;
            for (const Player& p : _info->Players) used = used || p.Style == entry;
            if (usable && !used) offered.push_back(entry);
        }
    _dirty = true;
    Sound(AssetName::UI_Click);
    OpenStyleChooser(offered);
}

void CreatorFormCtrl::OpenStyleChooser(const std::vector<int>& offered) {
    PopupRootCtrl* root = PopupRootCtrl::Instance();
    // With nothing to offer or no template, no empty chooser is opened; the log gets a warning
    // instead.
    if (root == nullptr || offered.empty() || !Templates::Has(AssetName::CollectionLite)) {
        Log::Warning("CreatorForm: no style to choose");
        return;
    }
    auto chooser = GameHelper::LoadTemplate(AssetBundleKey::Templates, AssetName::CollectionLite);
    if (!chooser) return;
    // Filled while `chooser` still owns the node; the push below moves it away.
    StyleChooserInit(*chooser, offered);
    root->PushSubPanel(std::move(chooser), false, true);
}

void CreatorFormCtrl::OnConfigName(const std::string& text, int index) {
    if (_info == nullptr || index < 0 || index >= static_cast<int>(_info->Players.size())) return;
    _dirty = true;
    const std::string name = MapSettings::LimitName(text);
    _info->Players[static_cast<std::size_t>(index)].Name = name;
    if (PlayerConfigCtrl* row = Configs[static_cast<std::size_t>(index)]; row != nullptr && row->Name) row->Name->SetText(name, false);
    // Set before posting, since the message carries only the name and listeners need the index to
    // know whose it is.
    GameData::Instance().EditorPlayerIndex = index;
    Post(NotificationName::NotifyEditorPlayerName, name);
}

// Stores the strength the row's list now stands on. AutomatorOfEntry goes from list entry to map
// value; SetPlayerConfig uses EntryOfAutomator for the way back, so the two must agree.
void CreatorFormCtrl::OnConfigAutomator(int index) {
    PlayerConfigCtrl* row = index > 0 && index < ROWS ? Configs[static_cast<std::size_t>(index)] : nullptr;
    if (_info == nullptr || row == nullptr || row->Strength == nullptr || index >= static_cast<int>(_info->Players.size())) return;
    _dirty = true;
    _info->Players[static_cast<std::size_t>(index)].Automator = MapSettings::AutomatorOfEntry(row->Strength->Current());
}

// Stores the team as an ally value, the counterpart of EntryOfAlly in SetPlayerConfig. Row 0 is
// allowed here, unlike for the strength.
void CreatorFormCtrl::OnConfigTeam(int index) {
    PlayerConfigCtrl* row = index >= 0 && index < ROWS ? Configs[static_cast<std::size_t>(index)] : nullptr;
    if (_info == nullptr || row == nullptr || row->Team == nullptr || index >= static_cast<int>(_info->Players.size())) return;
    _dirty = true;
    _info->Players[static_cast<std::size_t>(index)].Ally = MapSettings::AllyOfEntry(row->Team->Current());
}

}  // namespace hex

namespace hex {

// A node without a CollectionLiteCtrl is left as it is.
void StyleChooserInit(Node& chooser, const std::vector<int>& offered) {
    if (auto* ctrl = chooser.Get<CollectionLiteCtrl>()) ctrl->Init(offered);
}

}  // namespace hex
