#pragma once
#include <memory>
#include <vector>

#include "engine/Node.h"
#include "engine/Ui.h"

namespace hex {

class PlayerItemCtrl;
class StandardHintCtrl;
struct Player;

// The pause panel of battles outside the campaign: what battle this is, the round, the
// participants ranked by score; leave, and online also surrender.
class GamePauseCtrl final : public Behaviour {
public:
    static constexpr float ROWS_WIDTH = 700;
    static constexpr float ROW_HEIGHT = 100;
    static constexpr Color MINE = Color::Rgba8(0, 128, 0, 72);
    static constexpr Color OTHERS = Color::Rgba8(0, 0, 0, 36);

    Label* Title = nullptr;
    Image* Icon = nullptr;
    Label* Mode = nullptr;
    Label* Size = nullptr;
    Label* Grade = nullptr;
    Label* Round = nullptr;
    Label* Power = nullptr;
    Label* Score = nullptr;
    UiNode* Template = nullptr;  // the first participant row
    Button* SurrenderButton = nullptr;
    Button* ExitButton = nullptr;

    void Init();
    void Exit();
    void Surrender();

    // The participants as ranked, in row order.
    static std::vector<Player*> Ranking();
    const std::vector<PlayerItemCtrl*>& Items() const { return _items; }

private:
    StandardHintCtrl* Confirmation(const std::string& title, const std::string& question);
    std::vector<PlayerItemCtrl*> _items;
};

// The rules help: pages of title and description from the content tables.
class GameAssistantCtrl final : public Behaviour {
public:
    Label* Title = nullptr;
    Image* Picture = nullptr;
    Label* SubTitle = nullptr;
    Label* Description = nullptr;
    OptionSelector* PageCtrl = nullptr;
    Label* PageText = nullptr;

    void Start() override;
    void OnPageSet(int dir);
    void Close();
    int PageCount() const { return static_cast<int>(_pages.size()); }
    int CurrentPage() const;

private:
    std::vector<int> _pages;  // help entries in table order
};

std::unique_ptr<Node> BuildGamePause();
std::unique_ptr<Node> BuildGameAssistant();

}  // namespace hex
