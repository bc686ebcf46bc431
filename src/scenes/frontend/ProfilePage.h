#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Ui.h"
#include "records/Record.h"

namespace hex {

class SubtotalCtrl;

// One recent game: its summary, the score per round, the date, the score and a replay button.
class RecordItemCtrl final : public Behaviour {
public:
    static constexpr float GRAPH_WIDTH = 540;
    static constexpr float GRAPH_HEIGHT = 300;

    Image* Icon = nullptr;
    Label* Mode = nullptr;
    Label* Size = nullptr;
    Label* Grade = nullptr;
    Label* Round = nullptr;
    UiNode* GraphBoard = nullptr;
    Image* GraphItem = nullptr;
    Label* Date = nullptr;
    Label* Score = nullptr;
    Button* Replay = nullptr;
    Label* OldVersion = nullptr;

    void Init(const Record& record);
    void Playback();
    const Record& TheRecord() const { return _record; }
    const std::vector<Image*>& Bars() const { return _bars; }

private:
    Record _record;
    bool _hasRecord = false;
    std::vector<Image*> _bars;
};

// The profile: overall and per-map statistics, and the recent games newest first.
class ProfilePage final : public Behaviour {
public:
    Label* Title = nullptr;
    Label* RecordsTitle = nullptr;
    UiNode* Content = nullptr;         // the scrolled column
    SubtotalCtrl* Overall = nullptr;
    UiNode* RecordTemplate = nullptr;  // hidden; rows are made like it

    void Start() override;
    void Init();

    // The statistics blocks of the owned maps, in entry order (the overall block not included).
    const std::vector<SubtotalCtrl*>& MapBlocks() const { return _blocks; }
    const std::vector<RecordItemCtrl*>& Records() const { return _records; }

private:
    bool _initialised = false;
    std::vector<SubtotalCtrl*> _blocks;
    std::vector<RecordItemCtrl*> _records;
};

// "yyyy.MM.dd HH:mm:ss" of record ticks (100 ns since 0001-01-01, local time already).
std::string TicksToDateTime(std::int64_t ticks);

std::unique_ptr<UiNode> BuildRecordItem();
std::unique_ptr<Node> BuildProfilePage();

}  // namespace hex
