/*
 * Holds the rows of the content sheets as typed objects that are read through const accessors. A
 * row starts with default values and is filled either by Load from file bytes or by Make from a
 * Fields struct; there are no setters. TableDataManager creates a row from its sheet name, calls
 * Load and stores it, in most cases under GetEntry(). A new field needs a member with its
 * accessor, a member in Fields, and a place in Load, Write and Make.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "content/ITableData.h"

namespace hex {

// The row types of the content table file. Every field is read in file order; fields that hold a
// text key return the text in the current language, and their raw key through <Field>Key().

class LocalizationTableData final : public ITableData {
public:
    // Overwrites the members as it reads, so after a false result the row is a mix of new and old
    // values and must not be used.
    bool Load(ByteReader& reader) override;
    void Write(ByteWriter& writer) const;
    // The base class view of Entry(), for code that holds rows as ITableData. Text rows from a
    // plain sheet are stored by Key() instead, so their entry number is not used to find them.
    int GetEntry() const override { return _entry; }

    int Entry() const { return _entry; }
    // The name under which the six texts are stored. It should be unique: if two rows share it,
    // ParseLocalization keeps the first and logs a warning.
    const std::string& Key() const { return _key; }
    bool Ref() const { return _ref; }
    // This and the next five accessors return one fixed language, whatever SetLanguage has chosen.
    // For text in the current language, pass the key to TableDataManager::GetText.
    const std::string& English() const { return _english; }
    const std::string& Simplified() const { return _simplified; }
    const std::string& Traditional() const { return _traditional; }
    const std::string& Japanese() const { return _japanese; }
    const std::string& Deutsch() const { return _deutsch; }
    const std::string& French() const { return _french; }

    // Fields in file order, for building rows in code (the table compiler, tests).
    struct Fields {
        int entry = 0;
        std::string key;
        bool ref = false;
        std::string english;
        std::string simplified;
        std::string traditional;
        std::string japanese;
        std::string deutsch;
        std::string french;
    };
    static LocalizationTableData Make(const Fields& f);

private:
    // The defaults here equal those in Fields, so a freshly constructed row and Make(Fields{})
    // hold the same values. Keep them equal when adding a field.
    int _entry = 0;
    std::string _key;
    bool _ref = false;
    std::string _english;
    std::string _simplified;
    std::string _traditional;
    std::string _japanese;
    std::string _deutsch;
    std::string _french;
};

class TileStyleTableData final : public ITableData {
public:
    bool Load(ByteReader& reader) override;
    void Write(ByteWriter& writer) const;
    // Must be unique within a plain sheet: ParseSheet stops with a fault at the second row that
    // has the same entry.
    int GetEntry() const override { return _entry; }

    int Entry() const { return _entry; }
    // Returned as stored; it is not a text key and does not change with the language.
    const std::string& Image() const { return _image; }
    int Price() const { return _price; }
    bool Base() const { return _base; }
    bool Ads() const { return _ads; }

    // Fields in file order, for building rows in code (the table compiler, tests).
    struct Fields {
        int entry = 0;
        std::string image;
        int price = 0;
        bool base = false;
        bool ads = false;
    };
    static TileStyleTableData Make(const Fields& f);

private:
    int _entry = 0;
    std::string _image;
    int _price = 0;
    bool _base = false;
    bool _ads = false;
};

class GateMapTableData final : public ITableData {
public:
    bool Load(ByteReader& reader) override;
    void Write(ByteWriter& writer) const;
    // In a sheet marked as grouped, a value above 0 opens a new group, while 0 or less adds the
    // row to the group that is open.
    int GetEntry() const override { return _entry; }

    int Entry() const { return _entry; }
    int Chapter() const { return _chapter; }
    // Returns the stored string without a language lookup, unlike Name() in the ladder map, map
    // size, grade, achievement and assistant rows. That is why there is no NameKey() here.
    const std::string& Name() const { return _name; }
    // The raw string from the file. Load does not look inside it, so a row that loaded well says
    // nothing about whether this content can be used.
    const std::string& Data() const { return _data; }
    int Perfect() const { return _perfect; }
    int Good() const { return _good; }
    int Automator() const { return _automator; }
    bool Boss() const { return _boss; }
    int Reward() const { return _reward; }

    // Fields in file order, for building rows in code (the table compiler, tests).
    struct Fields {
        int entry = 0;
        int chapter = 0;
        std::string name;
        std::string data;
        int perfect = 0;
        int good = 0;
        int automator = 0;
        bool boss = false;
        int reward = 0;
    };
    static GateMapTableData Make(const Fields& f);

private:
    int _entry = 0;
    int _chapter = 0;
    std::string _name;
    std::string _data;
    int _perfect = 0;
    int _good = 0;
    int _automator = 0;
    bool _boss = false;
    int _reward = 0;
};

class LadderMapTableData final : public ITableData {
public:
    bool Load(ByteReader& reader) override;
    void Write(ByteWriter& writer) const;
    int GetEntry() const override { return _entry; }

    int Entry() const { return _entry; }
    bool Cylinder() const { return _cylinder; }
    int Automator() const { return _automator; }
    int Balance() const { return _balance; }
    int Creator() const { return _creator; }
    int Director() const { return _director; }
    const std::string& Icon() const { return _icon; }
    // Refers into the row, so it is valid only as long as the row lives; Parse and Reset drop the
    // rows that the tables hold. Load accepts any length, 0 included, so check size() before
    // indexing.
    const std::vector<std::uint8_t>& Color() const { return _color; }
    // Builds a new string for each call. Keep the result only as long as the language stays the
    // same, since a stored copy does not follow SetLanguage.
    std::string Name() const;
    // Stays the same in every language, which makes it the value to use for comparing rows or for
    // checking that a text exists.
    const std::string& NameKey() const { return _name; }
    std::string Description() const;
    const std::string& DescriptionKey() const { return _description; }
    // Plain text, not a key: it reads the same in all languages.
    const std::string& Author() const { return _author; }
    int RequireMap() const { return _requireMap; }
    int RequireCoin() const { return _requireCoin; }
    bool Test() const { return _test; }

    // Fields in file order, for building rows in code (the table compiler, tests).
    struct Fields {
        int entry = 0;
        bool cylinder = false;
        int automator = 0;
        int balance = 0;
        int creator = 0;
        int director = 0;
        std::string icon;
        // May stay empty; it is then written as count 0 and read back as an empty vector.
        std::vector<std::uint8_t> color;
        // Expects the text key. Finished text placed here would itself be looked up as a key, and
        // gives an empty Name() when no such key is loaded.
        std::string name;
        std::string description;
        std::string author;
        int requireMap = 0;
        int requireCoin = 0;
        bool test = false;
    };
    static LadderMapTableData Make(const Fields& f);

private:
    int _entry = 0;
    bool _cylinder = false;
    int _automator = 0;
    int _balance = 0;
    int _creator = 0;
    int _director = 0;
    std::string _icon;
    std::vector<std::uint8_t> _color;
    std::string _name;
    std::string _description;
    std::string _author;
    int _requireMap = 0;
    int _requireCoin = 0;
    bool _test = false;
};

class MapSizeTableData final : public ITableData {
public:
    bool Load(ByteReader& reader) override;
    void Write(ByteWriter& writer) const;
    int GetEntry() const override { return _entry; }

    int Entry() const { return _entry; }
    int MaxPlayers() const { return _maxPlayers; }
    // Load takes any 32-bit number for this and MapRow(), zero and negative ones included. Code
    // that loops or allocates by them depends on the limits of TableCheck::CheckRow.
    int MapCol() const { return _mapCol; }
    int MapRow() const { return _mapRow; }
    std::string Name() const;
    const std::string& NameKey() const { return _name; }

    // Fields in file order, for building rows in code (the table compiler, tests).
    struct Fields {
        int entry = 0;
        int maxPlayers = 0;
        int mapCol = 0;
        int mapRow = 0;
        std::string name;
    };
    // Does no checking of its own, so a row built in code can hold sizes that a content check
    // would refuse.
    static MapSizeTableData Make(const Fields& f);

private:
    int _entry = 0;
    int _maxPlayers = 0;
    int _mapCol = 0;
    int _mapRow = 0;
    std::string _name;
};

class GameGradeTableData final : public ITableData {
public:
    bool Load(ByteReader& reader) override;
    void Write(ByteWriter& writer) const;
    int GetEntry() const override { return _entry; }

    int Entry() const { return _entry; }
    int MyStart() const { return _myStart; }
    int AiStart() const { return _aiStart; }
    int Automator() const { return _automator; }
    int ScoreBonus() const { return _scoreBonus; }
    int CoinBonus() const { return _coinBonus; }
    bool HasFog() const { return _hasFog; }
    // Depends on the shared state of TableDataManager: before the texts are loaded, or after
    // Reset, it returns an empty string.
    std::string Name() const;
    const std::string& NameKey() const { return _name; }

    // Fields in file order, for building rows in code (the table compiler, tests).
    struct Fields {
        int entry = 0;
        int myStart = 0;
        int aiStart = 0;
        int automator = 0;
        int scoreBonus = 0;
        int coinBonus = 0;
        bool hasFog = false;
        std::string name;
    };
    static GameGradeTableData Make(const Fields& f);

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

class AchievementTableData final : public ITableData {
public:
    bool Load(ByteReader& reader) override;
    void Write(ByteWriter& writer) const;
    int GetEntry() const override { return _entry; }

    int Entry() const { return _entry; }
    // A string beside the numeric entry. The tables are keyed by entry, so finding an achievement
    // by its id means searching through the rows.
    const std::string& Id() const { return _id; }
    const std::string& Icon() const { return _icon; }
    std::string Name() const;
    const std::string& NameKey() const { return _name; }
    std::string Description() const;
    const std::string& DescriptionKey() const { return _description; }
    int MaxValue() const { return _maxValue; }
    // The four parameters are stored as bare numbers; neither Load nor this class gives them a
    // meaning or a range.
    int Param0() const { return _param0; }
    int Param1() const { return _param1; }
    int Param2() const { return _param2; }
    int Param3() const { return _param3; }
    int Reward() const { return _reward; }

    // Fields in file order, for building rows in code (the table compiler, tests).
    struct Fields {
        int entry = 0;
        std::string id;
        std::string icon;
        std::string name;
        std::string description;
        int maxValue = 0;
        int param0 = 0;
        int param1 = 0;
        int param2 = 0;
        int param3 = 0;
        int reward = 0;
    };
    static AchievementTableData Make(const Fields& f);

private:
    int _entry = 0;
    std::string _id;
    std::string _icon;
    std::string _name;
    std::string _description;
    int _maxValue = 0;
    int _param0 = 0;
    int _param1 = 0;
    int _param2 = 0;
    int _param3 = 0;
    int _reward = 0;
};

class AssistantTableData final : public ITableData {
public:
    bool Load(ByteReader& reader) override;
    void Write(ByteWriter& writer) const;
    int GetEntry() const override { return _entry; }

    int Entry() const { return _entry; }
    std::string Name() const;
    const std::string& NameKey() const { return _name; }
    std::string Description() const;
    const std::string& DescriptionKey() const { return _description; }

    // Fields in file order, for building rows in code (the table compiler, tests).
    struct Fields {
        int entry = 0;
        std::string name;
        std::string description;
    };
    // To add such a row to the tables, wrap it as std::make_shared<AssistantTableData>(Make(f))
    // and pass it to AddRow, which stores it under f.entry and replaces a row already there.
    static AssistantTableData Make(const Fields& f);

private:
    int _entry = 0;
    // Holds the key and not the text, because the language can change after the row has been
    // loaded.
    std::string _name;
    std::string _description;
};

}  // namespace hex
