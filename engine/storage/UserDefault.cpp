#include "engine/storage/UserDefault.h"

#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>

#include "engine/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::mutex g_instanceMutex;
UserDefault* g_instance = nullptr;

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

// Moves a file out of the way under a name that is not taken yet; false when it stays where it is.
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
            if (sideError) fs::remove(path + suffix, sideError);
        }
    }
    *movedTo = target;
    return true;
}

// Why a store could not be used, and whether the file itself is at fault (and so must be moved aside)
// rather than, say, locked by another process for a while.
struct OpenFailure {
    std::string reason;
    bool fileAtFault = true;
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

bool failedWith(sqlite3* db, int code, const char* what, OpenFailure* failure) {
    failure->reason = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    int primary = code & 0xff;
    failure->fileAtFault = !(primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM ||
                             primary == SQLITE_INTERRUPT);
    return false;
}

// Opens and checks the store at path; the table is created in a database that has none yet. The
// checks only read, so a file that fails them is moved aside exactly as it was found.
bool openChecked(const std::string& path, sqlite3** out, OpenFailure* failure) {
    sqlite3* db = nullptr;
    int code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](const char* what) {
        failedWith(db, code, what, failure);
        sqlite3_close(db);
        return false;
    };
    if (code != SQLITE_OK) return fail("cannot open");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    // Until the file has passed the checks, closing must not fold its WAL journal into it: a bad
    // store is moved aside exactly as it was found, journal included.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::vector<std::vector<std::string>> rows;
    if (!execRows(db, "PRAGMA integrity_check", &rows, &code)) return fail("integrity check failed");
    if (rows.empty() || rows[0].empty() || rows[0][0] != "ok") {
        failure->reason = "integrity check failed: " + (rows.empty() || rows[0].empty() ? "" : rows[0][0]);
        failure->fileAtFault = true;
        sqlite3_close(db);
        return false;
    }

    if (sqlite3_db_readonly(db, "main") == 1) {
        failure->reason = "the file is read-only";
        failure->fileAtFault = true;
        sqlite3_close(db);
        return false;
    }

    // The one table must have exactly our columns, with the key as the primary key.
    rows.clear();
    if (!execRows(db, "SELECT name, pk FROM pragma_table_info('settings') ORDER BY cid", &rows, &code)) {
        return fail("cannot read the schema");
    }
    if (rows.empty()) {
        std::vector<std::vector<std::string>> tables;
        if (!execRows(db, "SELECT name FROM sqlite_master", &tables, &code))
            return fail("cannot read the schema");
        if (!tables.empty()) {
            failure->reason = "schema wrong: no settings table";
            failure->fileAtFault = true;
            sqlite3_close(db);
            return false;
        }
        if (!execRows(db, "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)",
                      nullptr, &code)) {
            return fail("cannot create the settings table");
        }
    } else {
        bool schemaRight = rows.size() == 3 && rows[0][0] == "key" && rows[0][1] == "1" &&
                           rows[1][0] == "type" && rows[1][1] == "0" && rows[2][0] == "value" &&
                           rows[2][1] == "0";
        if (!schemaRight) {
            failure->reason = "schema wrong: unexpected settings columns";
            failure->fileAtFault = true;
            sqlite3_close(db);
            return false;
        }
    }
    rows.clear();
    if (!execRows(db, "PRAGMA journal_mode=WAL", &rows, &code)) return fail("cannot read");
    if (rows.empty() || rows[0].empty() || rows[0][0] != "wal") {
        failure->reason = "cannot switch to the WAL journal";
        failure->fileAtFault = true;
        sqlite3_close(db);
        return false;
    }
    // WAL with NORMAL sync: a commit is in the journal file before the set returns, so a killed
    // process keeps it; only a power cut may lose the last few.
    if (!execRows(db, "PRAGMA synchronous=NORMAL", nullptr, &code)) return fail("cannot set the sync mode");
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    *out = db;
    return true;
}

}  // namespace

struct UserDefault::Impl {
    std::mutex mutex;
    sqlite3* db = nullptr;
    bool persistent = false;
    sqlite3_stmt* selectStatement = nullptr;
    sqlite3_stmt* upsertStatement = nullptr;
    sqlite3_stmt* deleteStatement = nullptr;

    ~Impl() { close(); }

    void close() {
        sqlite3_finalize(selectStatement);
        sqlite3_finalize(upsertStatement);
        sqlite3_finalize(deleteStatement);
        selectStatement = upsertStatement = deleteStatement = nullptr;
        if (db) sqlite3_close(db);
        db = nullptr;
        persistent = false;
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

        OpenFailure failure;
        if (openChecked(path, &db, &failure)) {
            persistent = true;
        } else if (failure.fileAtFault) {
            std::string movedTo;
            if (moveAside(path, &movedTo)) {
                engine::log(
                    "UserDefault: the settings store %s could not be used (%s); moved it to %s and "
                    "started a fresh store",
                    path.c_str(), failure.reason.c_str(), movedTo.c_str());
            }
            OpenFailure again;
            if (openChecked(path, &db, &again)) {
                persistent = true;
            } else {
                failure = again;
            }
        }
        if (!db) {
            engine::log(
                "UserDefault: cannot open the settings store %s (%s); settings are kept in memory for "
                "this run only",
                path.c_str(), failure.reason.c_str());
            if (!openMemory()) return false;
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
            sqlite3_exec(db,
                         "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)",
                         nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            db = nullptr;
            return false;
        }
        persistent = false;
        return true;
    }

    bool read(const char* key, StoredValue* out) {
        if (!key || !ensureOpen()) return false;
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
        return found;
    }

    // Binds the value (parameter 3) through bindValue, then writes it in its own transaction.
    template <typename Bind>
    void write(const char* key, Kind kind, Bind bindValue) {
        if (!key || !ensureOpen()) return;
        sqlite3_stmt* s = upsertStatement;
        sqlite3_bind_text(s, 1, key, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, kindName(kind), -1, SQLITE_STATIC);
        bindValue(s);
        if (sqlite3_step(s) != SQLITE_DONE) {
            engine::log("UserDefault: cannot store the key %s: %s", key, sqlite3_errmsg(db));
        }
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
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
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (!g_instance) g_instance = new UserDefault();
    return g_instance;
}

void UserDefault::destroyInstance() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    delete g_instance;
    g_instance = nullptr;
}

UserDefault::UserDefault() : impl_(new Impl) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->ensureOpen();
}

UserDefault::~UserDefault() {
    delete impl_;
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    StoredValue v;
    if (!impl_->read(key, &v)) return defaultValue;
    return asBool(v).value_or(defaultValue);
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    StoredValue v;
    if (!impl_->read(key, &v)) return defaultValue;
    return asInt(v).value_or(defaultValue);
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    StoredValue v;
    if (!impl_->read(key, &v)) return defaultValue;
    std::optional<double> real = asReal(v);
    if (!real || std::fabs(*real) > std::numeric_limits<float>::max()) return defaultValue;
    return static_cast<float>(*real);
}

double UserDefault::getDoubleForKey(const char* key, double defaultValue) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    StoredValue v;
    if (!impl_->read(key, &v)) return defaultValue;
    return asReal(v).value_or(defaultValue);
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    StoredValue v;
    if (!impl_->read(key, &v)) return defaultValue;
    return asText(v).value_or(defaultValue);
}

std::vector<unsigned char> UserDefault::getDataForKey(const char* key,
                                                      const std::vector<unsigned char>& defaultValue) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    StoredValue v;
    if (!impl_->read(key, &v) || v.kind != Kind::Data) return defaultValue;
    return v.bytes;
}

void UserDefault::setBoolForKey(const char* key, bool value) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->write(key, Kind::Bool, [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value ? 1 : 0); });
}

void UserDefault::setIntegerForKey(const char* key, int value) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->write(key, Kind::Integer, [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}

void UserDefault::setFloatForKey(const char* key, float value) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->write(key, Kind::Float, [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, value); });
}

void UserDefault::setDoubleForKey(const char* key, double value) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->write(key, Kind::Double, [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, value); });
}

void UserDefault::setStringForKey(const char* key, const std::string& value) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->write(key, Kind::Text, [&](sqlite3_stmt* s) {
        sqlite3_bind_text64(s, 3, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    });
}

void UserDefault::setDataForKey(const char* key, const std::vector<unsigned char>& value) {
    setDataForKey(key, value.data(), value.size());
}

void UserDefault::setDataForKey(const char* key, const void* bytes, size_t size) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->write(key, Kind::Data, [&](sqlite3_stmt* s) {
        // A zero-length blob (not NULL) so that empty bytes still read back as bytes.
        if (size == 0 || !bytes) {
            sqlite3_bind_zeroblob(s, 3, 0);
        } else {
            sqlite3_bind_blob64(s, 3, bytes, size, SQLITE_TRANSIENT);
        }
    });
}

bool UserDefault::hasKey(const char* key) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    StoredValue v;
    return impl_->read(key, &v);
}

void UserDefault::deleteValueForKey(const char* key) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!key || !impl_->ensureOpen()) return;
    sqlite3_stmt* s = impl_->deleteStatement;
    sqlite3_bind_text(s, 1, key, -1, SQLITE_TRANSIENT);
    if (sqlite3_step(s) != SQLITE_DONE) {
        engine::log("UserDefault: cannot delete the key %s: %s", key, sqlite3_errmsg(impl_->db));
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
}

bool UserDefault::isPersistent() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->ensureOpen() && impl_->persistent;
}

}  // namespace engine
