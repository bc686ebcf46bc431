#pragma once
#include <string>

#include "content/ITableData.h"

namespace hex {

// A difficulty grade (1 = easiest).
class GameGradeTableData final : public ITableData {
public:
    bool Load(ByteReader& reader) override;
    int GetEntry() const override { return _entry; }

    int Entry() const { return _entry; }
    int MyStart() const { return _myStart; }
    int AIStart() const { return _aiStart; }
    int Automator() const { return _automator; }
    int ScoreBonus() const { return _scoreBonus; }  // percent applied to displayed scores
    int CoinBonus() const { return _coinBonus; }    // tenths of a coin per participant
    bool HasFog() const { return _hasFog; }
    std::string Name() const;  // localized

    // Builds a row in code (tests, the CLI's built-in fallback).
    static GameGradeTableData Make(int entry, int myStart, int aiStart, int automator, int scoreBonus, int coinBonus,
                                   bool hasFog, std::string nameKey);

private:
    int _entry = 0;
    int _myStart = 0;
    int _aiStart = 0;
    int _automator = 0;
    int _scoreBonus = 0;
    int _coinBonus = 0;
    bool _hasFog = false;
    std::string _name;
};

}  // namespace hex
