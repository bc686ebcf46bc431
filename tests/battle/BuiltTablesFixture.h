#pragma once
// Tests that play real ladder battles: the content tables the build wrote, parsed once per test,
// with the log quiet (the generators write a line per map that nobody reads here).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "base/Log.h"
#include "content/TableDataManager.h"

namespace hex::test {

class BuiltTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream in(std::string(HEX_BINARY_DIR) + "/content/AllTables.bytes", std::ios::binary);
        if (!in) GTEST_SKIP() << "the content tables are built with the game";
        std::ostringstream ss;
        ss << in.rdbuf();
        const std::string bytes = ss.str();
        ASSERT_TRUE(TableDataManager::Parse(Bytes(bytes.begin(), bytes.end())));
        _previousSink = Log::SetSink([](LogLevel, std::string_view) {});
    }
    void TearDown() override {
        Log::SetSink(_previousSink);
        TableDataManager::Reset();
    }

private:
    Log::Sink _previousSink;
};

}  // namespace hex::test
