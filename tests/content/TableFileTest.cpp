/*
 * Checks how the table file is located and loaded from disk, using a small build tree under the
 * system's temporary folder. The fixture makes that tree before each test, and afterwards deletes
 * it and resets the tables, which LoadTablesFile fills for the whole process.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/Log.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "content/TableFile.h"

namespace hex {
namespace {

namespace fs = std::filesystem;

class TableFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The running test's name is part of the path, so the tests here do not share a folder.
        _root = fs::temp_directory_path() / ("hex-tablefile-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(_root / "build" / "apps" / "tool");
        fs::create_directories(_root / "build" / "content");
    }
    void TearDown() override {
        TableDataManager::Reset();
        fs::remove_all(_root);
    }
    void Write(const fs::path& file, const Bytes& bytes) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the test reads it. Binary mode keeps newline bytes from being translated.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    fs::path _root;
};

Bytes OneGrade() {
    ByteWriter w;
    w.WriteString(TableDataSheet::GameGrade);
    w.WriteBool(false);
    w.WriteInt32(1);
    GameGradeTableData::Make({3, 2, 2, 3, 150, 40, false, "sk_grade_3"}).Write(w);
    return w.Take();
}

TEST_F(TableFile, TheBuildTreeFileIsFoundFromTheToolsFolderAndLoads) {
    const fs::path built = _root / "build" / "content" / "AllTables.bytes";
    // No file exists yet, so the answer is the path beside the tool. Once the file is written, the
    // same call must find it in build/content, two folders above build/apps/tool.
    EXPECT_EQ(DefaultTablesFile(_root / "build" / "apps" / "tool"), _root / "build" / "apps" / "tool" / "content" / "AllTables.bytes");
    Write(built, OneGrade());
    EXPECT_EQ(DefaultTablesFile(_root / "build" / "apps" / "tool"), built);
    std::string error;
    ASSERT_TRUE(LoadTablesFile(built, &error)) << error;
    EXPECT_NE(TableDataManager::Get<GameGradeTableData>(TableDataSheet::GameGrade, 3), nullptr);
}

// A missing file is named in the error text; a file that opens but does not parse must leave an
// error in the log.
TEST_F(TableFile, MissingAndDamagedFilesAreReported) {
    LogCapture log;
    std::string error;
    EXPECT_FALSE(LoadTablesFile(_root / "nothing.bytes", &error));
    EXPECT_NE(error.find("nothing.bytes"), std::string::npos);

    Bytes cut = OneGrade();
    cut.resize(cut.size() - 3);
    Write(_root / "cut.bytes", cut);
    EXPECT_FALSE(LoadTablesFile(_root / "cut.bytes", &error));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "TableDataManager"));
}

}  // namespace
}  // namespace hex
