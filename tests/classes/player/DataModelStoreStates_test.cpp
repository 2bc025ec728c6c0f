// The player's balance over two launches for each state the store file can be found in: damaged,
// unwritable, locked or gone. Every case runs in a child process of its own, so that a case may
// mount a small or read-only filesystem over the data folder (as root, in a private mount
// namespace) without touching the machine; where that is not allowed, a read-only file or folder is
// made with file modes and a full disk is an SQLite error injected through a VFS.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "PlayerStoreFixture.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"

namespace fs = std::filesystem;
using engine::UserDefault;

namespace {

// Reads in binary mode so that page offsets in the string match offsets in the file. A file that
// cannot be opened gives an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole content, creating the file if needed. The stream closes on return, so the
// bytes are in place before a launch opens the file.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// ---- A full disk injected into SQLite, for machines where the test cannot mount a small one. ----
// Writes, growth of the shared-memory file and syncs of the files under the folder fail as they
// would on a full disk; reads go through.
sqlite3_vfs* g_realVfs = nullptr;
// Both switches are looked at on each call, so flipping one also affects files that are already
// open. They act only once installFullDiskVfs has run in the process.
bool g_diskFull = false;
// Reads of the files fail as on a failing disk or a lost network share.
bool g_readsFail = false;

// What SQLite allocates for each file opened through the wrapper. base must stay the first member,
// because the callbacks cast the sqlite3_file pointer they get back to FullFile. real is a
// separate block, made in fullOpen and freed in fullClose.
struct FullFile {
    sqlite3_file base;
    sqlite3_file* real;
};

// Shared by the files opened through the wrapper. installFullDiskVfs must fill it before the first
// open.
sqlite3_io_methods g_fullMethods;

// Closes the wrapped file before freeing its block and hands on the result of that close. The
// FullFile itself belongs to SQLite and is not freed here.
int fullClose(sqlite3_file* f) {
    auto* file = reinterpret_cast<FullFile*>(f);
    int code = file->real->pMethods ? file->real->pMethods->xClose(file->real) : SQLITE_OK;
    sqlite3_free(file->real);
    return code;
}
// The error comes back before the real file is touched, so its content stays intact and can be
// read again once the switch is off.
int fullRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    if (g_readsFail) return SQLITE_IOERR_READ;
    auto* real = reinterpret_cast<FullFile*>(f)->real;
    return real->pMethods->xRead(real, buffer, amount, offset);
}
// Refuses the whole write, never a part of it, so an injected full disk leaves no half-written
// page.
int fullWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    if (g_diskFull) return SQLITE_FULL;
    auto* real = reinterpret_cast<FullFile*>(f)->real;
    return real->pMethods->xWrite(real, buffer, amount, offset);
}
int fullTruncate(sqlite3_file* f, sqlite3_int64 size) {
    auto* real = reinterpret_cast<FullFile*>(f)->real;
    return real->pMethods->xTruncate(real, size);
}
int fullSync(sqlite3_file* f, int flags) {
    auto* real = reinterpret_cast<FullFile*>(f)->real;
    return real->pMethods->xSync(real, flags);
}
int fullFileSize(sqlite3_file* f, sqlite3_int64* size) {
    auto* real = reinterpret_cast<FullFile*>(f)->real;
    return real->pMethods->xFileSize(real, size);
}
int fullLock(sqlite3_file* f, int level) {
    auto* real = reinterpret_cast<FullFile*>(f)->real;
    return real->pMethods->xLock(real, level);
}
int fullUnlock(sqlite3_file* f, int level) {
    auto* real = reinterpret_cast<FullFile*>(f)->real;
    return real->pMethods->xUnlock(real, level);
}
int fullCheckReservedLock(sqlite3_file* f, int* out) {
    auto* real = reinterpret_cast<FullFile*>(f)->real;
    return real->pMethods->xCheckReservedLock(real, out);
}
int fullFileControl(sqlite3_file* f, int op, void* arg) {
    auto* real = reinterpret_cast<FullFile*>(f)->real;
    return real->pMethods->xFileControl(real, op, arg);
}
int fullSectorSize(sqlite3_file* f) {
    auto* real = reinterpret_cast<FullFile*>(f)->real;
    return real->pMethods->xSectorSize(real);
}
int fullDeviceCharacteristics(sqlite3_file* f) {
    auto* real = reinterpret_cast<FullFile*>(f)->real;
    return real->pMethods->xDeviceCharacteristics(real);
}
// SQLite passes a non-zero extend when the region may be created. Mapping one that already exists
// goes through even with the disk full.
int fullShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    // The journal's shared memory cannot be made on a full disk.
    if (g_diskFull && extend) return SQLITE_IOERR_SHMSIZE;
    auto* real = reinterpret_cast<FullFile*>(f)->real;
    return real->pMethods->xShmMap(real, region, size, extend, out);
}
int fullShmLock(sqlite3_file* f, int offset, int n, int flags) {
    auto* real = reinterpret_cast<FullFile*>(f)->real;
    return real->pMethods->xShmLock(real, offset, n, flags);
}
void fullShmBarrier(sqlite3_file* f) {
    auto* real = reinterpret_cast<FullFile*>(f)->real;
    real->pMethods->xShmBarrier(real);
}
int fullShmUnmap(sqlite3_file* f, int deleteFlag) {
    auto* real = reinterpret_cast<FullFile*>(f)->real;
    return real->pMethods->xShmUnmap(real, deleteFlag);
}

// Opens the file through the real VFS into a block of that VFS's own size, then puts the wrapper's
// methods in front of it.
int fullOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<FullFile*>(f);
    // SQLite calls xClose after a failed open if the methods are set. Keeping them null until the
    // end stops fullClose from running on a null real.
    file->base.pMethods = nullptr;
    file->real = static_cast<sqlite3_file*>(sqlite3_malloc(g_realVfs->szOsFile));
    if (!file->real) return SQLITE_NOMEM;
    // Zeroing makes the methods pointer of the real file null until the real open sets it, which
    // is what fullClose checks for.
    std::memset(file->real, 0, g_realVfs->szOsFile);
    int code = g_realVfs->xOpen(g_realVfs, name, file->real, flags, outFlags);
    if (code != SQLITE_OK) {
        sqlite3_free(file->real);
        file->real = nullptr;
        return code;
    }
    file->base.pMethods = &g_fullMethods;
    return SQLITE_OK;
}

// The calls that take a path or no file go straight to the real VFS. Each passes g_realVfs and not
// the wrapper, since the real functions expect their own structure.
int fullDelete(sqlite3_vfs*, const char* name, int syncDir) {
    return g_realVfs->xDelete(g_realVfs, name, syncDir);
}
int fullAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return g_realVfs->xAccess(g_realVfs, name, flags, out);
}
int fullFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return g_realVfs->xFullPathname(g_realVfs, name, size, out);
}
int fullRandomness(sqlite3_vfs*, int size, char* out) {
    return g_realVfs->xRandomness(g_realVfs, size, out);
}
int fullSleep(sqlite3_vfs*, int micro) {
    return g_realVfs->xSleep(g_realVfs, micro);
}
int fullCurrentTime(sqlite3_vfs*, double* out) {
    return g_realVfs->xCurrentTime(g_realVfs, out);
}
// A VFS may leave this entry out, and 0 then stands for no error information.
int fullGetLastError(sqlite3_vfs*, int size, char* out) {
    return g_realVfs->xGetLastError ? g_realVfs->xGetLastError(g_realVfs, size, out) : 0;
}

// Makes the full-disk VFS the default one (in the child only).
void installFullDiskVfs() {
    // SQLite keeps the pointer it is given at registration, so the structure has to outlive this
    // function.
    static sqlite3_vfs vfs;
    // The default must be looked up before the wrapper takes its place. A second call in one
    // process would find the wrapper itself, and fullOpen would then call itself without end.
    g_realVfs = sqlite3_vfs_find(nullptr);
    // Version 2 includes the shared-memory methods, which write-ahead logging needs. The two null
    // entries belong to version 3 and are not consulted.
    g_fullMethods = {2,
                     fullClose,
                     fullRead,
                     fullWrite,
                     fullTruncate,
                     fullSync,
                     fullFileSize,
                     fullLock,
                     fullUnlock,
                     fullCheckReservedLock,
                     fullFileControl,
                     fullSectorSize,
                     fullDeviceCharacteristics,
                     fullShmMap,
                     fullShmLock,
                     fullShmBarrier,
                     fullShmUnmap,
                     nullptr,
                     nullptr};
    // szOsFile is the size of the wrapper, because SQLite allocates that much for each file. With
    // version 1 SQLite does not look at the last four entries and takes the time from
    // fullCurrentTime.
    vfs = {1,
           static_cast<int>(sizeof(FullFile)),
           g_realVfs->mxPathname,
           nullptr,
           "full-disk",
           nullptr,
           fullOpen,
           fullDelete,
           fullAccess,
           fullFullPathname,
           nullptr,
           nullptr,
           nullptr,
           nullptr,
           fullRandomness,
           fullSleep,
           fullCurrentTime,
           fullGetLastError,
           nullptr,
           nullptr,
           nullptr,
           nullptr};
    // The 1 makes it the default for connections opened from now on. A connection that is already
    // open keeps the VFS it started with.
    sqlite3_vfs_register(&vfs, 1);
}

// ---- Conditions the store can be found in. ----

// A private mount namespace for this process, so that mounts stay in the child. False where the
// process may not have one.
bool privateMounts() {
    // Setting this variable, to whatever value, forces the fallbacks, so they can be tried on a
    // machine that does allow mounts.
    if (std::getenv("CARDORIA_TEST_NO_MOUNTS")) return false;
    // The process cannot simply return to its old namespace view, so this belongs in a child and
    // not in the test process.
    if (unshare(CLONE_NEWNS) != 0) return false;
    // A new namespace can still share mount events with the one it was copied from. Marking the
    // whole tree private keeps later mounts from spreading back to the machine.
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// The path, bound onto itself read-only.
bool bindReadOnly(const fs::path& path) {
    // Two calls are needed, because Linux ignores the read-only flag on the first bind and applies
    // it only on a remount.
    return mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           mount(nullptr, path.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

// Fills the filesystem of the folder up to the last byte.
void fillDisk(const fs::path& filler) {
    // Use this only on a small mounted filesystem, since the loop below stops only when a write no
    // longer fits.
    int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return;
    std::vector<char> block(4096, 'x');
    // When a block no longer fits, the size is halved: 4096, 2048 and so on down to 1. The
    // single-byte writes take what larger blocks had to leave.
    for (size_t size = block.size(); size > 0; size /= 2) {
        while (write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
        }
    }
    close(fd);
}

// Opens a connection of its own, creating the file if it is missing, and closes it again, so the
// caller can then cut or overwrite the bytes directly.
void runSql(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// value has no declared type, so SQLite stores it as given. The text balance therefore stands in
// the file as readable digits, which one case searches for.
const char* const kTable =
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);";

// A player's store on small pages: the balance first, then 400 other settings.
void storeOnSmallPages(const fs::path& path) {
    // The page size has to be set before the first table is created. The 400 values of 60
    // characters make 24,000 bytes, so the file has at least 24 pages of 1024 and pages 12 to 16
    // exist.
    runSql(path, std::string("PRAGMA page_size=1024;") + kTable +
                     "INSERT INTO settings VALUES ('total_chips', 'text', '777777');"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 400) "
                     "INSERT INTO settings SELECT 'key' || i, 'text', printf('%.*c', 60, 'v') FROM n;");
}

// Scribbles over whole pages [first, last] of a 1024-byte-page file.
void damagePages(const fs::path& path, size_t first, size_t last) {
    std::string bytes = readFile(path);
    // Pages count from 0, so 12 to 16 means bytes 12288 to 17407. The loop stops at the end of the
    // file, so the size never changes, and the pattern is the same on every run.
    for (size_t i = first * 1024; i < (last + 1) * 1024 && i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(0xA5 ^ (i * 7));
    writeFile(path, bytes);
}

// Box titles as the player sees them. In the table kDamaged goes with kReplaced, and kNotSaved
// with kReadOnly or kUnavailable.
const char* const kDamaged = "Saved progress damaged";
const char* const kNotSaved = "Progress cannot be saved";
// States are kept as plain numbers so that they can be written into the text report that leaves
// the child.
constexpr int kSaving = static_cast<int>(UserDefault::State::Saving);
constexpr int kReadOnly = static_cast<int>(UserDefault::State::ReadOnly);
constexpr int kReplaced = static_cast<int>(UserDefault::State::Replaced);
constexpr int kUnavailable = static_cast<int>(UserDefault::State::Unavailable);

// Serves both as a row's expectation and as the measured result, and both are turned into the same
// text for the comparison.
struct Launch {
    uint64_t balance = 0;
    std::string titles;  // message box titles shown, joined with ';'
    int state = 0;
};

// One row of the table. 100 coins are won between first and next, so 777877 or 5100 in next means
// the win was saved, while an unchanged or older balance means it was not.
struct StoreCase {
    const char* label;
    // Makes the condition in the child before the first launch. The folder holds a healthy store
    // with 777777 coins unless the case replaces it. False: the condition cannot be made here.
    std::function<bool(const fs::path& store)> prepare;
    // Changes the condition between the launches (may be empty).
    std::function<void(const fs::path& store)> between;
    Launch first;
    Launch next;
    // What the log of the first launch says about the store (empty: nothing).
    const char* logPart;
};

// Another process holding the store locked until it is told to let go.
pid_t g_lockHolder = -1;
// Write end of the pipe the holder waits on. It is set by lockInAnotherProcess and closed by
// releaseOtherProcessLock, in the same child.
int g_releaseLock = -1;

// Forks a process that takes the lock and reports through one pipe, then waits on a second pipe
// for the signal to let go. Returns true only when the lock is really held.
bool lockInAnotherProcess(const fs::path& path) {
    int ready[2], release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) return false;
    pid_t holder = fork();
    if (holder == 0) {
        close(ready[0]);
        // Without this the holder would keep a write end of its own open, and its read below would
        // never see the pipe close.
        close(release[1]);
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        // The transaction stays open, which keeps the lock. The exclusive locking mode matters
        // with write-ahead logging, where BEGIN EXCLUSIVE alone still lets others read.
        bool locked = sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr,
                                   nullptr) == SQLITE_OK;
        char answer = locked ? '1' : '0';
        ssize_t written = write(ready[1], &answer, 1);
        (void)written;
        char ignored = 0;
        ssize_t got = read(release[0], &ignored, 1);  // returns when the other end closes
        (void)got;
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        // Leaves without running exit handlers or flushing output buffers that were copied from
        // the parent.
        _exit(0);
    }
    // With this copy closed, the read below ends even if the holder dies without answering. The
    // answer then stays '0' and the case is skipped.
    close(ready[1]);
    close(release[0]);
    char answer = '0';
    // Blocks until the holder has tried for the lock, so the launch cannot get to the store first.
    ssize_t got = read(ready[0], &answer, 1);
    close(ready[0]);
    g_lockHolder = holder;
    g_releaseLock = release[1];
    return got == 1 && answer == '1';
}

void releaseOtherProcessLock() {
    // Closing the pipe is the signal. It must come before the wait, or both processes would wait
    // for each other.
    close(g_releaseLock);
    int status = 0;
    // Waiting makes sure the lock is gone before the next launch. The holder also inherited the
    // write end of inChild's pipe, so the parent would not see the end of the report while it
    // lives.
    waitpid(g_lockHolder, &status, 0);
}

// runInChild plays one row of the table in a forked process and returns a text report. expected
// builds the same text from the row, so a single string comparison checks balance, boxes, state
// and log.
class StoreStatesTest : public PlayerStoreFixture {
protected:
    static Launch launch() {
        // Drops the boxes of earlier steps, so titles holds only what this launch showed.
        engine::Device::clearRecorded();
        restart();
        Launch result;
        result.balance = DataModel::sharedDataModel()->getUserTotalAmount();
        result.state = static_cast<int>(UserDefault::getInstance()->getState());
        for (const auto& box : engine::Device::recordedMessageBoxes()) {
            // The separator comes before every title but the first, so one box gives "A" and two
            // give "A;B". A second box would thus fail a row that expects one.
            result.titles += (result.titles.empty() ? "" : ";") + box.title;
        }
        return result;
    }

    // A returning player's store: 777777 coins, closed cleanly.
    static void healthyStore() {
        restart();
        store()->setStringForKey("total_chips", "777777");
        store()->setIntegerForKey("level", 3);
        restart();
    }

    // Runs body in a child process and returns what it reported.
    static std::string inChild(const std::function<std::string()>& body) {
        // The body's string travels back through this pipe. Everything else the body changes, such
        // as globals, the VFS, the log sink and mounts in a private namespace, ends with the
        // child.
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return "pipe failed";
        // The child's log lines flush standard output: nothing of the parent's may be waiting in it.
        std::fflush(stdout);
        pid_t child = fork();
        if (child == 0) {
            close(pipeEnds[0]);
            std::string report = body();
            ssize_t written = write(pipeEnds[1], report.data(), report.size());
            (void)written;
            close(pipeEnds[1]);
            // Keeps the child from returning into the test framework and running the remaining
            // tests a second time.
            _exit(0);
        }
        // The read loop ends only when no write end is open. The parent reads to the end before it
        // waits, because a child with a report larger than the pipe's buffer would otherwise block
        // forever.
        close(pipeEnds[1]);
        std::string report;
        char buffer[512];
        ssize_t got = 0;
        while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) report.append(buffer, size_t(got));
        close(pipeEnds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        // A crash or a non-zero exit spoils the report, so it matches neither the expected text
        // nor "skip".
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += "child failed";
        return report;
    }

    // The case in a child: prepare, launch, win 100 coins, change, launch again; "skip" when the
    // condition could not be made.
    static std::string runInChild(const StoreCase& c) {
        return inChild([&] {
            const fs::path path = UserDefault::getStorePath();
            // prepare starts from a saved balance of 777777, and the cases that need another file
            // replace it.
            healthyStore();
            if (!c.prepare(path)) return std::string("skip");
            std::vector<std::string> lines;
            // Collects only lines that begin with the store's prefix, and only during the first
            // launch.
            engine::logging::setSink([&](const std::string& line) {
                if (line.rfind("UserDefault:", 0) == 0) lines.push_back(line);
            });
            Launch first = launch();
            // The sink refers to the local list of lines, so it is removed here, which also keeps
            // the second launch out of the log check.
            engine::logging::setSink(nullptr);
            DataModel::sharedDataModel()->updateUserTotalAmount(100, DataModel::kAddAmount,
                                                                BalanceReason::Purchase);
            if (c.between) c.between(path);
            Launch next = launch();
            restart();
            std::string report;
            for (const Launch& l : {first, next}) {
                report += std::to_string(l.balance) + " [" + l.titles + "] " + std::to_string(l.state) + "\n";
            }
            std::string log;
            for (const auto& line : lines) log += line + "\n";
            // An empty logPart demands that nothing at all was logged about the store; otherwise
            // the part must occur somewhere. On a mismatch the report carries the whole log, so
            // the failure message shows it.
            bool logged = *c.logPart ? log.find(c.logPart) != std::string::npos : log.empty();
            return report + (logged ? "log as expected\n" : "log:\n" + log);
        });
    }

    // Must keep the format of runInChild character for character, since the two texts are compared
    // as a whole.
    static std::string expected(const StoreCase& c) {
        std::string text;
        for (const Launch& l : {c.first, c.next}) {
            text += std::to_string(l.balance) + " [" + l.titles + "] " + std::to_string(l.state) + "\n";
        }
        return text + "log as expected\n";
    }
};

// Root is not held back by file modes, so the read-only cases use mounts for root and chmod for
// other users.
bool asRoot() {
    return geteuid() == 0;
}

}  // namespace

TEST_F(StoreStatesTest, BalanceAfterLaunchAndNextLaunchForEveryStateOfTheStore) {
    const std::string folderChanged = "the folder";
    const StoreCase cases[] = {
        {"healthy",
         [](const fs::path&) { return true; },
         nullptr,
         {777777, "", kSaving},
         {777877, "", kSaving},
         ""},
        {"garbage",
         [](const fs::path& p) {
             // Nothing can be read back from this text, so the first launch starts at 5000. The
             // win goes into the replacement store, which gives 5100.
             writeFile(p, "this is not a database, just some text that a broken copy left here\n");
             return true;
         },
         nullptr,
         {5000, kDamaged, kReplaced},
         {5100, "", kSaving},
         "(integrity check did not run: file is not a database); moved it to"},
        {"zero bytes",
         [](const fs::path& p) {
             // SQLite takes an empty file for a new, empty database, so no damage is reported and
             // the player starts at 5000.
             writeFile(p, "");
             return true;
         },
         nullptr,
         {5000, "", kSaving},
         {5100, "", kSaving},
         ""},
        {"truncated",
         [](const fs::path& p) {
             fs::remove(p);
             storeOnSmallPages(p);
             // Keeps the first 60 percent, for example 30720 of 51200 bytes. The balance row was
             // inserted first and is expected to survive the cut.
             fs::resize_file(p, fs::file_size(p) * 6 / 10);
             return true;
         },
         nullptr,
         {777777, kDamaged, kReplaced},
         {777877, "", kSaving},
         "settings read back from the damaged store"},
        {"damaged pages away from the balance",
         [](const fs::path& p) {
             fs::remove(p);
             storeOnSmallPages(p);
             damagePages(p, 12, 16);
             return true;
         },
         nullptr,
         {777777, kDamaged, kReplaced},
         {777877, "", kSaving},
         "database disk image is malformed"},
        {"damaged page holding the balance",
         [](const fs::path& p) {
             fs::remove(p);
             storeOnSmallPages(p);
             std::string bytes = readFile(p);
             // Finds the page through the digits in the raw file: an offset of 5000, say, lies in
             // page 4, which covers bytes 4096 to 5119. Other settings are still read back, but
             // the balance is lost.
             size_t at = bytes.find("777777");
             if (at == std::string::npos) return false;
             damagePages(p, at / 1024, at / 1024);
             return true;
         },
         nullptr,
         {5000, kDamaged, kReplaced},
         {5100, "", kSaving},
         "settings read back from the damaged store"},
        {"a directory",
         [](const fs::path& p) {
             fs::remove(p);
             // The folder takes the store's own name. It is not replaced, so the win is lost and
             // the second launch is just like the first.
             fs::create_directory(p);
             return true;
         },
         nullptr,
         {5000, kNotSaved, kUnavailable},
         {5000, kNotSaved, kUnavailable},
         "the save is a folder, not a file"},
        {"locked by another process",
         [](const fs::path& p) { return lockInAnotherProcess(p); },
         [](const fs::path&) { releaseOtherProcessLock(); },
         {5000, kNotSaved, kUnavailable},
         {777777, "", kSaving},
         "another program is using it (integrity check did not run: database is locked"},
        {"read-only file",
         [](const fs::path& p) {
             // Only the file is made read-only here, while its folder stays writable. The next
             // case covers the folder, and the expected log tells the two apart.
             if (!asRoot()) return chmod(p.c_str(), 0444) == 0;
             return privateMounts() && bindReadOnly(p);
         },
         nullptr,
         {777777, kNotSaved, kReadOnly},
         {777777, kNotSaved, kReadOnly},
         "cannot be written: the save file is read-only"},
        {"read-only folder",
         [](const fs::path& p) {
             if (!asRoot()) return chmod(p.parent_path().c_str(), 0555) == 0;
             return privateMounts() && bindReadOnly(p.parent_path());
         },
         nullptr,
         {777777, kNotSaved, kReadOnly},
         {777777, kNotSaved, kReadOnly},
         "cannot be written: the save folder is read-only"},
        {"read errors",
         [](const fs::path&) {
             installFullDiskVfs();
             // Set after healthyStore has saved, so the file itself is good. Once reads work again
             // the balance is 777777, without the 100 won in between.
             g_readsFail = true;
             return true;
         },
         [](const fs::path&) { g_readsFail = false; },
         {5000, kNotSaved, kUnavailable},
         {777777, "", kSaving},
         "disk I/O error"},
        {"full disk",
         [](const fs::path& p) {
             fs::path folder = p.parent_path();
             if (privateMounts() && mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") == 0) {
                 // The new mount hides the store that runInChild had made, so a fresh one is saved
                 // on the small disk before it is filled.
                 healthyStore();
                 fillDisk(folder / "filler");
                 return true;
             }
             installFullDiskVfs();
             // The saved balance can still be read, so the launch shows 777777 and only saving is
             // refused.
             g_diskFull = true;
             return true;
         },
         [](const fs::path& p) {
             // Room again: the store works as before, without what could not be saved.
             fs::remove(p.parent_path() / "filler");
             // With the injected error there is no filler file, and this switch alone brings the
             // room back.
             g_diskFull = false;
         },
         {777777, kNotSaved, kReadOnly},
         {777777, "", kSaving},
         "cannot be written: the disk is full"},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path folder = fs::path(UserDefault::getStorePath()).parent_path();
        // Clears what the last case left, such as a damaged store that was moved aside. Everything
        // in the folder is deleted, so the store path must lie in a folder used only for tests.
        for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
        std::string report = runInChild(c);
        if (report == "skip") {
            // Printed by hand because GTEST_SKIP would leave the whole test and drop the remaining
            // cases.
            std::printf("[ SKIPPED  ] %s: the condition cannot be made here\n", c.label);
            continue;
        }
        EXPECT_EQ(report, expected(c));
    }
}

// The disk fills up during play: the coins won meanwhile stay in the game, the player hears of it
// once, and they are saved with the first set after room came back.
TEST_F(StoreStatesTest, CoinsWonWhileTheDiskIsFullAreSavedOnceThereIsRoom) {
    std::string report = inChild([] {
        const fs::path path = UserDefault::getStorePath();
        const fs::path folder = path.parent_path();
        bool mounted = privateMounts() && mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") == 0;
        // Either condition is set up before healthyStore: a later mount would hide the saved
        // store, and a connection opened earlier would bypass the wrapper.
        if (!mounted) installFullDiskVfs();
        healthyStore();
        DataModel* model = DataModel::sharedDataModel();
        engine::Device::clearRecorded();
        auto fill = [&] {
            if (mounted) fillDisk(folder / "filler");
            // Exactly one of the two ways is in use: a filler file on the mounted disk or the
            // injected error.
            g_diskFull = !mounted;
        };
        auto makeRoom = [&] {
            fs::remove(folder / "filler");
            g_diskFull = false;
        };
        std::string out = mounted ? "mounted\n" : "injected\n";
        fill();
        // The two wins make 777777 + 100 + 200 = 778077. Both fall in the time without room, yet
        // only one box is expected.
        model->updateUserTotalAmount(100, DataModel::kAddAmount, BalanceReason::Purchase);
        model->updateUserTotalAmount(200, DataModel::kAddAmount, BalanceReason::Purchase);
        out += "while full: " + store()->getStringForKey("total_chips") + " boxes " +
               std::to_string(engine::Device::recordedMessageBoxes().size()) + "\n";
        makeRoom();
        // Sets a different key on purpose: the first set that succeeds has to carry the waiting
        // balance along with it.
        store()->setIntegerForKey("level", 4);
        restart();
        out += "next launch: " + store()->getStringForKey("total_chips") + " level " +
               std::to_string(store()->getIntegerForKey("level")) + "\n";
        for (const auto& box : engine::Device::recordedMessageBoxes())
            out += box.title + " | " + box.text + "\n";
        restart();
        return out;
    });
    std::printf("%s", report.substr(0, report.find('\n') + 1).c_str());
    // The first line only tells which way the disk was filled. It is printed and cut off, so the
    // checks below hold for both.
    std::string rest = report.substr(report.find('\n') + 1);
    // Compares the text up to the first box title. The boxes follow it, and their text contains a
    // reason that depends on how the disk was filled.
    EXPECT_EQ(rest.substr(0, rest.find("Progress")),
              "while full: 778077 boxes 1\n"
              "next launch: 778077 level 4\n");
    EXPECT_NE(rest.find("Progress cannot be saved | The game could not save your progress ("),
              std::string::npos)
        << rest;
    // The wording of the reason is checked only where a real small disk was filled.
    if (report.rfind("mounted", 0) == 0) {
        EXPECT_NE(rest.find("the disk is full"), std::string::npos) << rest;
    }
}
