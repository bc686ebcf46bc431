#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleTypes.h"
#include "battle/MapInfo.h"
#include "battle/Notification.h"
#include "engine/Node.h"
#include "engine/Ui.h"
#include "scenes/frontend/ConfigItemCtrl.h"

namespace hex {

class CreatorFormCtrl;

// One participant row of the form: host mark, style button, name, strength and team.
class PlayerConfigCtrl final : public Behaviour {
public:
    Image* Host = nullptr;
    Button* Style = nullptr;
    TextInput* Name = nullptr;
    // The lists turn through entry numbers; their texts show the entry.
    ConfigItemCtrl* Strength = nullptr;  // 0 idle, 1 normal, 2 hard, 3 crazy
    Label* StrengthText = nullptr;
    ConfigItemCtrl* Team = nullptr;  // 0 ... participants - 1
    Label* TeamText = nullptr;

    // Binds the row's handlers to participant `index` of `form`; row 0 is the person's.
    void Bind(CreatorFormCtrl* form, int index);
    int Index() const { return _index; }

private:
    int _index = 0;
};

// The settings of one map slot, as a popup: create, load (continue) or detail (read-only).
class CreatorFormCtrl final : public Behaviour, public INotificationSubscriber {
public:
    enum class Mode { Create, Load, Detail };
    static constexpr int ROWS = 12;

    TextInput* NameField = nullptr;
    Button* AuthorButton = nullptr;
    TextInput* MaxPlayersField = nullptr;
    TextInput* MapColField = nullptr;
    TextInput* MapRowField = nullptr;
    Toggle* CylinderToggle = nullptr;
    Toggle* RandomSeatToggle = nullptr;
    Toggle* HasFogToggle = nullptr;
    OptionSelector* DefaultTileType = nullptr;
    UiNode* DefaultTileTypeRow = nullptr;
    std::vector<Label*> Captions;  // the field labels, in form order
    Button* TestButton = nullptr;
    Button* DeleteButton = nullptr;
    Button* EnterButton = nullptr;
    Button* ExitButton = nullptr;
    Button* CloseButton = nullptr;
    Button* DataStringButton = nullptr;
    Button* PlayerTeamButton = nullptr;
    UiNode* DataStringPanel = nullptr;
    TextInput* DataStringField = nullptr;
    Button* CopyButton = nullptr;
    Button* PasteButton = nullptr;
    UiNode* PlayerTeamPanel = nullptr;
    std::array<PlayerConfigCtrl*, ROWS> Configs{};
    Label* TipBubble = nullptr;
    Image* TipBack = nullptr;  // the bubble behind the tip's text, when the template has one

    void Start() override;
    void OnDestroy() override;
    std::vector<std::string> AttentionList() override;
    void Notify(const Notification& n) override;

    void Create(MapInfo& info);
    void Load(MapInfo& info);
    void Detail(MapInfo& info);

    void OnName();
    void OnMaxPlayers();
    void OnMapCol();
    void OnMapRow();
    void OnCylinder();
    void OnRandomSeat();
    void OnHasFog();
    void OnDefaultTileType();
    void ShowFieldDetail(const std::string& label);
    void HideFieldDetail();
    void ResultTips(const std::string& text);
    // The bubble as one: its background when there is one, else the text alone.
    UiNode* TipNode() const;

    void Test();
    void Delete();
    void DeleteSlot();
    void Enter();
    void Exit();
    void Close();
    void SwitchDataString();
    void CopyDataString();
    void PasteDataString();
    void OnDataString();
    void SwitchPlayerTeam();

    void OnConfigStyle(int index);
    void OnConfigName(const std::string& text, int index);
    void OnConfigAutomator(int index);
    void OnConfigTeam(int index);

    void InitPlayers(int n);
    void SetPlayerConfig(int i);

    MapInfo* Info() const { return _info; }
    Mode CurrentMode() const { return _mode; }
    bool Dirty() const { return _dirty; }
    TileType Type() const { return _type; }
    bool DataStringShown() const { return _showDataString; }
    bool PlayerTeamShown() const { return _showPlayerTeam; }

private:
    void ShowInfo();
    void SetReadOnly(TextInput* field);
    void ParseDataString(const std::string& text);
    void OpenStyleChooser(const std::vector<int>& offered);
    MapInfo* _info = nullptr;
    Mode _mode = Mode::Create;
    TileType _type = TileType::Plain;
    bool _dirty = false;
    bool _showDataString = false;
    bool _showPlayerTeam = false;
    bool _subscribed = false;
};

// Fills a freshly built style chooser with the styles offered.
void StyleChooserInit(Node& chooser, const std::vector<int>& offered);

// The form as its template builds it.
std::unique_ptr<Node> BuildCreatorForm();

}  // namespace hex
