/*
 * Turns each content row type into bytes and back. For every type, Load reads the fields one after
 * another, Write puts out the same fields in the same order, and Make fills a row from a Fields
 * struct so that code can produce rows to write. Fields are told apart by position alone, so Load
 * and Write of a type must change together, and table files built with the former order must be
 * built again. The Name and Description accessors defined here fetch their text from
 * TableDataManager at the time of the call.
 */
#include "content/TableData.h"

#include "content/TableDataManager.h"

namespace hex {

namespace {

// The count comes from the file, so it is checked before the cast: -1 turned into a 64-bit size_t
// would ask for 18446744073709551615 bytes. Fail() is needed because the empty vector returned
// here looks the same as a valid empty array; only the reader's state lets Load refuse the row.
std::vector<std::uint8_t> ReadByteArray(ByteReader& r) {
    const std::int32_t n = r.ReadInt32();
    if (!r.Ok() || n < 0) {
        r.Fail();
        return {};
    }
    return r.ReadBytes(static_cast<std::size_t>(n));
}

// Counterpart of ReadByteArray: a signed 32-bit count, then the bytes. An empty vector is written
// as count 0. The count has to fit, so an array may hold at most 2147483647 bytes.
void WriteByteArray(ByteWriter& w, const std::vector<std::uint8_t>& v) {
    w.WriteInt32(static_cast<std::int32_t>(v.size()));
    w.WriteBytes(v);
}

}  // namespace

// Ok() is asked once, after the last field, and relies on the reader to remember a failure of an
// earlier read. When the result is false the row may be half filled; ParseSheet then drops it.
bool LocalizationTableData::Load(ByteReader& reader) {
    _entry = reader.ReadInt32();
    _key = reader.ReadString();
    _ref = reader.ReadBool();
    // The languages stand in file order here, which is not the order of kLanguage: Simplified
    // comes second in the file but has the value 4 there. ParseLocalization maps one order to the
    // other by name.
    _english = reader.ReadString();
    _simplified = reader.ReadString();
    _traditional = reader.ReadString();
    _japanese = reader.ReadString();
    _deutsch = reader.ReadString();
    _french = reader.ReadString();
    return reader.Ok();
}

void LocalizationTableData::Write(ByteWriter& writer) const {
    writer.WriteInt32(_entry);
    writer.WriteString(_key);
    writer.WriteBool(_ref);
    // Keeps the file order of Load. Two exchanged languages would still load without a fault, as
    // all six are strings, and would only show as text in the wrong language.
    writer.WriteString(_english);
    writer.WriteString(_simplified);
    writer.WriteString(_traditional);
    writer.WriteString(_japanese);
    writer.WriteString(_deutsch);
    writer.WriteString(_french);
}

// Copies field by field by name. A field forgotten here would keep its class default and be
// written out as 0, false or an empty string.
LocalizationTableData LocalizationTableData::Make(const Fields& f) {
    LocalizationTableData row;
    row._entry = f.entry;
    row._key = f.key;
    row._ref = f.ref;
    row._english = f.english;
    row._simplified = f.simplified;
    row._traditional = f.traditional;
    row._japanese = f.japanese;
    row._deutsch = f.deutsch;
    row._french = f.french;
    return row;
}


// The two flags at the end have the same type, so exchanging them in Load but not in Write would
// go unnoticed by the reader.
bool TileStyleTableData::Load(ByteReader& reader) {
    _entry = reader.ReadInt32();
    _image = reader.ReadString();
    _price = reader.ReadInt32();
    _base = reader.ReadBool();
    _ads = reader.ReadBool();
    return reader.Ok();
}

void TileStyleTableData::Write(ByteWriter& writer) const {
    writer.WriteInt32(_entry);
    writer.WriteString(_image);
    writer.WriteInt32(_price);
    writer.WriteBool(_base);
    writer.WriteBool(_ads);
}

TileStyleTableData TileStyleTableData::Make(const Fields& f) {
    TileStyleTableData row;
    row._entry = f.entry;
    row._image = f.image;
    row._price = f.price;
    row._base = f.base;
    row._ads = f.ads;
    return row;
}


// Only the reading is judged here, not the values: any 32-bit number is accepted for _perfect,
// _good or _reward. Limits on values belong to TableCheck::CheckRow.
bool GateMapTableData::Load(ByteReader& reader) {
    _entry = reader.ReadInt32();
    _chapter = reader.ReadInt32();
    _name = reader.ReadString();
    _data = reader.ReadString();
    _perfect = reader.ReadInt32();
    _good = reader.ReadInt32();
    _automator = reader.ReadInt32();
    _boss = reader.ReadBool();
    _reward = reader.ReadInt32();
    return reader.Ok();
}

void GateMapTableData::Write(ByteWriter& writer) const {
    writer.WriteInt32(_entry);
    writer.WriteInt32(_chapter);
    writer.WriteString(_name);
    writer.WriteString(_data);
    writer.WriteInt32(_perfect);
    writer.WriteInt32(_good);
    writer.WriteInt32(_automator);
    writer.WriteBool(_boss);
    writer.WriteInt32(_reward);
}

GateMapTableData GateMapTableData::Make(const Fields& f) {
    GateMapTableData row;
    row._entry = f.entry;
    row._chapter = f.chapter;
    row._name = f.name;
    row._data = f.data;
    row._perfect = f.perfect;
    row._good = f.good;
    row._automator = f.automator;
    row._boss = f.boss;
    row._reward = f.reward;
    return row;
}


bool LadderMapTableData::Load(ByteReader& reader) {
    _entry = reader.ReadInt32();
    _cylinder = reader.ReadBool();
    _automator = reader.ReadInt32();
    _balance = reader.ReadInt32();
    _creator = reader.ReadInt32();
    _director = reader.ReadInt32();
    _icon = reader.ReadString();
    // A bad count fails the reader inside the helper, yet the reads below still run. Their results
    // do not matter, because the final Ok() refuses the row.
    _color = ReadByteArray(reader);
    _name = reader.ReadString();
    _description = reader.ReadString();
    _author = reader.ReadString();
    _requireMap = reader.ReadInt32();
    _requireCoin = reader.ReadInt32();
    _test = reader.ReadBool();
    return reader.Ok();
}

void LadderMapTableData::Write(ByteWriter& writer) const {
    writer.WriteInt32(_entry);
    writer.WriteBool(_cylinder);
    writer.WriteInt32(_automator);
    writer.WriteInt32(_balance);
    writer.WriteInt32(_creator);
    writer.WriteInt32(_director);
    writer.WriteString(_icon);
    // The count written by the helper tells Load where these bytes end and where _name begins.
    WriteByteArray(writer, _color);
    writer.WriteString(_name);
    writer.WriteString(_description);
    writer.WriteString(_author);
    writer.WriteInt32(_requireMap);
    writer.WriteInt32(_requireCoin);
    writer.WriteBool(_test);
}

LadderMapTableData LadderMapTableData::Make(const Fields& f) {
    LadderMapTableData row;
    row._entry = f.entry;
    row._cylinder = f.cylinder;
    row._automator = f.automator;
    row._balance = f.balance;
    row._creator = f.creator;
    row._director = f.director;
    row._icon = f.icon;
    // Copies the whole vector, so the row does not depend on the lifetime of f.
    row._color = f.color;
    row._name = f.name;
    row._description = f.description;
    row._author = f.author;
    row._requireMap = f.requireMap;
    row._requireCoin = f.requireCoin;
    row._test = f.test;
    return row;
}

// Looked up at each call and not stored, so a row loaded under English gives the new text as soon
// as SetLanguage has run. That is also why the string is returned by value.
std::string LadderMapTableData::Name() const { return TableDataManager::GetText(_name); }
std::string LadderMapTableData::Description() const { return TableDataManager::GetText(_description); }

// _mapCol comes before _mapRow in the file. Both are 32-bit numbers, so a mix-up would load and
// simply exchange the two values.
bool MapSizeTableData::Load(ByteReader& reader) {
    _entry = reader.ReadInt32();
    _maxPlayers = reader.ReadInt32();
    _mapCol = reader.ReadInt32();
    _mapRow = reader.ReadInt32();
    _name = reader.ReadString();
    return reader.Ok();
}

void MapSizeTableData::Write(ByteWriter& writer) const {
    writer.WriteInt32(_entry);
    writer.WriteInt32(_maxPlayers);
    writer.WriteInt32(_mapCol);
    writer.WriteInt32(_mapRow);
    writer.WriteString(_name);
}

MapSizeTableData MapSizeTableData::Make(const Fields& f) {
    MapSizeTableData row;
    row._entry = f.entry;
    row._maxPlayers = f.maxPlayers;
    row._mapCol = f.mapCol;
    row._mapRow = f.mapRow;
    row._name = f.name;
    return row;
}

// The text is needed when this is called, not when the row loads, so the Localization sheet may
// stand before or after this one in the file.
std::string MapSizeTableData::Name() const { return TableDataManager::GetText(_name); }

bool GameGradeTableData::Load(ByteReader& reader) {
    _entry = reader.ReadInt32();
    _myStart = reader.ReadInt32();
    _aiStart = reader.ReadInt32();
    _automator = reader.ReadInt32();
    _scoreBonus = reader.ReadInt32();
    _coinBonus = reader.ReadInt32();
    _hasFog = reader.ReadBool();
    _name = reader.ReadString();
    return reader.Ok();
}

void GameGradeTableData::Write(ByteWriter& writer) const {
    writer.WriteInt32(_entry);
    writer.WriteInt32(_myStart);
    writer.WriteInt32(_aiStart);
    writer.WriteInt32(_automator);
    writer.WriteInt32(_scoreBonus);
    writer.WriteInt32(_coinBonus);
    writer.WriteBool(_hasFog);
    writer.WriteString(_name);
}

// Takes the text key in f.name, just as Load does; the row never holds the translated text.
GameGradeTableData GameGradeTableData::Make(const Fields& f) {
    GameGradeTableData row;
    row._entry = f.entry;
    row._myStart = f.myStart;
    row._aiStart = f.aiStart;
    row._automator = f.automator;
    row._scoreBonus = f.scoreBonus;
    row._coinBonus = f.coinBonus;
    row._hasFog = f.hasFog;
    row._name = f.name;
    return row;
}

std::string GameGradeTableData::Name() const { return TableDataManager::GetText(_name); }

bool AchievementTableData::Load(ByteReader& reader) {
    _entry = reader.ReadInt32();
    _id = reader.ReadString();
    _icon = reader.ReadString();
    _name = reader.ReadString();
    _description = reader.ReadString();
    _maxValue = reader.ReadInt32();
    // All four parameters are present in each row of the file. A row that needs fewer must still
    // carry the others, or the reads after them would start at the wrong byte.
    _param0 = reader.ReadInt32();
    _param1 = reader.ReadInt32();
    _param2 = reader.ReadInt32();
    _param3 = reader.ReadInt32();
    _reward = reader.ReadInt32();
    return reader.Ok();
}

void AchievementTableData::Write(ByteWriter& writer) const {
    writer.WriteInt32(_entry);
    writer.WriteString(_id);
    writer.WriteString(_icon);
    writer.WriteString(_name);
    writer.WriteString(_description);
    writer.WriteInt32(_maxValue);
    writer.WriteInt32(_param0);
    writer.WriteInt32(_param1);
    writer.WriteInt32(_param2);
    writer.WriteInt32(_param3);
    writer.WriteInt32(_reward);
}

// Members left out of f pass through as defaults: with only entry and maxValue set, the four
// params and the reward are written as 0 and the strings as empty.
AchievementTableData AchievementTableData::Make(const Fields& f) {
    AchievementTableData row;
    row._entry = f.entry;
    row._id = f.id;
    row._icon = f.icon;
    row._name = f.name;
    row._description = f.description;
    row._maxValue = f.maxValue;
    row._param0 = f.param0;
    row._param1 = f.param1;
    row._param2 = f.param2;
    row._param3 = f.param3;
    row._reward = f.reward;
    return row;
}

std::string AchievementTableData::Name() const { return TableDataManager::GetText(_name); }
std::string AchievementTableData::Description() const { return TableDataManager::GetText(_description); }

bool AssistantTableData::Load(ByteReader& reader) {
    _entry = reader.ReadInt32();
    _name = reader.ReadString();
    _description = reader.ReadString();
    return reader.Ok();
}

void AssistantTableData::Write(ByteWriter& writer) const {
    writer.WriteInt32(_entry);
    writer.WriteString(_name);
    writer.WriteString(_description);
}

AssistantTableData AssistantTableData::Make(const Fields& f) {
    AssistantTableData row;
    row._entry = f.entry;
    row._name = f.name;
    row._description = f.description;
    return row;
}

std::string AssistantTableData::Name() const { return TableDataManager::GetText(_name); }
// An unknown key gives an empty string, not the key itself. A caller that wants to show which key
// is missing has to use DescriptionKey().
std::string AssistantTableData::Description() const { return TableDataManager::GetText(_description); }

}  // namespace hex
