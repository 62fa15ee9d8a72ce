#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <csignal>
#include <filesystem>
#include <thread>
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

// The game commits once a frame: the flushes of a frame wait for its end and then land together.
TEST_F(SqliteStoreTest, AFramesFlushesLandInOneCommitAtTheFramesEnd) {
    SqliteStore s;
    ASSERT_TRUE(s.Open(path_));
    s.SetCommitOncePerFrame(true);
    s.SetInt("SaveCoin", 40);
    s.Flush();
    s.SetString("SaveHighScore", "1200");
    s.Flush();
    auto rowsOnDisk = [this] {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        int rows = -1;
        sqlite3_exec(db, "SELECT COUNT(*) FROM kv", [](void* out, int, char** v, char**) {
            *static_cast<int*>(out) = std::atoi(v[0]);
            return 0;
        }, &rows, nullptr);
        sqlite3_close(db);
        return rows;
    };
    EXPECT_EQ(rowsOnDisk(), 0);
    s.EndFrame();
    EXPECT_EQ(rowsOnDisk(), 2);
    EXPECT_EQ(s.pendingCount(), 0u);
    // A frame that saves nothing commits nothing; a write left unflushed still lands at close.
    s.SetInt("Unflushed", 1);
    s.EndFrame();
    EXPECT_EQ(rowsOnDisk(), 2);
    s.Close();
    EXPECT_EQ(rowsOnDisk(), 3);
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

// The copy a changed device key leaves aside: a whole, separate store of what was committed,
// under a new name every time, so an earlier copy is never replaced.
TEST_F(SqliteStoreTest, KeptCopiesAreWholeStoresAndNeverReplaceEachOther) {
    SqliteStore s;
    ASSERT_TRUE(s.Open(path_));
    s.SetString("SaveCoin", "314");
    s.SetInt("SaveTotalUseGame", 3);
    s.Flush();
    std::string first, second;
    ASSERT_TRUE(s.KeepCopy("20260307-093000", first));
    EXPECT_EQ(first, path_ + ".20260307-093000.old");
    s.SetString("SaveCoin", "0");
    s.Flush();
    ASSERT_TRUE(s.KeepCopy("20260307-093000", second));  // the same second: a name of its own
    EXPECT_EQ(second, path_ + ".20260307-093000-2.old");
    SqliteStore a, b;
    ASSERT_TRUE(a.Open(first));
    ASSERT_TRUE(b.Open(second));
    EXPECT_EQ(a.GetString("SaveCoin"), "314");
    EXPECT_EQ(a.GetInt("SaveTotalUseGame"), 3);
    EXPECT_EQ(b.GetString("SaveCoin"), "0");

    // Held writes: the file is left alone, and the player is told saves fail (not "another copy").
    s.HoldWrites("kept aside");
    s.SetString("SaveCoin", "1");
    s.Flush();
    EXPECT_EQ(s.Status(), SaveStatus::failing);
    s.Close();
    SqliteStore again;
    ASSERT_TRUE(again.Open(path_));
    EXPECT_EQ(again.GetString("SaveCoin"), "0");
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

// Retries the store's waiting saves for a few of its retry intervals, or until they landed.
void RetryUntilSaved(SqliteStore& s) {
    const auto until = std::chrono::steady_clock::now() + 3 * SqliteStore::kRetryInterval;
    while (s.Status() != SaveStatus::saving && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        s.RetryPending();
    }
}

// Saves while another program holds the file: each one waits only the short busy timeout, stays
// in the queue with the latest value of its key, and all of them land once the file is free.
TEST_F(SqliteStoreTest, SavesRefusedByAHeldFileWaitAndLandWithTheLatestValues) {
    SqliteStore s;
    ASSERT_TRUE(s.Open(path_));
    s.SetString("SaveCoin", "10");
    s.Flush();
    ASSERT_EQ(s.Status(), SaveStatus::saving);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    s.SetString("SaveCoin", "20");
    s.Flush();
    EXPECT_EQ(s.Status(), SaveStatus::failing);
    EXPECT_FALSE(s.SaveError().empty());
    s.SetString("SaveScore", "463");  // a best set while the file is held
    s.Flush();
    s.SetString("SaveCoin", "30");  // the latest coins win over the 20 still waiting
    s.Flush();
    s.DeleteKey("Gone");
    EXPECT_EQ(s.pendingCount(), 3u);
    EXPECT_EQ(s.GetString("SaveCoin"), "30");  // the game reads its own latest values meanwhile
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // The next retry after its interval writes the whole queue.
    RetryUntilSaved(s);
    EXPECT_EQ(s.Status(), SaveStatus::saving);
    EXPECT_EQ(s.pendingCount(), 0u);
    s.Close();
    SqliteStore again;
    ASSERT_TRUE(again.Open(path_));
    EXPECT_EQ(again.GetString("SaveCoin"), "30");
    EXPECT_EQ(again.GetString("SaveScore"), "463");
}

// A store file that can only be read still gives the player their progress, says from the start
// that saves are not landing, and takes them once the file can be written again.
TEST_F(SqliteStoreTest, AReadOnlyFileLoadsIsReportedAndTakesTheSavesOnceWritable) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
    {
        SqliteStore s;
        ASSERT_TRUE(s.Open(path_));
        s.SetString("SaveCoin", "1000");
        s.Close();
    }
    namespace fs = std::filesystem;
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read;
    fs::permissions(path_, readOnly);
    SqliteStore s;
    ASSERT_TRUE(s.Open(path_));
    EXPECT_EQ(s.GetString("SaveCoin"), "1000");
    EXPECT_EQ(s.Status(), SaveStatus::failing);
    EXPECT_NE(s.SaveError().find("read-only"), std::string::npos) << s.SaveError();
    s.SetString("SaveCoin", "1497");
    s.Flush();
    EXPECT_EQ(s.pendingCount(), 1u);
    fs::permissions(path_, readOnly | fs::perms::owner_write);
    RetryUntilSaved(s);
    EXPECT_EQ(s.Status(), SaveStatus::saving) << s.SaveError();
    s.Close();
    SqliteStore again;
    ASSERT_TRUE(again.Open(path_));
    EXPECT_EQ(again.GetString("SaveCoin"), "1497");
}

// A full disk (here a file-size limit, which fails writes the same way) keeps every save in the
// queue; once space returns, the saves land, the best score set meanwhile among them.
TEST_F(SqliteStoreTest, AFullDiskKeepsTheSavesAndLandsThemWhenSpaceReturns) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails instead of killing us
        SqliteStore s;
        if (!s.Open(path_)) ::_exit(10);
        s.SetString("SaveCoin", "779");
        s.Flush();
        std::error_code ec;
        const auto wal = std::filesystem::file_size(path_ + "-wal", ec);
        rlimit full{static_cast<rlim_t>(wal), RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &full);
        s.SetString("SaveCoin", "17021");
        s.SetString("Filler", std::string(200000, 'x'));
        s.Flush();
        if (s.Status() != SaveStatus::failing) ::_exit(11);
        s.SetString("SaveScore", "463");
        s.Flush();
        rlimit space{RLIM_INFINITY, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &space);
        for (int i = 0; i < 100 && s.Status() != SaveStatus::saving; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            s.RetryPending();
        }
        if (s.Status() != SaveStatus::saving) ::_exit(12);
        s.Close();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    SqliteStore s;
    ASSERT_TRUE(s.Open(path_));
    EXPECT_EQ(s.GetString("SaveCoin"), "17021");
    EXPECT_EQ(s.GetString("SaveScore"), "463");
}

}  // namespace
}  // namespace glacier
