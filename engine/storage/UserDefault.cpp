#include "engine/storage/UserDefault.h"

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/platform/Device.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::mutex g_instanceMutex;
UserDefault* g_instance = nullptr;
std::atomic<void (*)(const char*)> g_setObserver{nullptr};
// Set between UserDefault::frameBegins and frameEnds: sets are held until the frame's end.
std::atomic<bool> g_frameOpen{false};
// Values longer than this are read from the file each time rather than kept in memory.
constexpr size_t kLargestRemembered = 4096;

std::string& storePath() {
    static std::string path = "settings.sqlite";
    return path;
}

// The type a value was set with, as kept in the "type" column.
enum class Kind { Bool, Integer, Float, Double, Text, Data, Unknown };

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Bool:
            return "bool";
        case Kind::Integer:
            return "int";
        case Kind::Float:
            return "float";
        case Kind::Double:
            return "double";
        case Kind::Text:
            return "text";
        case Kind::Data:
            return "data";
        case Kind::Unknown:
            break;
    }
    return "unknown";
}

Kind kindFromName(const char* name) {
    if (!name) return Kind::Unknown;
    for (Kind kind : {Kind::Bool, Kind::Integer, Kind::Float, Kind::Double, Kind::Text, Kind::Data}) {
        if (std::strcmp(name, kindName(kind)) == 0) return kind;
    }
    return Kind::Unknown;
}

struct StoredValue {
    Kind kind = Kind::Unknown;
    int64_t integer = 0;
    double real = 0;
    std::string text;
    std::vector<unsigned char> bytes;
};

std::string trimmed(const std::string& text) {
    const char* spaces = " \t\r\n";
    size_t begin = text.find_first_not_of(spaces);
    if (begin == std::string::npos) return std::string();
    size_t end = text.find_last_not_of(spaces);
    return text.substr(begin, end - begin + 1);
}

// Text that is a whole number ("12", " -3 ") as an integer.
std::optional<int64_t> parseInteger(const std::string& text) {
    std::string t = trimmed(text);
    if (t.empty()) return std::nullopt;
    const char* begin = t.c_str();
    if (*begin == '+') ++begin;
    int64_t value = 0;
    auto [end, error] = std::from_chars(begin, t.c_str() + t.size(), value);
    if (error != std::errc() || end != t.c_str() + t.size()) return std::nullopt;
    return value;
}

// Text that is a finite number ("12", "2.5e3") as a double.
std::optional<double> parseReal(const std::string& text) {
    std::string t = trimmed(text);
    if (t.empty()) return std::nullopt;
    // strtod also reads hex, "inf" and "nan": only plain decimal notation counts as a number here.
    for (char c : t) {
        if (!std::strchr("0123456789+-.eE", c)) return std::nullopt;
    }
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size() || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Whole numbers as plain digits ("1000000000000"), others in the shortest text that reads back the same.
template <typename T>
std::string shortestText(T value) {
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 1e15) {
        return std::to_string(static_cast<long long>(value));
    }
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) return std::string();
    return std::string(buffer, end);
}

std::optional<double> asReal(const StoredValue& v) {
    switch (v.kind) {
        case Kind::Bool:
        case Kind::Integer:
            return static_cast<double>(v.integer);
        case Kind::Float:
        case Kind::Double:
            return std::isfinite(v.real) ? std::optional<double>(v.real) : std::nullopt;
        case Kind::Text:
            return parseReal(v.text);
        default:
            return std::nullopt;
    }
}

std::optional<int> asInt(const StoredValue& v) {
    constexpr int64_t lowest = std::numeric_limits<int>::min();
    constexpr int64_t highest = std::numeric_limits<int>::max();
    std::optional<int64_t> whole;
    if (v.kind == Kind::Bool || v.kind == Kind::Integer) {
        whole = v.integer;
    } else if (v.kind == Kind::Text) {
        whole = parseInteger(v.text);
    }
    if (!whole) {
        std::optional<double> real = asReal(v);
        if (!real || *real < static_cast<double>(lowest) || *real >= static_cast<double>(highest) + 1.0) {
            return std::nullopt;
        }
        return static_cast<int>(std::trunc(*real));
    }
    if (*whole < lowest || *whole > highest) return std::nullopt;
    return static_cast<int>(*whole);
}

bool equalsIgnoringCase(const std::string& a, const char* b) {
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::optional<bool> asBool(const StoredValue& v) {
    if (v.kind == Kind::Text) {
        std::string t = trimmed(v.text);
        if (equalsIgnoringCase(t, "true")) return true;
        if (equalsIgnoringCase(t, "false")) return false;
    }
    std::optional<double> real = asReal(v);
    if (!real) return std::nullopt;
    return *real != 0.0;
}

std::optional<std::string> asText(const StoredValue& v) {
    switch (v.kind) {
        case Kind::Text:
            return v.text;
        case Kind::Bool:
            return std::string(v.integer ? "true" : "false");
        case Kind::Integer:
            return std::to_string(v.integer);
        case Kind::Float:
            return shortestText(static_cast<float>(v.real));
        case Kind::Double:
            return shortestText(v.real);
        default:
            return std::nullopt;
    }
}

const char* const kCreateTable =
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)";

// A path as the file name of an SQLite URI.
std::string uriEscaped(const std::string& path) {
    std::string out;
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7F) {
            char buffer[4];
            std::snprintf(buffer, sizeof buffer, "%%%02X", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Moves a file out of the way under a name that is not taken yet; false when it stays where it is.
// Nothing is ever deleted: the moved file may still hold readable rows.
bool moveAside(const std::string& path, std::string* movedTo) {
    std::error_code error;
    if (!fs::exists(fs::symlink_status(path, error))) return false;
    std::string base = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string target = base;
    for (int n = 2; fs::exists(fs::symlink_status(target, error)) ||
                    fs::exists(fs::symlink_status(target + "-wal", error));
         ++n) {
        target = base + "-" + std::to_string(n);
    }
    fs::rename(path, target, error);
    if (error) return false;
    // The journal files belong to the moved database: a fresh store must never replay them.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code sideError;
        if (fs::exists(fs::symlink_status(path + suffix, sideError))) {
            fs::rename(path + suffix, target + suffix, sideError);
            if (sideError) {
                // Left in place it would be replayed into the fresh store and damage it too.
                engine::log("UserDefault: cannot move %s%s beside %s (%s); removing it", path.c_str(), suffix,
                            target.c_str(), sideError.message().c_str());
                fs::remove(path + suffix, sideError);
            }
        }
    }
    *movedTo = target;
    return true;
}

// What opening the store found. Only a file SQLite itself calls corrupt or not a database (with a
// failing integrity check), or a database of someone else's tables, is the file's fault and moved
// aside. Everything else (a full disk, a read-only file or folder, an I/O error, a lock held by
// another process) leaves the file where it is: the store is read if it can be, and not written.
enum class Verdict { Usable, Corrupt, Foreign, Unwritable };

struct OpenResult {
    Verdict verdict = Verdict::Usable;
    std::string reason;  // for the log: the step, SQLite's message and the system error
    int code = SQLITE_OK;
    int systemError = 0;
};

bool execRows(sqlite3* db, const char* sql, std::vector<std::vector<std::string>>* rows, int* code) {
    sqlite3_stmt* statement = nullptr;
    *code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (*code != SQLITE_OK) return false;
    while ((*code = sqlite3_step(statement)) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            const unsigned char* text = sqlite3_column_text(statement, c);
            row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        if (rows) rows->push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    if (*code == SQLITE_DONE) *code = SQLITE_OK;
    return *code == SQLITE_OK;
}

bool reportsDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// SQLite's message and, where the system said why, the system's words ("disk I/O error (No space
// left on device)").
std::string sqliteReason(sqlite3* db, int code) {
    // A connection whose last call went well (a failed backup step reports on the other side) has
    // no message of its own.
    std::string reason = db && sqlite3_errcode(db) != SQLITE_OK ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    int systemError = db ? sqlite3_system_errno(db) : 0;
    if (systemError != 0) reason += std::string(" (") + std::strerror(systemError) + ")";
    return reason;
}

OpenResult failure(sqlite3* db, int code, const std::string& step, Verdict verdict) {
    OpenResult result;
    result.verdict = verdict;
    result.code = code;
    result.systemError = db ? sqlite3_system_errno(db) : 0;
    result.reason = step + ": " + sqliteReason(db, code);
    return result;
}

// The one table must have exactly our columns, with the key as the primary key. An empty database
// gets the table when `create` is set.
OpenResult checkSchema(sqlite3* db, bool create) {
    std::vector<std::vector<std::string>> rows;
    int code = SQLITE_OK;
    if (!execRows(db, "SELECT name, pk FROM pragma_table_info('settings') ORDER BY cid", &rows, &code)) {
        return failure(db, code, "cannot read the schema",
                       reportsDamage(code) ? Verdict::Corrupt : Verdict::Unwritable);
    }
    if (rows.empty()) {
        std::vector<std::vector<std::string>> tables;
        if (!execRows(db, "SELECT name FROM sqlite_master", &tables, &code)) {
            return failure(db, code, "cannot read the schema",
                           reportsDamage(code) ? Verdict::Corrupt : Verdict::Unwritable);
        }
        if (!tables.empty()) {
            OpenResult foreign;
            foreign.verdict = Verdict::Foreign;
            foreign.reason = "schema wrong: no settings table";
            return foreign;
        }
        if (create && !execRows(db, kCreateTable, nullptr, &code)) {
            return failure(db, code, "cannot create the settings table", Verdict::Unwritable);
        }
        return OpenResult();
    }
    bool schemaRight = rows.size() == 3 && rows[0][0] == "key" && rows[0][1] == "1" && rows[1][0] == "type" &&
                       rows[1][1] == "0" && rows[2][0] == "value" && rows[2][1] == "0";
    if (!schemaRight) {
        OpenResult foreign;
        foreign.verdict = Verdict::Foreign;
        foreign.reason = "schema wrong: unexpected settings columns";
        return foreign;
    }
    return OpenResult();
}

// Opens and checks the store at path for reading and writing; the table is created in a database
// that has none yet. The checks only read, so a file that fails them is found exactly as it was.
OpenResult openWritable(const std::string& path, sqlite3** out) {
    sqlite3* db = nullptr;
    int code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](const std::string& step, Verdict verdict) {
        OpenResult result = failure(db, code, step, verdict);
        sqlite3_close(db);
        return result;
    };
    if (code != SQLITE_OK)
        return fail("cannot open", reportsDamage(code) ? Verdict::Corrupt : Verdict::Unwritable);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 1000);
    // Until the file has passed the checks, closing must not fold its WAL journal into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::vector<std::vector<std::string>> rows;
    if (!execRows(db, "PRAGMA integrity_check", &rows, &code)) {
        return fail("integrity check did not run",
                    reportsDamage(code) ? Verdict::Corrupt : Verdict::Unwritable);
    }
    if (rows.empty() || rows[0].empty() || rows[0][0] != "ok") {
        OpenResult result;
        result.verdict = Verdict::Corrupt;
        result.reason = "integrity check failed: " + (rows.empty() || rows[0].empty() ? "" : rows[0][0]);
        sqlite3_close(db);
        return result;
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
        OpenResult result;
        result.verdict = Verdict::Unwritable;
        result.code = SQLITE_READONLY;
        result.reason = "the file is read-only";
        sqlite3_close(db);
        return result;
    }
    OpenResult schema = checkSchema(db, true);
    if (schema.verdict != Verdict::Usable) {
        sqlite3_close(db);
        return schema;
    }
    rows.clear();
    if (!execRows(db, "PRAGMA journal_mode=WAL", &rows, &code))
        return fail("cannot switch to the WAL journal", Verdict::Unwritable);
    if (rows.empty() || rows[0].empty() || rows[0][0] != "wal") {
        OpenResult result;
        result.verdict = Verdict::Unwritable;
        result.code = SQLITE_CANTOPEN;
        result.reason = "cannot switch to the WAL journal (it stays " +
                        (rows.empty() || rows[0].empty() ? std::string("unknown") : rows[0][0]) + ")";
        sqlite3_close(db);
        return result;
    }
    // WAL with NORMAL sync: a commit is in the journal file before the set returns, so a killed
    // process keeps it; only a power cut may lose the last few. The journal is folded into the file
    // off the main thread (see Checkpointer), never inside a set.
    if (!execRows(db, "PRAGMA synchronous=NORMAL", nullptr, &code))
        return fail("cannot set the sync mode", Verdict::Unwritable);
    if (!execRows(db, "PRAGMA wal_autocheckpoint=0", nullptr, &code))
        return fail("cannot set the checkpoints", Verdict::Unwritable);
    // A bound on the journal file left behind after a checkpoint.
    if (!execRows(db, "PRAGMA journal_size_limit=1048576", nullptr, &code))
        return fail("cannot bound the journal", Verdict::Unwritable);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    *out = db;
    return OpenResult();
}

// An in-memory copy of the store at path, for a store that can be read but not written. Tries the
// ordinary read-only open first, then one that ignores the journal's shared memory (a full disk or a
// read-only folder cannot hold it); the second may miss commits still in the journal. openCode is
// what the read-write open failed with.
bool copyIntoMemory(const std::string& path, int openCode, sqlite3* memory, std::string* reason) {
    const std::string uri = "file:" + uriEscaped(path);
    // A file another process holds locked is only read under its lock: that process may be writing.
    int primary = openCode & 0xff;
    bool lockedElsewhere = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
    for (const char* options : {"?mode=ro", "?mode=ro&immutable=1"}) {
        if (lockedElsewhere && std::strstr(options, "immutable")) break;
        sqlite3* source = nullptr;
        int code = sqlite3_open_v2((uri + options).c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                   nullptr);
        if (code == SQLITE_OK) {
            sqlite3_busy_timeout(source, 500);
            sqlite3_backup* backup = sqlite3_backup_init(memory, "main", source, "main");
            if (backup) {
                code = sqlite3_backup_step(backup, -1);
                sqlite3_backup_finish(backup);
                if (code == SQLITE_DONE) {
                    sqlite3_close(source);
                    std::error_code noJournal;
                    if (std::strstr(options, "immutable") && fs::file_size(path + "-wal", noJournal) > 0) {
                        engine::log("UserDefault: read %s without its journal; recent changes may be missing",
                                    path.c_str());
                    }
                    return true;
                }
            } else {
                code = sqlite3_errcode(memory);
            }
        }
        *reason = sqliteReason(source, code);
        sqlite3_close(source);
    }
    return false;
}

// Rows readable from a damaged store: a scan from each end (a bad page stops a scan, not the other
// one) and a lookup of every key the key index still lists. Copied into the fresh store; the
// damaged file itself is only read.
int salvageRows(const std::string& damaged, sqlite3* fresh) {
    sqlite3* source = nullptr;
    const std::string uri = "file:" + uriEscaped(damaged) + "?mode=ro";
    if (sqlite3_open_v2(uri.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        sqlite3_close(source);
        return 0;
    }
    // A file cut short claims more pages than it has; this lets it be read up to where it ends. The
    // connection is read-only, so nothing is ever written through it.
    sqlite3_exec(source, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
    struct Row {
        sqlite3_value* type = nullptr;
        sqlite3_value* value = nullptr;
    };
    std::map<std::string, Row> found;
    auto keep = [&](sqlite3_stmt* s, int firstColumn, const std::string& key) {
        if (key.empty() || found.count(key)) return;
        Row row{sqlite3_value_dup(sqlite3_column_value(s, firstColumn)),
                sqlite3_value_dup(sqlite3_column_value(s, firstColumn + 1))};
        found[key] = row;
    };
    auto textOf = [](sqlite3_stmt* s, int column) {
        const unsigned char* text = sqlite3_column_text(s, column);
        return std::string(text ? reinterpret_cast<const char*>(text) : "");
    };
    for (const char* scan : {"SELECT key, type, value FROM settings ORDER BY rowid",
                             "SELECT key, type, value FROM settings ORDER BY rowid DESC"}) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(source, scan, -1, &s, nullptr) == SQLITE_OK) {
            while (sqlite3_step(s) == SQLITE_ROW) keep(s, 1, textOf(s, 0));
        }
        sqlite3_finalize(s);
    }
    std::vector<std::string> listed;
    sqlite3_stmt* keys = nullptr;
    if (sqlite3_prepare_v2(source, "SELECT key FROM settings ORDER BY key", -1, &keys, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(keys) == SQLITE_ROW) listed.push_back(textOf(keys, 0));
    }
    sqlite3_finalize(keys);
    sqlite3_stmt* lookup = nullptr;
    if (sqlite3_prepare_v2(source, "SELECT type, value FROM settings WHERE key = ?1", -1, &lookup, nullptr) ==
        SQLITE_OK) {
        for (const std::string& key : listed) {
            if (found.count(key)) continue;
            sqlite3_bind_text(lookup, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(lookup) == SQLITE_ROW) keep(lookup, 0, key);
            sqlite3_reset(lookup);
        }
    }
    sqlite3_finalize(lookup);
    sqlite3_close(source);

    int copied = 0;
    sqlite3_stmt* insert = nullptr;
    sqlite3_exec(fresh, "BEGIN", nullptr, nullptr, nullptr);
    if (sqlite3_prepare_v2(fresh, "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)",
                           -1, &insert, nullptr) == SQLITE_OK) {
        for (const auto& [key, row] : found) {
            if (kindFromName(reinterpret_cast<const char*>(sqlite3_value_text(row.type))) == Kind::Unknown)
                continue;
            sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_value(insert, 2, row.type);
            sqlite3_bind_value(insert, 3, row.value);
            if (sqlite3_step(insert) == SQLITE_DONE) ++copied;
            sqlite3_reset(insert);
        }
    }
    sqlite3_finalize(insert);
    sqlite3_exec(fresh, "COMMIT", nullptr, nullptr, nullptr);
    for (auto& [key, row] : found) {
        sqlite3_value_free(row.type);
        sqlite3_value_free(row.value);
    }
    return copied;
}

// What the player is told, in a few words, about why the store cannot be written or read.
std::string playerReason(const std::string& path, int code, int systemError) {
    std::error_code ignored;
    int primary = code & 0xff;
    if (fs::is_directory(path, ignored)) return "the save is a folder, not a file";
    if (primary == SQLITE_FULL || systemError == ENOSPC || systemError == EDQUOT) return "the disk is full";
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return "another program is using it";
    fs::path folder = fs::path(path).parent_path();
    bool folderWritable = access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
    if (!folderWritable) return "the save folder is read-only";
    if (primary == SQLITE_READONLY || systemError == EROFS || systemError == EACCES || systemError == EPERM) {
        return "the save file is read-only";
    }
    return "the device reported an error";
}

// Folds the WAL journal back into the store file on a thread of its own, with its own connection,
// so that no set on the main thread ever waits for it. Started for a store on disk, stopped (and
// joined) before the store closes.
class Checkpointer {
public:
    // Pages in the journal (4 KB each) after which a checkpoint is asked for.
    static constexpr int kPagesPerCheckpoint = 1000;
    // Pages after which the writer folds the journal itself (see Impl::onCommit): about 5 MB.
    static constexpr int kPagesForWriterFold = 1250;

    ~Checkpointer() { stop(); }

    void start(const std::string& path) {
        stop();
        path_ = path;
        stopping_ = false;
        wanted_ = false;
        worker_ = std::thread([this] { run(); });
    }

    void request() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            wanted_ = true;
        }
        wake_.notify_one();
    }

    void stop() {
        if (!worker_.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        worker_.join();
    }

    int checkpoints() const { return done_.load(); }
    // A checkpoint made by the writer's own connection.
    void countWriterFold() { ++done_; }

    // Waits (at most `limit`) until a fold the thread is making has ended.
    void waitWhileFolding(std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> lock(mutex_);
        foldEnded_.wait_for(lock, limit, [this] { return !folding_; });
    }

private:
    void run() {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            engine::log("UserDefault: the journal cannot be folded into %s: %s", path_.c_str(),
                        sqlite3_errmsg(db));
            sqlite3_close(db);
            db = nullptr;
        }
        // Closing this connection must never be the one that folds and removes the journal. A read
        // shows it the journal: until then it would not know the store keeps one.
        if (db) {
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            sqlite3_busy_timeout(db, 100);
            std::vector<std::vector<std::string>> mode;
            int code = SQLITE_OK;
            execRows(db, "PRAGMA journal_mode", &mode, &code);
        }
        std::unique_lock<std::mutex> lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return stopping_ || wanted_; });
            if (stopping_) break;
            wanted_ = false;
            folding_ = db != nullptr;
            lock.unlock();
            if (db) {
                // Passive: copies what no reader needs and never blocks the writer. Sets made meanwhile
                // leave the journal partly folded; it is folded again until it has caught up, since
                // the journal only starts over once all of it is in the file.
                int logFrames = 0, foldedFrames = 0;
                int code = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames,
                                                     &foldedFrames);
                lock.lock();
                folding_ = false;
                foldEnded_.notify_all();
                if (code == SQLITE_OK) {
                    ++done_;
                    // Not caught up: again shortly, without spinning while sets keep coming.
                    if (foldedFrames < logFrames) {
                        wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stopping_; });
                        wanted_ = true;
                    }
                } else if ((code & 0xff) != SQLITE_BUSY) {
                    engine::log("UserDefault: checkpoint failed: %s", sqlite3_errmsg(db));
                }
                continue;
            }
            lock.lock();
        }
        lock.unlock();
        sqlite3_close(db);
    }

    std::string path_;
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable foldEnded_;
    bool stopping_ = false;
    bool wanted_ = false;
    bool folding_ = false;
    std::atomic<int> done_{0};
};

struct Notice {
    std::string title;
    std::string text;
};

}  // namespace

struct UserDefault::Impl {
    std::mutex mutex;
    sqlite3* db = nullptr;
    bool persistent = false;
    State state = State::Saving;
    sqlite3_stmt* selectStatement = nullptr;
    sqlite3_stmt* upsertStatement = nullptr;
    sqlite3_stmt* deleteStatement = nullptr;
    // Sets of the frame in progress, committed together at its end. An Unknown kind stands for a
    // delete.
    std::map<std::string, StoredValue> held;
    // Sets the store refused (the disk filled up): kept here, read back from here and written again
    // with the next commit. An Unknown kind stands for a delete.
    std::map<std::string, StoredValue> unsaved;
    // Sets of the batch under way (beginBatch), stored together when it commits; an Unknown kind
    // stands for a delete.
    int batchDepth = 0;
    std::map<std::string, StoredValue> batched;
    // What the file holds for the keys read or set so far (nullopt: no such key).
    std::unordered_map<std::string, std::optional<StoredValue>> remembered;
    // Waiting for the commit of what was set before them; then handed to the caller's thread.
    std::vector<std::function<void()>> waitingForCommit;
    std::vector<std::function<void()>> committed;
    bool writeFailureReported = false;
    Checkpointer checkpointer;
    UserDefault::Counts counts;

    // Messages for the player, shown once the store's lock is let go.
    std::mutex noticeMutex;
    std::vector<Notice> notices;

    ~Impl() { close(); }

    // Shows the player what the store found once the store's lock is let go (a message box handler
    // may well read a setting). Declared before the lock in every call.
    struct NoticeGuard {
        explicit NoticeGuard(Impl* impl) : impl(impl) {}
        ~NoticeGuard() {
            for (const Notice& notice : impl->takeNotices())
                engine::Device::messageBox(notice.title, notice.text);
            for (const std::function<void()>& done : impl->takeCommitted()) done();
        }
        Impl* impl;
    };

    void close() {
        if (batchDepth > 0) {
            batchDepth = 1;
            commitBatch();
        }
        if (db && (!held.empty() || !unsaved.empty())) {
            commitHeld(true);
            if (!unsaved.empty())
                engine::log("UserDefault: %zu settings could not be saved before closing", unsaved.size());
        }
        held.clear();
        unsaved.clear();
        remembered.clear();
        waitingForCommit.clear();
        checkpointer.stop();
        sqlite3_finalize(selectStatement);
        sqlite3_finalize(upsertStatement);
        sqlite3_finalize(deleteStatement);
        selectStatement = upsertStatement = deleteStatement = nullptr;
        if (db) sqlite3_close(db);
        db = nullptr;
        persistent = false;
        state = State::Saving;
        writeFailureReported = false;
    }

    void notify(const std::string& title, const std::string& text) {
        std::lock_guard<std::mutex> lock(noticeMutex);
        notices.push_back({title, text});
    }

    std::vector<Notice> takeNotices() {
        std::lock_guard<std::mutex> lock(noticeMutex);
        return std::move(notices);
    }

    std::vector<std::function<void()>> takeCommitted() {
        std::lock_guard<std::mutex> lock(noticeMutex);
        return std::move(committed);
    }

    void whenCommitted(std::function<void()> done) {
        if (!done) return;
        if (held.empty() && unsaved.empty() && batched.empty()) {
            std::lock_guard<std::mutex> lock(noticeMutex);
            committed.push_back(std::move(done));
        } else {
            waitingForCommit.push_back(std::move(done));
        }
    }

    // What the file holds for key from now on, kept in memory unless it is large.
    void remember(const std::string& key, const StoredValue& v) {
        if (v.kind == Kind::Unknown) {
            remembered[key] = std::nullopt;
        } else if (v.text.size() > kLargestRemembered || v.bytes.size() > kLargestRemembered) {
            remembered.erase(key);
        } else {
            remembered[key] = v;
        }
    }

    bool prepare() {
        return sqlite3_prepare_v3(db, "SELECT type, value FROM settings WHERE key = ?1", -1,
                                  SQLITE_PREPARE_PERSISTENT, &selectStatement, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v3(
                   db,
                   "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
                   "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                   -1, SQLITE_PREPARE_PERSISTENT, &upsertStatement, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v3(db, "DELETE FROM settings WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                                  &deleteStatement, nullptr) == SQLITE_OK;
    }

    // After every commit, with the journal's length in pages. The thread's passive folds copy what
    // was committed when they began; the journal only starts over (and shrinks back to its bound)
    // when a write begins with all of it folded. Sets that come faster than a fold (the headless
    // game on its virtual clock commits thousands of times a second) keep it from ever catching
    // up, and the file grew by gigabytes. Past kPagesForWriterFold the writer folds it here, where
    // no set of its own can come in between, so the next write starts the journal over. In play
    // at 60 frames a second the thread keeps up long before that.
    static int onCommit(void* self, sqlite3* db, const char*, int pages) {
        Impl* impl = static_cast<Impl*>(self);
        if (pages >= Checkpointer::kPagesForWriterFold) {
            for (int attempt = 0; attempt < 2; ++attempt) {
                int logFrames = 0, foldedFrames = 0;
                int code = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames,
                                                     &foldedFrames);
                if (code == SQLITE_OK) {
                    impl->checkpointer.countWriterFold();
                    return SQLITE_OK;
                }
                // Busy: the thread is folding at this moment. Its fold ends within a sync of the
                // file; waiting for it keeps the journal from growing on meanwhile.
                if ((code & 0xff) != SQLITE_BUSY) break;
                impl->checkpointer.waitWhileFolding(std::chrono::milliseconds(500));
            }
        }
        if (pages >= Checkpointer::kPagesPerCheckpoint) impl->checkpointer.request();
        return SQLITE_OK;
    }

    // Opens the store at the current path on first use.
    bool ensureOpen() {
        if (db) return true;
        const std::string path = storePath();
        std::error_code error;
        fs::path folder = fs::path(path).parent_path();
        if (!folder.empty() && !fs::exists(folder, error)) {
            fs::create_directories(folder, error);
            if (error)
                engine::log("UserDefault: cannot create the folder %s: %s", folder.c_str(),
                            error.message().c_str());
        }

        OpenResult opened = openWritable(path, &db);
        if (opened.verdict == Verdict::Corrupt || opened.verdict == Verdict::Foreign) {
            std::string movedTo;
            if (moveAside(path, &movedTo)) {
                engine::log(
                    "UserDefault: the settings store %s could not be used (%s); moved it to %s and started a "
                    "fresh store",
                    path.c_str(), opened.reason.c_str(), movedTo.c_str());
                OpenResult fresh = openWritable(path, &db);
                if (fresh.verdict == Verdict::Usable) {
                    state = State::Replaced;
                    if (opened.verdict == Verdict::Corrupt) {
                        int rows = salvageRows(movedTo, db);
                        engine::log("UserDefault: %d settings read back from the damaged store", rows);
                    }
                    notify(
                        "Saved progress damaged",
                        "Your saved progress was damaged. It was kept aside and a new save was started with "
                        "everything that could still be read from it.");
                }
                opened = fresh;
            } else {
                engine::log(
                    "UserDefault: the settings store %s could not be used (%s) and cannot be moved aside",
                    path.c_str(), opened.reason.c_str());
                opened.verdict = Verdict::Unwritable;
            }
        }
        if (db) {
            persistent = true;
            sqlite3_wal_hook(db, &Impl::onCommit, this);
            checkpointer.start(path);
        } else {
            if (!openMemory()) return false;
            std::string readReason = "no file";
            std::error_code ignored;
            bool read = opened.verdict == Verdict::Unwritable && fs::is_regular_file(path, ignored) &&
                        copyIntoMemory(path, opened.code, db, &readReason) &&
                        checkSchema(db, true).verdict == Verdict::Usable;
            std::string why = playerReason(path, opened.code, opened.systemError);
            if (read) {
                state = State::ReadOnly;
                engine::log(
                    "UserDefault: the settings store %s cannot be written: %s (%s); playing from what it "
                    "holds, nothing is saved this run",
                    path.c_str(), why.c_str(), opened.reason.c_str());
                notify("Progress cannot be saved",
                       "Your coins and progress were loaded, but the game cannot save on this device (" +
                           why + "). What changes from now on will not be kept.");
            } else {
                // A copy that failed half-way may have left rows behind: start clean.
                sqlite3_close(db);
                db = nullptr;
                if (!openMemory()) return false;
                state = State::Unavailable;
                engine::log(
                    "UserDefault: cannot open the settings store %s: %s (%s; reading it: %s); settings are "
                    "kept in memory for this run only",
                    path.c_str(), why.c_str(), opened.reason.c_str(), readReason.c_str());
                notify("Progress cannot be saved",
                       "The game cannot open its saved progress (" + why +
                           "). It is left as it is; this game starts afresh and will not be saved.");
            }
        }
        if (!prepare()) {
            engine::log("UserDefault: cannot prepare the settings statements: %s", sqlite3_errmsg(db));
            close();
            return false;
        }
        return true;
    }

    bool openMemory() {
        if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
                SQLITE_OK ||
            sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            db = nullptr;
            return false;
        }
        persistent = false;
        return true;
    }

    bool read(const char* key, StoredValue* out) {
        if (!key || !ensureOpen()) return false;
        ++counts.gets;
        for (const auto* pending : {&batched, &held, &unsaved}) {
            auto waiting = pending->find(key);
            if (waiting != pending->end()) {
                if (waiting->second.kind == Kind::Unknown) return false;
                *out = waiting->second;
                return true;
            }
        }
        auto known = remembered.find(key);
        if (known != remembered.end()) {
            if (!known->second) return false;
            *out = *known->second;
            return true;
        }
        ++counts.fileReads;
        sqlite3_stmt* s = selectStatement;
        sqlite3_bind_text(s, 1, key, -1, SQLITE_TRANSIENT);
        bool found = false;
        int code = sqlite3_step(s);
        if (code == SQLITE_ROW) {
            found = true;
            out->kind = kindFromName(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
            switch (out->kind) {
                case Kind::Bool:
                case Kind::Integer:
                    out->integer = sqlite3_column_int64(s, 1);
                    break;
                case Kind::Float:
                case Kind::Double:
                    out->real = sqlite3_column_double(s, 1);
                    break;
                case Kind::Text: {
                    const unsigned char* text = sqlite3_column_text(s, 1);
                    out->text.assign(text ? reinterpret_cast<const char*>(text) : "",
                                     static_cast<size_t>(sqlite3_column_bytes(s, 1)));
                    break;
                }
                case Kind::Data: {
                    const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(s, 1));
                    int size = sqlite3_column_bytes(s, 1);
                    if (bytes && size > 0) out->bytes.assign(bytes, bytes + size);
                    break;
                }
                case Kind::Unknown:
                    break;
            }
        } else if (code != SQLITE_DONE) {
            engine::log("UserDefault: cannot read the key %s: %s", key, sqlite3_errmsg(db));
        }
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (code == SQLITE_ROW || code == SQLITE_DONE) remember(key, found ? *out : StoredValue());
        return found;
    }

    // One set or delete in its own transaction; SQLITE_DONE when it is stored.
    int store(const std::string& key, const StoredValue& v) {
        sqlite3_stmt* s = v.kind == Kind::Unknown ? deleteStatement : upsertStatement;
        sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (v.kind != Kind::Unknown) {
            sqlite3_bind_text(s, 2, kindName(v.kind), -1, SQLITE_STATIC);
            switch (v.kind) {
                case Kind::Bool:
                case Kind::Integer:
                    sqlite3_bind_int64(s, 3, v.integer);
                    break;
                case Kind::Float:
                case Kind::Double:
                    sqlite3_bind_double(s, 3, v.real);
                    break;
                case Kind::Text:
                    sqlite3_bind_text64(s, 3, v.text.data(), v.text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
                    break;
                case Kind::Data:
                    // A zero-length blob (not NULL) so that empty bytes still read back as bytes.
                    if (v.bytes.empty()) {
                        sqlite3_bind_zeroblob(s, 3, 0);
                    } else {
                        sqlite3_bind_blob64(s, 3, v.bytes.data(), v.bytes.size(), SQLITE_TRANSIENT);
                    }
                    break;
                case Kind::Unknown:
                    break;
            }
        }
        int code = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return code;
    }

    // Stores every value in one transaction; SQLITE_DONE when all of them are stored, otherwise
    // the code of the refusal and none of them is.
    int storeAll(const std::map<std::string, StoredValue>& values) {
        if (values.size() == 1) return store(values.begin()->first, values.begin()->second);
        int code = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) return code;
        for (const auto& entry : values) {
            code = store(entry.first, entry.second);
            if (code != SQLITE_DONE) {
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                return code;
            }
        }
        code = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return code;
        }
        return SQLITE_DONE;
    }

    // The outermost commitBatch stores the batch at once, whole, together with what the frame
    // held so far.
    void commitBatch() {
        if (batchDepth == 0) return;
        if (--batchDepth > 0 || batched.empty()) return;
        for (auto& entry : batched) held[entry.first] = std::move(entry.second);
        batched.clear();
        if (ensureOpen()) commitHeld(false);
    }

    // Holds a set (or a delete) for the frame's end (or the batch's commit); outside a frame it is
    // committed at once.
    void write(const char* key, const StoredValue& v) {
        if (!key || !ensureOpen()) return;
        ++counts.sets;
        remember(key, v);
        if (batchDepth > 0) {
            batched[key] = v;
            return;
        }
        held[key] = v;
        if (!g_frameOpen) commitHeld(false);
    }

    // Writes the held sets, with any the store refused before, in one transaction. Refused ones
    // are kept whole, read back from memory and tried again with the next commit; the player
    // hears of it once. retryAlone: also when nothing new is held (the store closes).
    void commitHeld(bool retryAlone) {
        if (held.empty() && (!retryAlone || unsaved.empty())) return;
        // Earlier refused sets are older: the held values win.
        std::map<std::string, StoredValue> values = std::move(unsaved);
        for (auto& [key, value] : held) values[key] = std::move(value);
        held.clear();
        unsaved.clear();
        int code = storeAll(values);
        if (code == SQLITE_DONE) {
            ++counts.commits;
            std::lock_guard<std::mutex> lock(noticeMutex);
            for (auto& done : waitingForCommit) committed.push_back(std::move(done));
            waitingForCommit.clear();
            return;
        }
        refused(values.begin()->first.c_str(), code);
        unsaved = std::move(values);
    }

    void refused(const char* key, int code) {
        std::string reason = sqliteReason(db, code);
        int systemError = sqlite3_system_errno(db);
        if (!writeFailureReported) {
            writeFailureReported = true;
            engine::log(
                "UserDefault: cannot store the key %s (%s); it is kept and written again with the next "
                "set",
                key, reason.c_str());
            notify("Progress cannot be saved", "The game could not save your progress (" +
                                                   playerReason(storePath(), code, systemError) +
                                                   "). It keeps trying as you play.");
        }
    }
};

void UserDefault::setStorePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (path == storePath()) return;
    storePath() = path;
    if (g_instance) {
        std::lock_guard<std::mutex> storeLock(g_instance->impl_->mutex);
        g_instance->impl_->close();
    }
}

const std::string& UserDefault::getStorePath() {
    return storePath();
}

UserDefault* UserDefault::getInstance() {
    UserDefault* instance = nullptr;
    bool created = false;
    {
        std::lock_guard<std::mutex> lock(g_instanceMutex);
        if (!g_instance) {
            g_instance = new UserDefault();
            created = true;
        }
        instance = g_instance;
    }
    // Opened at once, outside the instance lock, so that what opening found reaches the player now.
    if (created) instance->isPersistent();
    return instance;
}

void UserDefault::destroyInstance() {
    UserDefault* instance = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_instanceMutex);
        instance = g_instance;
    }
    // What is held commits first, so that what waits for the commit runs while the store stands.
    if (instance) instance->commit();
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    delete g_instance;
    g_instance = nullptr;
}

void UserDefault::frameBegins() {
    g_frameOpen = true;
}

void UserDefault::frameEnds() {
    g_frameOpen = false;
    commitIfOpen();
}

void UserDefault::commitIfOpen() {
    UserDefault* instance = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_instanceMutex);
        instance = g_instance;
    }
    if (instance) instance->commit();
}

UserDefault::UserDefault() : impl_(new Impl) {}

UserDefault::~UserDefault() {
    delete impl_;
}

namespace {
// Runs under the store's lock: an observer must not call the store.
void notifySet(const char* key) {
    if (auto observer = g_setObserver.load()) observer(key);
}
}  // namespace

// Every call: notices first (shown after the lock is let go), then the lock.
#define STORE_CALL                    \
    Impl::NoticeGuard notices(impl_); \
    std::lock_guard<std::mutex> lock(impl_->mutex)

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    STORE_CALL;
    StoredValue v;
    if (!impl_->read(key, &v)) return defaultValue;
    return asBool(v).value_or(defaultValue);
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    STORE_CALL;
    StoredValue v;
    if (!impl_->read(key, &v)) return defaultValue;
    return asInt(v).value_or(defaultValue);
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) {
    STORE_CALL;
    StoredValue v;
    if (!impl_->read(key, &v)) return defaultValue;
    std::optional<double> real = asReal(v);
    if (!real || std::fabs(*real) > std::numeric_limits<float>::max()) return defaultValue;
    return static_cast<float>(*real);
}

double UserDefault::getDoubleForKey(const char* key, double defaultValue) {
    STORE_CALL;
    StoredValue v;
    if (!impl_->read(key, &v)) return defaultValue;
    return asReal(v).value_or(defaultValue);
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    STORE_CALL;
    StoredValue v;
    if (!impl_->read(key, &v)) return defaultValue;
    return asText(v).value_or(defaultValue);
}

std::vector<unsigned char> UserDefault::getDataForKey(const char* key,
                                                      const std::vector<unsigned char>& defaultValue) {
    STORE_CALL;
    StoredValue v;
    if (!impl_->read(key, &v) || v.kind != Kind::Data) return defaultValue;
    return v.bytes;
}

void UserDefault::setBoolForKey(const char* key, bool value) {
    STORE_CALL;
    StoredValue v;
    v.kind = Kind::Bool;
    v.integer = value ? 1 : 0;
    impl_->write(key, v);
    notifySet(key);
}

void UserDefault::setIntegerForKey(const char* key, int value) {
    STORE_CALL;
    StoredValue v;
    v.kind = Kind::Integer;
    v.integer = value;
    impl_->write(key, v);
    notifySet(key);
}

void UserDefault::setFloatForKey(const char* key, float value) {
    STORE_CALL;
    StoredValue v;
    v.kind = Kind::Float;
    v.real = value;
    impl_->write(key, v);
    notifySet(key);
}

void UserDefault::setDoubleForKey(const char* key, double value) {
    STORE_CALL;
    StoredValue v;
    v.kind = Kind::Double;
    v.real = value;
    impl_->write(key, v);
    notifySet(key);
}

void UserDefault::setStringForKey(const char* key, const std::string& value) {
    STORE_CALL;
    StoredValue v;
    v.kind = Kind::Text;
    v.text = value;
    impl_->write(key, v);
    notifySet(key);
}

void UserDefault::setDataForKey(const char* key, const std::vector<unsigned char>& value) {
    setDataForKey(key, value.data(), value.size());
}

void UserDefault::setDataForKey(const char* key, const void* bytes, size_t size) {
    STORE_CALL;
    StoredValue v;
    v.kind = Kind::Data;
    if (bytes && size > 0) {
        const auto* first = static_cast<const unsigned char*>(bytes);
        v.bytes.assign(first, first + size);
    }
    impl_->write(key, v);
    notifySet(key);
}

void UserDefault::beginBatch() {
    STORE_CALL;
    ++impl_->batchDepth;
}

void UserDefault::commitBatch() {
    STORE_CALL;
    impl_->commitBatch();
}

void UserDefault::setSetObserver(void (*observer)(const char* key)) {
    g_setObserver = observer;
}

bool UserDefault::hasKey(const char* key) {
    STORE_CALL;
    StoredValue v;
    return impl_->read(key, &v);
}

void UserDefault::deleteValueForKey(const char* key) {
    STORE_CALL;
    impl_->write(key, StoredValue());
    notifySet(key);
}

bool UserDefault::isPersistent() {
    STORE_CALL;
    return impl_->ensureOpen() && impl_->persistent;
}

UserDefault::State UserDefault::getState() {
    STORE_CALL;
    if (!impl_->ensureOpen()) return State::Unavailable;
    return impl_->state;
}

int UserDefault::getCheckpointCount() {
    STORE_CALL;
    return impl_->checkpointer.checkpoints();
}

void UserDefault::commit() {
    STORE_CALL;
    if (impl_->db) impl_->commitHeld(false);
}

void UserDefault::whenCommitted(std::function<void()> done) {
    STORE_CALL;
    impl_->whenCommitted(std::move(done));
}

UserDefault::Counts UserDefault::getCounts() {
    STORE_CALL;
    return impl_->counts;
}

#undef STORE_CALL

}  // namespace engine
