/*
 * Checks a typed key-value store kept in an SQLite file, each test in a temporary folder of its
 * own. The tests work through the one static UserDefault instance: destroying it and asking for it
 * again stands for a new launch, and a forked child that kills itself stands for a crash. What has
 * really reached the file is read through a second SQLite connection. Writes are followed through
 * single sets, batches and frames, and through the journal that a background thread folds back
 * into the main file. The path must be set before the first getInstance(), which opens the store
 * there.
 */
#include "engine/storage/UserDefault.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace fs = std::filesystem;
using engine::UserDefault;

namespace {

// Reads raw bytes, so white space and zeros survive. A file that cannot be opened gives an empty
// string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole file. The stream is closed on return, so the store can open the file right
// afterwards.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Returns void because a failed ASSERT leaves with a bare return. That ends this helper, not the
// test that called it.
void runSql(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Finds one entry per store that was moved aside: the -wal and -shm files that go with a database
// are left out, so the size of the result is a number of stores.
std::vector<fs::path> movedAside(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the folder's real name over the X characters, so this must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/cardoria-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        store_ = folder_ / "settings.sqlite";
        // An instance left open by earlier code would still be working on another file, so it is
        // closed before the path changes.
        UserDefault::destroyInstance();
        UserDefault::setStorePath(store_.string());
        engine::logging::setSink([this](const std::string& line) { logLines_.push_back(line); });
    }

    void TearDown() override {
        // The store is closed first, while the sink still takes its log lines and its files still
        // exist. The sink is then removed because it captures this fixture, which is about to go
        // away.
        UserDefault::destroyInstance();
        engine::logging::setSink(nullptr);
        // With an error code given, a failed removal does not throw out of TearDown.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // The first call is what opens the file, so a test can still prepare store_ or choose another
    // path before it.
    UserDefault* store() { return UserDefault::getInstance(); }

    // Closes the store and opens it again, as a new launch would.
    UserDefault* reopen() {
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }

    fs::path folder_;
    fs::path store_;
    std::vector<std::string> logLines_;
};

// The values sit at the edges of their types: both ends of int, a double above the int range, and
// fractions with no exact binary form. The exact comparisons after reopening would catch a value
// stored as rounded text.
TEST_F(UserDefaultTest, ValuesKeepTheirTypeAcrossLaunches) {
    store()->setBoolForKey("sound", false);
    store()->setIntegerForKey("int_min", std::numeric_limits<int>::min());
    store()->setIntegerForKey("int_max", std::numeric_limits<int>::max());
    store()->setFloatForKey("product_price", 0.99f);
    store()->setDoubleForKey("i_games_played", 123456789012.0);
    store()->setDoubleForKey("third", 1.0 / 3.0);
    // The length of 6 counts a, the zero byte, b, the space and the two bytes of the accented
    // letter. Without it the string would end at the zero and hold just "a".
    const std::string withNul("a\0b \xC3\xA9", 6);
    store()->setStringForKey("total_chips", withNul);
    const std::vector<unsigned char> image = {0x89, 'P', 'N', 'G', 0x00, 0xFF};
    store()->setDataForKey("deal_background", image);
    // A null pointer with length 0 stores an empty value, which is not the same as no value: after
    // reopening, the key exists and the default {1, 2} is not returned.
    store()->setDataForKey("empty_bytes", nullptr, 0);

    UserDefault* s = reopen();
    EXPECT_TRUE(s->isPersistent());
    EXPECT_FALSE(s->getBoolForKey("sound", true));
    EXPECT_EQ(s->getIntegerForKey("int_min"), std::numeric_limits<int>::min());
    EXPECT_EQ(s->getIntegerForKey("int_max"), std::numeric_limits<int>::max());
    EXPECT_EQ(s->getFloatForKey("product_price"), 0.99f);
    EXPECT_EQ(s->getDoubleForKey("i_games_played"), 123456789012.0);
    EXPECT_EQ(s->getDoubleForKey("third"), 1.0 / 3.0);
    EXPECT_EQ(s->getStringForKey("total_chips"), withNul);
    EXPECT_EQ(s->getDataForKey("deal_background"), image);
    EXPECT_TRUE(s->hasKey("empty_bytes"));
    EXPECT_EQ(s->getDataForKey("empty_bytes", {1, 2}), std::vector<unsigned char>());
}

TEST_F(UserDefaultTest, AbsentKeysGiveTheDefaultAndDeleteRemoves) {
    EXPECT_FALSE(store()->hasKey("bonusX"));
    EXPECT_EQ(store()->getIntegerForKey("bonusX", -1), -1);
    EXPECT_EQ(store()->getStringForKey("bonus_hour", "0"), "0");
    EXPECT_TRUE(store()->getBoolForKey("music", true));
    EXPECT_EQ(store()->getDataForKey("deal_background"), std::vector<unsigned char>());

    store()->setIntegerForKey("bonusX", 1);
    store()->setIntegerForKey("bonusX", 7);  // overwrite, not a second row
    EXPECT_EQ(store()->getIntegerForKey("bonusX", -1), 7);
    store()->setStringForKey("bonusX", "text now");  // a new set replaces the type too
    EXPECT_EQ(store()->getStringForKey("bonusX"), "text now");
    store()->deleteValueForKey("bonusX");
    // Reopening shows that the delete reached the file and not just the copy in memory.
    EXPECT_FALSE(reopen()->hasKey("bonusX"));
    EXPECT_EQ(store()->getIntegerForKey("bonusX", -1), -1);
    // A missing key name is ignored rather than crashing.
    store()->setIntegerForKey(nullptr, 3);
    EXPECT_EQ(store()->getIntegerForKey(nullptr, 9), 9);
    EXPECT_FALSE(store()->hasKey(nullptr));
}

// SIGKILL lets no destructor or exit handler run, so whatever the parent reads was written by the
// sets themselves and not by closing the store. The parent opens its own store only after the
// child has ended; an SQLite connection must not be carried across a fork.
TEST_F(UserDefaultTest, SetsSurviveAProcessKilledRightAfterThem) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        UserDefault* s = UserDefault::getInstance();
        s->setStringForKey("total_chips", "4200");
        s->setIntegerForKey("collect_hourly_bonus", 3);
        s->setDoubleForKey("session_count", 12);
        s->setBoolForKey("is_buyer", true);
        raise(SIGKILL);
        _exit(0);  // never reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    UserDefault* s = store();
    EXPECT_EQ(s->getStringForKey("total_chips"), "4200");
    EXPECT_EQ(s->getIntegerForKey("collect_hourly_bonus"), 3);
    EXPECT_EQ(s->getDoubleForKey("session_count"), 12.0);
    EXPECT_TRUE(s->getBoolForKey("is_buyer"));
    // The journal left behind by a killed process is normal and must not make the store look
    // damaged.
    EXPECT_TRUE(movedAside(folder_).empty());
}

namespace {
// Counts down to the call that kills. Starting from 2, the first call compares 2, the second 1 and
// the third 0, so the third one dies. The -1 it starts with never matches on the way down.
int g_setsBeforeKill = -1;
void killAtSet(const char*) {
    if (g_setsBeforeKill-- == 0) raise(SIGKILL);
}
}  // namespace

// A batch is all or nothing: a process killed after any of its sets keeps none of them (and what
// was stored before), one killed right after its commit keeps all of them. Reads see the batch at
// once, nested batches commit with the outer one.
TEST_F(UserDefaultTest, ABatchIsStoredWholeOrNotAtAll) {
    store()->setStringForKey("total_chips", "5000");
    store()->setStringForKey("receipt", "R-1");
    // Closed before the fork, so that the child opens a connection of its own and the two starting
    // values are already in the file.
    UserDefault::destroyInstance();
    // Three sets and one delete: the delete counts as well, so the loop's values 0 to 3 die inside
    // the batch and 4 gets past its end.
    const int kSets = 4;
    for (int killAt = 0; killAt <= kSets; ++killAt) {
        SCOPED_TRACE("killed after set " + std::to_string(killAt));
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            UserDefault* s = UserDefault::getInstance();
            g_setsBeforeKill = killAt;
            UserDefault::setSetObserver(&killAtSet);
            {
                UserDefault::Batch batch(s);
                s->setStringForKey("total_chips", "15000");
                {
                    UserDefault::Batch inner(s);
                    s->setStringForKey("receipt", "");
                    s->setBoolForKey("is_buyer", true);
                }
                // A failed check in the child would not reach the parent's results. Leaving with
                // code 3 instead makes WIFSIGNALED false in the parent, whose message then prints
                // the code.
                if (s->getStringForKey("total_chips") != "15000") _exit(3);
                s->deleteValueForKey("deal_end_time");
            }
            // The outer batch has just closed and committed, so from here on a kill must lose
            // nothing. The observer is removed first and the child then kills itself, which makes
            // all five rounds end by the same signal.
            UserDefault::setSetObserver(nullptr);
            raise(SIGKILL);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
        UserDefault* s = UserDefault::getInstance();
        // Only the last round got past the commit. The others must show the old values of both
        // texts and no is_buyer, even where some of the sets had already been made.
        const bool all = killAt == kSets;
        EXPECT_EQ(s->getStringForKey("total_chips"), all ? "15000" : "5000");
        EXPECT_EQ(s->getStringForKey("receipt"), all ? "" : "R-1");
        EXPECT_EQ(s->getBoolForKey("is_buyer", false), all);
        // Back to the state before for the next round.
        s->setStringForKey("total_chips", "5000");
        s->setStringForKey("receipt", "R-1");
        s->deleteValueForKey("is_buyer");
        // Gives the delete in the next round's batch a value to remove.
        s->setStringForKey("deal_end_time", "99");
        UserDefault::destroyInstance();
    }
}

// Quotes, semicolons and format marks must be stored as plain text. If a key or value were pasted
// into the SQL, the statements inside it could drop the table or empty it, and total_chips is
// there to show that neither happened.
TEST_F(UserDefaultTest, KeysAndValuesWithSqlCharactersAreData) {
    const char* hostileKey = "k'); DROP TABLE settings; --\"";
    const std::string hostileValue = "x'; DELETE FROM settings WHERE '1'='1";
    store()->setStringForKey("total_chips", "5000");
    store()->setStringForKey(hostileKey, hostileValue);
    store()->setIntegerForKey("a%s;b", 5);
    // An empty key is a key like others, unlike a null one, which is ignored.
    store()->setIntegerForKey("", 6);

    UserDefault* s = reopen();
    EXPECT_EQ(s->getStringForKey(hostileKey), hostileValue);
    EXPECT_EQ(s->getIntegerForKey("a%s;b"), 5);
    EXPECT_EQ(s->getIntegerForKey(""), 6);
    EXPECT_EQ(s->getStringForKey("total_chips"), "5000");
    s->deleteValueForKey(hostileKey);
    EXPECT_FALSE(s->hasKey(hostileKey));
    EXPECT_EQ(s->getStringForKey("total_chips"), "5000");
}

// What a get of one type reads from a value set with another.
struct Conversion {
    const char* label;
    // Stores one value under the key "k"; the fields below are what each getter must then return.
    std::function<void(UserDefault*)> set;
    bool asBool;
    int asInt;
    float asFloat;
    double asDouble;
    const char* asText;
};

TEST_F(UserDefaultTest, GetsOfAnotherTypeConvertWhereSensible) {
    // None of the cases stores one of these number or text defaults, so getting one back means
    // that the getter refused to convert.
    const bool kBoolDefault = true;
    const int kIntDefault = -77;
    const float kFloatDefault = -7.5f;
    const double kDoubleDefault = -8.5;
    const char* kTextDefault = "<default>";
    // Conversion gives a result only where the target type can hold it. For example -3.9 becomes
    // the int -3, cut towards zero, while 1e12 gives the int default instead of wrapping and 1e300
    // the float default instead of infinity. A text must be a number as a whole: " 2.75 " with its
    // spaces counts, "12abc", "nan" and "0x10" do not. Words such as "TRUE" convert to bool alone.
    const std::vector<Conversion> cases = {
        {"bool true", [](UserDefault* s) { s->setBoolForKey("k", true); }, true, 1, 1.0f, 1.0, "true"},
        {"bool false", [](UserDefault* s) { s->setBoolForKey("k", false); }, false, 0, 0.0f, 0.0, "false"},
        {"int", [](UserDefault* s) { s->setIntegerForKey("k", -12); }, true, -12, -12.0f, -12.0, "-12"},
        {"int zero", [](UserDefault* s) { s->setIntegerForKey("k", 0); }, false, 0, 0.0f, 0.0, "0"},
        {"float", [](UserDefault* s) { s->setFloatForKey("k", 2.5f); }, true, 2, 2.5f, 2.5, "2.5"},
        {"float shortest text", [](UserDefault* s) { s->setFloatForKey("k", 0.2f); }, true, 0, 0.2f,
         static_cast<double>(0.2f), "0.2"},
        {"negative double truncates", [](UserDefault* s) { s->setDoubleForKey("k", -3.9); }, true, -3, -3.9f,
         -3.9, "-3.9"},
        {"double beyond int", [](UserDefault* s) { s->setDoubleForKey("k", 1e12); }, true, kIntDefault, 1e12f,
         1e12, "1000000000000"},
        {"double beyond float", [](UserDefault* s) { s->setDoubleForKey("k", 1e300); }, true, kIntDefault,
         kFloatDefault, 1e300, "1e+300"},
        {"text integer", [](UserDefault* s) { s->setStringForKey("k", "12"); }, true, 12, 12.0f, 12.0, "12"},
        {"text real", [](UserDefault* s) { s->setStringForKey("k", " 2.75 "); }, true, 2, 2.75f, 2.75,
         " 2.75 "},
        {"text zero", [](UserDefault* s) { s->setStringForKey("k", "0"); }, false, 0, 0.0f, 0.0, "0"},
        {"text true", [](UserDefault* s) { s->setStringForKey("k", "TRUE"); }, true, kIntDefault,
         kFloatDefault, kDoubleDefault, "TRUE"},
        {"text false", [](UserDefault* s) { s->setStringForKey("k", "false"); }, false, kIntDefault,
         kFloatDefault, kDoubleDefault, "false"},
        {"text beyond int", [](UserDefault* s) { s->setStringForKey("k", "99999999999"); }, true, kIntDefault,
         99999999999.0f, 99999999999.0, "99999999999"},
        {"text not a number", [](UserDefault* s) { s->setStringForKey("k", "12abc"); }, kBoolDefault,
         kIntDefault, kFloatDefault, kDoubleDefault, "12abc"},
        {"text nan", [](UserDefault* s) { s->setStringForKey("k", "nan"); }, kBoolDefault, kIntDefault,
         kFloatDefault, kDoubleDefault, "nan"},
        {"text hex", [](UserDefault* s) { s->setStringForKey("k", "0x10"); }, kBoolDefault, kIntDefault,
         kFloatDefault, kDoubleDefault, "0x10"},
        {"empty text", [](UserDefault* s) { s->setStringForKey("k", ""); }, kBoolDefault, kIntDefault,
         kFloatDefault, kDoubleDefault, ""},
        {"bytes", [](UserDefault* s) { s->setDataForKey("k", std::vector<unsigned char>{'1'}); },
         kBoolDefault, kIntDefault, kFloatDefault, kDoubleDefault, kTextDefault},
    };
    for (const Conversion& c : cases) {
        SCOPED_TRACE(c.label);
        UserDefault* s = store();
        // The cases share one key without deleting it in between, so each set must also replace
        // the type left by the case before.
        c.set(s);
        EXPECT_EQ(s->getBoolForKey("k", kBoolDefault), c.asBool);
        EXPECT_EQ(s->getIntegerForKey("k", kIntDefault), c.asInt);
        EXPECT_EQ(s->getFloatForKey("k", kFloatDefault), c.asFloat);
        EXPECT_EQ(s->getDoubleForKey("k", kDoubleDefault), c.asDouble);
        EXPECT_EQ(s->getStringForKey("k", kTextDefault), c.asText);
        // Bytes are not made from other types: a value set as text or number reads as empty data,
        // and only the "bytes" case gives some.
        EXPECT_EQ(s->getDataForKey("k").empty(), std::string(c.label) != "bytes");
    }
}

// A store file the game cannot use is kept under another name and a fresh store takes its place.
struct BadStore {
    const char* label;
    // Writes the bad file at the given path. It runs while the store is closed, so the next
    // getInstance() finds the file as a launch would.
    std::function<void(const fs::path&)> make;
};

TEST_F(UserDefaultTest, UnusableStoreIsMovedAsideAndAFreshOneStarts) {
    const std::vector<BadStore> cases = {
        {"not a database",
         [](const fs::path& p) { writeFile(p, "this is not a database, just some text\n"); }},
        {"someone else's tables",
         [](const fs::path& p) { runSql(p, "CREATE TABLE scores (name TEXT, points INT);"); }},
        {"settings table with other columns",
         [](const fs::path& p) { runSql(p, "CREATE TABLE settings (name TEXT, data BLOB);"); }},
        {"damaged pages",
         [](const fs::path& p) {
             // Fills a table of the right shape with 400 rows over many small pages. The file must
             // look like a proper store at first sight, so that the damage lies in its pages and
             // not in its layout.
             runSql(p,
                    "PRAGMA page_size=1024; CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT "
                    "NOT NULL, value);"
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 400) "
                    "INSERT INTO settings SELECT 'key' || i, 'text', printf('%.*c', 60, 'v') FROM n;");
             std::string bytes = readFile(p);
             // The bytes overwritten below end before 6144, so a file above 8192 bytes keeps its
             // length and has whole pages after the damage.
             ASSERT_GT(bytes.size(), 8192u);
             // With pages of 1024 bytes, this starts after the first page, which holds the file
             // header and the schema, and ruins the next five. The pattern depends only on i, so
             // the damage is the same in each run.
             for (size_t i = 1024; i < 6144; ++i) bytes[i] = static_cast<char>(0xA5 ^ (i * 7));
             writeFile(p, bytes);
         }},
    };
    for (const BadStore& c : cases) {
        SCOPED_TRACE(c.label);
        // The store of the case before must be closed before its files are deleted. An empty
        // folder at the start is what lets the test expect exactly one file moved aside.
        UserDefault::destroyInstance();
        for (const auto& entry : fs::directory_iterator(folder_)) fs::remove(entry.path());
        logLines_.clear();
        c.make(store_);
        // Read before the store opens, since opening is what moves the file away.
        const std::string original = readFile(store_);

        UserDefault* s = store();
        EXPECT_TRUE(s->isPersistent());
        // The damaged table had a row with this key; the fresh store must start empty and not take
        // over rows from the old file.
        EXPECT_FALSE(s->hasKey("key1"));
        s->setStringForKey("total_chips", "5000");
        // This opens the store a second time. The fresh file has to be accepted then, or a second
        // file would be moved aside and the count below would be 2.
        EXPECT_EQ(reopen()->getStringForKey("total_chips"), "5000");

        std::vector<fs::path> aside = movedAside(folder_);
        ASSERT_EQ(aside.size(), 1u);
        // A search from the back limited to position 0 can match only at the start, so this checks
        // the beginning of the name.
        EXPECT_EQ(aside[0].filename().string().rfind("settings.sqlite.corrupt-", 0), 0u);
        // Compared inside EXPECT_TRUE, so a failure does not print both files byte by byte.
        EXPECT_TRUE(readFile(aside[0]) == original) << "the bad file is kept as it was";
        bool logged = false;
        for (const auto& line : logLines_)
            logged = logged || line.find(aside[0].string()) != std::string::npos;
        EXPECT_TRUE(logged) << "a log line names where the bad store went";
    }
}

TEST_F(UserDefaultTest, JournalOfAMovedStoreTravelsWithIt) {
    // A foreign database whose only commits are still in its WAL file (its writer was killed).
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(store_.c_str(), &db);
        sqlite3_exec(
            db,
            "PRAGMA journal_mode=WAL; CREATE TABLE scores (name TEXT); INSERT INTO scores VALUES ('ann');",
            nullptr, nullptr, nullptr);
        // The kill takes the place of sqlite3_close, because the last connection to close would
        // normally fold the WAL into the database and delete it. The committed row would then no
        // longer depend on the journal.
        raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Makes sure that the setup worked: without a journal on disk the rest of the test would prove
    // nothing.
    ASSERT_TRUE(fs::exists(store_.string() + "-wal"));

    UserDefault* s = store();
    s->setIntegerForKey("level", 1);
    EXPECT_EQ(reopen()->getIntegerForKey("level"), 1);
    std::vector<fs::path> aside = movedAside(folder_);
    ASSERT_EQ(aside.size(), 1u);
    // SQLite looks for the journal under the database's own name plus "-wal", so it has to get the
    // new name too. Under the old name it would be lost to the moved database and lie beside the
    // fresh one.
    ASSERT_TRUE(fs::exists(aside[0].string() + "-wal"));

    // Moved together, the pair still holds everything that was committed.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(aside[0].c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT name FROM scores", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "ann");
    // The text from the column is valid only until here, and a connection with an open statement
    // refuses to close.
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

TEST_F(UserDefaultTest, MissingFoldersAreCreatedAndTheStorePathCanChange) {
    fs::path nested = folder_ / "data" / "cardoria" / "settings.sqlite";
    UserDefault::setStorePath(nested.string());
    // Neither "data" nor "cardoria" exists yet; using the store creates both folders along with
    // the file.
    store()->setIntegerForKey("level", 5);
    EXPECT_TRUE(fs::exists(nested));

    // Switching the path closes the open store; the instance then works on the new file.
    UserDefault::setStorePath(store_.string());
    EXPECT_EQ(UserDefault::getStorePath(), store_.string());
    // The level of 5 was written to the nested file, so finding it here would mean that values
    // held in memory had outlived the change of path.
    EXPECT_FALSE(store()->hasKey("level"));
    store()->setIntegerForKey("level", 2);
    UserDefault::setStorePath(nested.string());
    EXPECT_EQ(store()->getIntegerForKey("level"), 5);
}

TEST_F(UserDefaultTest, StoreThatCannotBeCreatedFallsBackToMemory) {
    // Nothing can be created under /proc, not even by root, so opening fails whoever runs the
    // test.
    UserDefault::setStorePath("/proc/cardoria-no-such-folder/settings.sqlite");
    UserDefault* s = store();
    EXPECT_FALSE(s->isPersistent());
    s->setIntegerForKey("level", 4);
    EXPECT_EQ(s->getIntegerForKey("level"), 4);
    bool logged = false;
    for (const auto& line : logLines_) logged = logged || line.find("in memory") != std::string::npos;
    EXPECT_TRUE(logged);
}

// Sets never fold the journal back themselves: a thread of the store's own does, once the journal
// has grown, and the journal file then starts over instead of growing for good.
TEST_F(UserDefaultTest, JournalIsFoldedBackOffTheMainThreadAndStaysBounded) {
    UserDefault* s = store();
    // The 900 sets hold about 2.7 million bytes of text, yet the journal must exceed 3 MiB, or
    // 3,145,728 bytes. It does because a WAL records whole pages, not just the bytes that changed.
    const std::string page(3000, 'x');
    const fs::path journal = store_.string() + "-wal";
    for (int set = 0; set < 900; ++set) s->setStringForKey("deal_background", page + std::to_string(set));
    EXPECT_EQ(s->getCheckpointCount(), 0) << "no checkpoint before the journal has grown";
    EXPECT_GT(fs::file_size(journal), uintmax_t(3) << 20);

    // The first 900 sets stay below the size at which folding starts; these 300 carry the journal
    // past it. The wait that follows gives the thread up to 4000 times 5 ms, or 20 seconds.
    for (int set = 0; set < 300; ++set) s->setStringForKey("deal_background", page + std::to_string(set));
    // Once the sets pause, the thread folds all of the journal in.
    for (int waited = 0; waited < 4000 && s->getCheckpointCount() == 0; ++waited) usleep(5000);
    ASSERT_GT(s->getCheckpointCount(), 0);
    // Waits until two readings 50 ms apart agree, so that no fold is still under way. Starting at
    // -1 makes the first pass certain. The journal can start over only when all of it has been
    // folded in.
    int before = -1;
    for (int waited = 0; waited < 400 && before != s->getCheckpointCount(); ++waited) {
        before = s->getCheckpointCount();
        usleep(50000);
    }
    // The next set starts the journal over from its beginning, cut down to its bound.
    s->setStringForKey("deal_background", "short");
    s->setIntegerForKey("level", 9);
    // SQLite reuses a WAL from its beginning but does not shrink it by default. A file of at most
    // 1 MiB after more than 3 MiB therefore shows that it was really cut.
    EXPECT_LE(fs::file_size(journal), uintmax_t(1) << 20);
    EXPECT_EQ(reopen()->getStringForKey("deal_background"), "short");
    EXPECT_EQ(store()->getIntegerForKey("level"), 9);
}

// Sets as fast as one thread makes them (the headless game on its virtual clock) used to keep the
// thread's folds from ever catching up, and the journal grew without end (gigabytes in a long
// run). However fast the sets come, it stays within a few MB, and nothing set is lost.
TEST_F(UserDefaultTest, JournalStaysWithinAFewMegabytesUnderSetsAsFastAsTheyCome) {
    UserDefault* s = store();
    const fs::path journal = store_.string() + "-wal";
    uintmax_t largest = 0;
    for (int set = 0; set < 60000; ++set) {
        // Each round stores a new text, ending with 900000000000 + 59999, which is the value
        // checked after reopening.
        s->setStringForKey("total_chips", std::to_string(900000000000ll + set));
        s->setIntegerForKey("total_games_played", set);
        // The size is looked at once in 16 rounds, which is every 32 sets.
        if (set % 16 == 0) {
            std::error_code missing;
            largest = std::max(largest, fs::file_size(journal, missing));
        }
    }
    // Outside a frame each set commits by itself, so the journal took 120000 commits while staying
    // within 6 MiB.
    EXPECT_LE(largest, uintmax_t(6) << 20);
    EXPECT_EQ(reopen()->getStringForKey("total_chips"), "900000059999");
    EXPECT_EQ(store()->getIntegerForKey("total_games_played"), 59999);
}

// What a second connection (another process, a launch after a kill) finds in the file.
std::string committedText(const fs::path& path, const char* key) {
    sqlite3* db = nullptr;
    // Also the answer when the file cannot be opened or has no settings table, and distinct from
    // an empty stored text.
    std::string text = "<absent>";
    // Opened for reading only, so that looking cannot create a missing file or change the store.
    // SQLite turns a stored number into text when asked, so the integer 2 comes back as "2".
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &statement, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(statement, 1, key, -1, SQLITE_TRANSIENT);
            if (sqlite3_step(statement) == SQLITE_ROW)
                text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    // A failed open can still leave a handle to free, and closing a null one does nothing, so this
    // runs on each path.
    sqlite3_close(db);
    return text;
}

TEST_F(UserDefaultTest, SetsOfAFrameCommitTogetherAtItsEnd) {
    UserDefault* s = store();
    // Commits are compared with this starting count, since opening a new store may already have
    // made some.
    const long commitsBefore = s->getCounts().commits;
    std::vector<std::string> order;
    UserDefault::frameBegins();
    s->setStringForKey("total_chips", "900");
    s->setIntegerForKey("collect_hourly_bonus", 2);
    s->setStringForKey("total_chips", "850");
    // The callback reads the file through another connection at the moment it runs. The text it
    // records therefore shows both that it ran and that the commit came before it.
    s->whenCommitted([&] { order.push_back("committed " + committedText(store_, "total_chips")); });
    // Held: read back from memory, not yet in the file.
    EXPECT_EQ(s->getStringForKey("total_chips"), "850");
    EXPECT_EQ(committedText(store_, "total_chips"), "<absent>");
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(s->getCounts().commits, commitsBefore);
    UserDefault::frameEnds();
    // Three sets on two keys make one commit, and of the two values for total_chips only the later
    // 850 is seen in the file.
    EXPECT_EQ(s->getCounts().commits, commitsBefore + 1) << "one transaction for the frame";
    EXPECT_EQ(committedText(store_, "total_chips"), "850");
    EXPECT_EQ(committedText(store_, "collect_hourly_bonus"), "2");
    // The next call into the store hands over what waited for the commit.
    s->hasKey("total_chips");
    EXPECT_EQ(order, (std::vector<std::string>{"committed 850"}));

    // Outside a frame a set commits at once, and what waits for it runs at once.
    s->setIntegerForKey("level", 4);
    EXPECT_EQ(committedText(store_, "level"), "4");
    s->whenCommitted([&] { order.push_back("at once"); });
    EXPECT_EQ(order.back(), "at once");

    // The game ending mid-frame commits what the frame held.
    UserDefault::frameBegins();
    s->setIntegerForKey("level", 5);
    UserDefault::commitIfOpen();
    EXPECT_EQ(committedText(store_, "level"), "5");
    s->deleteValueForKey("level");
    // The store is destroyed with the frame still open. The delete must reach the file even so,
    // and the late frameEnds() must cope with there being no store.
    UserDefault::destroyInstance();
    UserDefault::frameEnds();
    EXPECT_EQ(committedText(store_, "level"), "<absent>");
}

TEST_F(UserDefaultTest, AKillLosesOnlyTheFrameInProgress) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        UserDefault* s = UserDefault::getInstance();
        // The first frame is committed at its end, the second is cut off by the kill. Its 4100 and
        // its new key must both be missing afterwards, while both values of the first frame
        // survive.
        UserDefault::frameBegins();
        s->setStringForKey("total_chips", "4200");
        s->setBoolForKey("is_buyer", true);
        UserDefault::frameEnds();
        UserDefault::frameBegins();
        s->setStringForKey("total_chips", "4100");
        s->setIntegerForKey("collect_hourly_bonus", 3);
        raise(SIGKILL);
        _exit(0);  // never reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    UserDefault* s = store();
    EXPECT_EQ(s->getStringForKey("total_chips"), "4200");
    EXPECT_TRUE(s->getBoolForKey("is_buyer"));
    EXPECT_FALSE(s->hasKey("collect_hourly_bonus"));
}

// Another program holds the file's write lock through a frame's end: the frame's sets are kept,
// read back from memory and committed with a later frame; what waits for them waits too.
TEST_F(UserDefaultTest, AFrameTheFileRefusesIsKeptAndCommittedLater) {
    UserDefault* s = store();
    // Puts an old value in the file before the lock is taken, so that reading 2 later proves
    // memory is asked before the file.
    s->setIntegerForKey("level", 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store_.c_str(), &other), SQLITE_OK);
    // Takes the write lock at once, before anything is written. The store can then still read its
    // file but cannot commit.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    bool committed = false;
    UserDefault::frameBegins();
    s->setStringForKey("total_chips", "700");
    s->setIntegerForKey("level", 2);
    s->whenCommitted([&] { committed = true; });
    // The commit fails here. The held values and the waiting callback must both stay, since
    // reporting a commit now would announce something that is not in the file.
    UserDefault::frameEnds();
    EXPECT_EQ(s->getStringForKey("total_chips"), "700");
    EXPECT_EQ(s->getIntegerForKey("level"), 2);
    EXPECT_FALSE(committed);
    bool logged = false;
    for (const auto& line : logLines_)
        logged = logged || line.find("cannot store the key") != std::string::npos;
    EXPECT_TRUE(logged);

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    UserDefault::frameBegins();
    // One more set, so that this frame has a change of its own. Its commit must carry the two sets
    // left over from the refused frame as well.
    s->setIntegerForKey("collect_hourly_bonus", 1);
    UserDefault::frameEnds();
    // Callbacks that waited for a frame's commit are handed over by the next call into the store,
    // not by frameEnds(); this call is made for that alone.
    s->hasKey("level");
    EXPECT_TRUE(committed);
    EXPECT_EQ(committedText(store_, "total_chips"), "700");
    EXPECT_EQ(committedText(store_, "level"), "2");
    EXPECT_EQ(committedText(store_, "collect_hourly_bonus"), "1");
}

TEST_F(UserDefaultTest, ValuesReadOnceAreServedFromMemory) {
    UserDefault* s = store();
    s->setBoolForKey("sound", false);
    s->setStringForKey("deal_background", std::string(5000, 'x'));
    // Taken after the sets, so whatever they read does not count.
    const long before = s->getCounts().fileReads;
    // The set itself put the value in memory, so these ten reads add nothing to the count.
    for (int effect = 0; effect < 10; ++effect) EXPECT_FALSE(s->getBoolForKey("sound", true));
    // The key was never set. The first read looks in the file and the absence is then remembered,
    // so the second read does not look again.
    EXPECT_TRUE(s->getBoolForKey("music", true));
    EXPECT_TRUE(s->getBoolForKey("music", true));
    EXPECT_EQ(s->getCounts().fileReads, before + 1) << "only the absent key's first read looks in the file";
    // A large value is read from the file each time.
    EXPECT_EQ(s->getStringForKey("deal_background").size(), 5000u);
    // One read for the absent key and one for the 5000 characters make 2 more than before,
    // although the large value had just been set.
    EXPECT_EQ(s->getCounts().fileReads, before + 2);

    UserDefault* again = reopen();
    EXPECT_FALSE(again->getBoolForKey("sound", true));
    EXPECT_FALSE(again->getBoolForKey("sound", true));
    // A reopened store starts with nothing in memory and its count at zero: the first read of
    // "sound" goes to the file, the second does not.
    EXPECT_EQ(again->getCounts().fileReads, 1);
}

}  // namespace
