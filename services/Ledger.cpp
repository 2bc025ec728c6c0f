/*
 * Stores verified transactions and paid bonuses in SQLite or PostgreSQL behind the Ledger
 * interface. Ledger::open picks the implementation by the URL's prefix and hands it out only after
 * prepareSchema has succeeded, so both tables exist before the first record. recordTransaction and
 * grantOnce then run their insert through change(), whose row count carries the decision: 1 for
 * new, 0 for already there, -1 for failed. The SQLite class keeps nothing but its path between
 * calls, while the PostgreSQL class shares idle connections between threads under a mutex.
 */
#include "services/Ledger.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdlib>
#include <mutex>
#include <vector>

namespace services {
namespace {

// Both databases run these same statements, so they must stay within the SQL the two share. The
// primary keys are the conflict targets named in the inserts below; changing one means changing
// the other. IF NOT EXISTS leaves an existing table as it is, so a column added here does not
// reach a database already in use.
constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS ledger (transaction_id TEXT PRIMARY KEY, device TEXT NOT NULL, "
    "product TEXT NOT NULL, verified_at BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS analytics_grants (device TEXT NOT NULL, rule TEXT NOT NULL, coins BIGINT "
    "NOT NULL, PRIMARY KEY (device, rule))",
};

// --- SQLite: one connection per call, so request threads share nothing; the file's locks and a
// busy wait order the writers of every process.
class SqliteLedger : public Ledger {
public:
    explicit SqliteLedger(std::string path) : path_(std::move(path)) {}

    // Must succeed before the other calls, which expect the tables; Ledger::open sees to that.
    bool prepareSchema(std::string& error) {
        sqlite3* db = connect();
        if (!db) {
            error = "cannot open the SQLite database " + path_;
            return false;
        }
        // The database file remembers WAL mode, so later connections from connect() need not set
        // it again. After a failure the `ok &&` chain runs nothing more, which leaves
        // sqlite3_errmsg describing the statement that failed.
        bool ok = exec(db, "PRAGMA journal_mode=WAL");
        for (const char* statement : kSchema) ok = ok && exec(db, statement);
        if (!ok) error = std::string("cannot create the tables: ") + sqlite3_errmsg(db);
        sqlite3_close(db);
        return ok;
    }

    // A retry is told apart from a replay by the stored device: for transaction T, device A gets
    // First, A again gets SameDevice, and B gets OtherDevice.
    Entry recordTransaction(const std::string& transaction, const std::string& device,
                            const std::string& product, int64_t unixTime) override {
        sqlite3* db = connect();
        if (!db) return Entry::Failed;
        Entry entry = Entry::Failed;
        const int inserted = change(
            db,
            "INSERT INTO ledger (transaction_id, device, product, verified_at) VALUES (?1, ?2, ?3, ?4) "
            "ON CONFLICT (transaction_id) DO NOTHING",
            {transaction, device, product}, unixTime);
        if (inserted == 1) {
            entry = Entry::First;
        } else if (inserted == 0) {
            // No statement in this file updates or deletes a ledger row, so the device read after
            // the conflict is the one stored first. If the read fails, the entry stays Failed.
            std::string first;
            if (deviceOf(db, transaction, first))
                entry = first == device ? Entry::SameDevice : Entry::OtherDevice;
        }
        sqlite3_close(db);
        return entry;
    }

    // The coins are stored by the first call only. If a rule paid 10 and is later raised to 50, a
    // device that already has its row still gets AlreadyPaid.
    Grant grantOnce(const std::string& device, const std::string& rule, int64_t coins) override {
        sqlite3* db = connect();
        if (!db) return Grant::Failed;
        const int inserted = change(db,
                                    "INSERT INTO analytics_grants (device, rule, coins) VALUES (?1, ?2, ?3) "
                                    "ON CONFLICT (device, rule) DO NOTHING",
                                    {device, rule}, coins);
        sqlite3_close(db);
        return inserted == 1 ? Grant::Paid : inserted == 0 ? Grant::AlreadyPaid : Grant::Failed;
    }

private:
    // Returns a connection that the caller must close, or nullptr. SQLITE_OPEN_NOMUTEX drops
    // SQLite's own locking, which holds only while a connection stays in the thread that opened
    // it.
    sqlite3* connect() {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path_.c_str(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            // SQLite usually hands back a handle even when opening fails, and it has to be closed
            // too; closing nullptr does nothing.
            sqlite3_close(db);
            return nullptr;
        }
        // In milliseconds: a statement waits up to 10 s for another writer's lock, then fails, and
        // the caller reports Failed.
        sqlite3_busy_timeout(db, 10000);
        return db;
    }
    static bool exec(sqlite3* db, const char* sql) {
        return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    // Rows changed by one statement with its texts bound first and the number last; -1 on failure.
    static int change(sqlite3* db, const char* sql, const std::vector<std::string>& texts, int64_t number) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return -1;
        // SQLite counts parameters from 1. With three texts they take ?1 to ?3 and the number ?4;
        // with two, the number is ?3. The SQL must number its values in that order.
        int index = 1;
        for (const std::string& text : texts)
            sqlite3_bind_text(statement, index++, text.data(), int(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(statement, index, number);
        const int step = sqlite3_step(statement);
        sqlite3_finalize(statement);
        // An insert that meets a conflict also ends in SQLITE_DONE, with 0 rows changed, so 0
        // means already there and not an error.
        return step == SQLITE_DONE ? sqlite3_changes(db) : -1;
    }

    // False both when there is no such row and when the query fails; recordTransaction treats the
    // two alike.
    static bool deviceOf(sqlite3* db, const std::string& transaction, std::string& device) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT device FROM ledger WHERE transaction_id = ?1", -1, &statement,
                               nullptr) != SQLITE_OK)
            return false;
        sqlite3_bind_text(statement, 1, transaction.data(), int(transaction.size()), SQLITE_TRANSIENT);
        const bool found = sqlite3_step(statement) == SQLITE_ROW;
        // The column's text belongs to the statement and is gone after sqlite3_finalize, so it is
        // copied first.
        if (found) device = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        return found;
    }

    std::string path_;
};

// --- PostgreSQL through libpq: a small pool of connections, every value a bound parameter.
class PostgresLedger : public Ledger {
public:
    explicit PostgresLedger(std::string url) : url_(std::move(url)) {}
    // Closes idle connections only. One that a call has acquired is not in idle_, so the ledger
    // must outlive the calls made on it.
    ~PostgresLedger() override {
        for (PGconn* connection : idle_) PQfinish(connection);
    }

    bool prepareSchema(std::string& error) {
        PGconn* connection = acquire();
        if (!connection) {
            error = "cannot connect to the PostgreSQL database";
            return false;
        }
        // Two services starting on one database at once would race in CREATE TABLE IF NOT EXISTS;
        // a transaction-wide advisory lock lets one create while the other waits.
        bool ok = command(connection, "BEGIN") && command(connection, "SELECT pg_advisory_xact_lock(2020)");
        // PostgreSQL creates tables inside the transaction, so a failure in the second statement
        // undoes the first as well.
        for (const char* statement : kSchema) ok = ok && command(connection, statement);
        ok = ok && command(connection, "COMMIT");
        if (!ok) {
            // The message is copied before ROLLBACK, which would replace it. The rollback is
            // needed because release() puts the connection back in the pool, where the next call
            // must not find a transaction left open.
            error = std::string("cannot create the tables: ") + PQerrorMessage(connection);
            command(connection, "ROLLBACK");
        }
        release(connection);
        return ok;
    }

    Entry recordTransaction(const std::string& transaction, const std::string& device,
                            const std::string& product, int64_t unixTime) override {
        PGconn* connection = acquire();
        if (!connection) return Entry::Failed;
        // change() passes its parameters as text, so the number is written out here and cast back
        // with ::bigint in the SQL.
        const std::string time = std::to_string(unixTime);
        const int inserted = change(connection,
                                    "INSERT INTO ledger (transaction_id, device, product, verified_at) "
                                    "VALUES ($1, $2, $3, $4::bigint) ON CONFLICT (transaction_id) DO NOTHING",
                                    {transaction, device, product, time});
        Entry entry = Entry::Failed;
        if (inserted == 1) {
            entry = Entry::First;
        } else if (inserted == 0) {
            // No transaction is open, so this SELECT takes a new snapshot and sees the row that
            // another connection committed and the insert ran into.
            const char* values[] = {transaction.c_str()};
            PGresult* result = PQexecParams(connection, "SELECT device FROM ledger WHERE transaction_id = $1",
                                            1, nullptr, values, nullptr, nullptr, 0);
            if (PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1)
                entry = device == PQgetvalue(result, 0, 0) ? Entry::SameDevice : Entry::OtherDevice;
            // PQgetvalue points into the result, so the comparison has to come before this.
            PQclear(result);
        }
        release(connection);
        return entry;
    }

    Grant grantOnce(const std::string& device, const std::string& rule, int64_t coins) override {
        PGconn* connection = acquire();
        if (!connection) return Grant::Failed;
        const int inserted =
            change(connection,
                   "INSERT INTO analytics_grants (device, rule, coins) VALUES ($1, $2, $3::bigint) "
                   "ON CONFLICT (device, rule) DO NOTHING",
                   {device, rule, std::to_string(coins)});
        release(connection);
        return inserted == 1 ? Grant::Paid : inserted == 0 ? Grant::AlreadyPaid : Grant::Failed;
    }

private:
    // Takes the connection returned last, or opens a new one. The pool has no upper bound: three
    // calls at once on an empty pool open three connections, and all three stay for reuse.
    PGconn* acquire() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!idle_.empty()) {
                PGconn* connection = idle_.back();
                idle_.pop_back();
                return connection;
            }
        }
        // Connecting can take long, so it happens outside the lock and does not hold up threads
        // returning or taking connections.
        PGconn* connection = PQconnectdb(url_.c_str());
        if (PQstatus(connection) != CONNECTION_OK) {
            // libpq returns an object for a failed connection too, and it must be freed.
            PQfinish(connection);
            return nullptr;
        }
        return connection;
    }
    // A connection that broke is closed; the next call opens a new one.
    void release(PGconn* connection) {
        if (PQstatus(connection) != CONNECTION_OK) {
            PQfinish(connection);
            return;
        }
        // After this the connection may belong to another thread, so the caller must not touch it
        // again.
        std::lock_guard<std::mutex> lock(mutex_);
        idle_.push_back(connection);
    }
    static bool command(PGconn* connection, const char* sql) {
        PGresult* result = PQexec(connection, sql);
        const ExecStatusType status = PQresultStatus(result);
        PQclear(result);
        // A SELECT, such as the one taking the advisory lock, ends in PGRES_TUPLES_OK; BEGIN and
        // CREATE TABLE end in PGRES_COMMAND_OK.
        return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    }
    static int change(PGconn* connection, const char* sql, const std::vector<std::string>& parameters) {
        // These pointers borrow from `parameters`, which outlives the call. Their order is that of
        // $1, $2 and so on.
        std::vector<const char*> values;
        for (const std::string& parameter : parameters) values.push_back(parameter.c_str());
        PGresult* result =
            PQexecParams(connection, sql, int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
        int rows = -1;
        // libpq gives the row count as text, "1" or "0" for these inserts.
        if (PQresultStatus(result) == PGRES_COMMAND_OK) rows = std::atoi(PQcmdTuples(result));
        PQclear(result);
        return rows;
    }

    std::string url_;
    // Guards idle_ alone; url_ does not change after construction.
    std::mutex mutex_;
    std::vector<PGconn*> idle_;
};

}  // namespace

std::unique_ptr<Ledger> Ledger::open(const std::string& url, std::string& error) {
    // rfind with position 0 tests for a prefix. The 7 below is the length of "sqlite:", so
    // "sqlite:/data/l.db" yields "/data/l.db".
    if (url.rfind("sqlite:", 0) == 0) {
        const std::string path = url.substr(7);
        if (path.empty()) {
            error = "the sqlite: database names no file";
            return nullptr;
        }
        auto ledger = std::make_unique<SqliteLedger>(path);
        if (!ledger->prepareSchema(error)) return nullptr;
        return ledger;
    }
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
        auto ledger = std::make_unique<PostgresLedger>(url);
        if (!ledger->prepareSchema(error)) return nullptr;
        return ledger;
    }
    // The message leaves out the URL it was given, since that can carry a password.
    error = "the database must be sqlite:PATH or a postgresql:// URL";
    return nullptr;
}

}  // namespace services
