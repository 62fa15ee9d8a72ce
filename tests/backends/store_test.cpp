#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <sqlite3.h>

#include "backends/store/SqliteStore.h"

namespace glacier {
namespace {

class SqliteStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("glacier-store-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        path_ = (dir_ / "sub" / "store.db").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
    std::string path_;
};

TEST_F(SqliteStoreTest, AnIntegerWiderThan32BitsReadsAsNoIntegerNotItsLowBits) {
    {
        SqliteStore s;
        ASSERT_TRUE(s.Open(path_));
        s.SetInt("SaveVersionCode", 2);
        s.Flush();
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE kv SET value = 4294967298 WHERE key = 'SaveVersionCode'", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    SqliteStore s;
    ASSERT_TRUE(s.Open(path_));
    EXPECT_EQ(s.GetInt("SaveVersionCode", -7), -7);  // not 2
    EXPECT_EQ(s.GetString("SaveVersionCode"), "4294967298");
}

TEST_F(SqliteStoreTest, KeepsTypesAcrossReopening) {
    {
        SqliteStore s;
        ASSERT_TRUE(s.Open(path_));  // creates the missing folder
        s.SetString("SaveCoin", "5");
        s.SetInt("SaveTotalUseGame", 5);
        s.SetString("Empty", "");
        s.SetString("Quote'; DROP TABLE kv; --", "it's \"quoted\"");
        s.SetInt("Negative", -2147483647 - 1);
        s.SetString("Russian", "Русский");
        s.Flush();
    }
    SqliteStore s;
    ASSERT_TRUE(s.Open(path_));
    // A string "5" is not the integer 5, and the other way round.
    EXPECT_EQ(s.GetString("SaveCoin"), "5");
    EXPECT_EQ(s.GetInt("SaveCoin", -1), -1);
    EXPECT_EQ(s.GetInt("SaveTotalUseGame"), 5);
    EXPECT_EQ(s.GetString("SaveTotalUseGame", "none"), "none");
    EXPECT_TRUE(s.HasKey("Empty"));
    EXPECT_EQ(s.GetString("Empty", "fallback"), "");
    EXPECT_EQ(s.GetString("Quote'; DROP TABLE kv; --"), "it's \"quoted\"");
    EXPECT_EQ(s.GetInt("Negative"), -2147483647 - 1);
    EXPECT_EQ(s.GetString("Russian"), "Русский");
    EXPECT_EQ(s.Entries().size(), 6u);
}

TEST_F(SqliteStoreTest, OverwriteChangesTypeAndDeleteRemoves) {
    {
        SqliteStore s;
        ASSERT_TRUE(s.Open(path_));
        s.SetInt("K", 1);
        s.SetString("K", "text");
        s.SetString("Gone", "x");
        s.Flush();
        s.DeleteKey("Gone");
        s.DeleteKey("NeverThere");
        EXPECT_FALSE(s.HasKey("Gone"));
        s.Flush();
    }
    SqliteStore s;
    ASSERT_TRUE(s.Open(path_));
    EXPECT_EQ(s.GetString("K"), "text");
    EXPECT_EQ(s.GetInt("K", 7), 7);
    EXPECT_FALSE(s.HasKey("Gone"));
    EXPECT_EQ(s.Entries().size(), 1u);
}

// A process killed after a flush keeps what was flushed and loses what was written after it.
TEST_F(SqliteStoreTest, FlushIsDurableAndUnflushedWritesDieWithTheProcess) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        SqliteStore s;
        if (!s.Open(path_)) ::_exit(3);
        s.SetInt("Flushed", 1);
        s.Flush();
        s.SetInt("Pending", 2);
        s.DeleteKey("Flushed");  // not flushed either: the delete must not land
        ::_exit(0);              // no destructor, no commit
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    SqliteStore s;
    ASSERT_TRUE(s.Open(path_));
    EXPECT_EQ(s.GetInt("Flushed"), 1);
    EXPECT_FALSE(s.HasKey("Pending"));
}

TEST_F(SqliteStoreTest, CleanCloseCommitsPendingWrites) {
    {
        SqliteStore s;
        ASSERT_TRUE(s.Open(path_));
        s.SetInt("Pending", 2);
    }
    SqliteStore s;
    ASSERT_TRUE(s.Open(path_));
    EXPECT_EQ(s.GetInt("Pending"), 2);
}

TEST_F(SqliteStoreTest, RefusesAFileThatIsNotAStore) {
    std::filesystem::create_directories(dir_);
    std::string junk = (dir_ / "junk.db").string();
    std::ofstream(junk) << "this is not a database file, just some text that is long enough to look odd";
    SqliteStore s;
    std::string error;
    EXPECT_FALSE(s.Open(junk, &error));
    EXPECT_FALSE(s.isOpen());
    EXPECT_NE(error.find(junk), std::string::npos) << error;
    // A closed store still answers (from memory) and never crashes.
    s.SetInt("X", 1);
    s.Flush();
    EXPECT_EQ(s.GetInt("X"), 1);
}

}  // namespace
}  // namespace glacier
