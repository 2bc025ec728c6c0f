#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// The stored settings: one flat, typed key-value store in one SQLite file of the player's data
// folder (WAL journal, folded back into the file on a thread of its own, and by the writer itself
// when sets outrun that thread, so the journal stays within about 5 MB). The sets of one frame of
// the frame loop are held in memory and commit together, in one transaction, at the frame's end
// (and at once on commit(): pause and exit); a set made outside a frame commits at once. A process
// killed mid-frame therefore loses at most that frame's sets, never a committed one. Gets read the
// held sets first, and every value read or set once is served from memory after that.
//
// A file SQLite calls corrupt or not a database (or a database of other tables) is moved aside,
// never deleted; a fresh store starts with every row still readable from it. A file that is fine but
// cannot be written (read-only file or folder, full disk, I/O error, another process's lock) stays
// where it is and is read into memory when it can be. Either way the player is told once through the
// device message box and the log says why; a set the disk refuses later is kept, tried again with
// the next set, and reported once.
//
// Values keep the type they were set with; a get with another type converts where it can
// (text "12" read as int gives 12) and otherwise returns the default.
class UserDefault {
public:
    // Where the store lives; call before the first getInstance (default: "settings.sqlite" in the
    // current folder). Changing it closes an open store.
    static void setStorePath(const std::string& path);
    static const std::string& getStorePath();

    static UserDefault* getInstance();
    static void destroyInstance();

    bool getBoolForKey(const char* key, bool defaultValue = false);
    int getIntegerForKey(const char* key, int defaultValue = 0);
    float getFloatForKey(const char* key, float defaultValue = 0.0f);
    double getDoubleForKey(const char* key, double defaultValue = 0.0);
    std::string getStringForKey(const char* key, const std::string& defaultValue = "");

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);

    // Raw bytes (a downloaded image, for instance). Only a byte value reads back as bytes; any other
    // type, or an absent key, gives the default.
    std::vector<unsigned char> getDataForKey(const char* key,
                                             const std::vector<unsigned char>& defaultValue = {});
    void setDataForKey(const char* key, const std::vector<unsigned char>& value);
    void setDataForKey(const char* key, const void* bytes, size_t size);

    // Sets that belong together (a purchase's credit and its cleared receipt): the sets and
    // deletes between beginBatch() and the matching commitBatch() are read back at once but
    // stored in one transaction (with what the frame held so far) when the outermost
    // commitBatch() runs, also in the middle of a frame, so a process killed before it keeps none
    // of them and one killed after it all of them. Batches nest. A batch the disk refuses is kept
    // whole and written again, whole, with the next set.
    void beginBatch();
    void commitBatch();
    // The same as a scope: begins in its constructor, commits in its destructor.
    class Batch {
    public:
        explicit Batch(UserDefault* store) : store_(store) { store_->beginBatch(); }
        ~Batch() { store_->commitBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        UserDefault* store_;
    };

    // Called with the key after each set or delete was taken (stored, or held in a batch or a
    // frame); for
    // tests that stop the process in the middle of a change. nullptr removes it.
    static void setSetObserver(void (*observer)(const char* key));

    bool hasKey(const char* key);
    void deleteValueForKey(const char* key);
    // Commits the held sets now (the application goes to the background, the game exits).
    void commit();
    void flush() { commit(); }
    // Runs done once everything set so far is committed: at once when nothing is held, else right
    // after the commit that writes it (outside the store's lock, so done may use the store).
    void whenCommitted(std::function<void()> done);

    // The frame loop's hold: the sets between frameBegins and frameEnds are held and committed at
    // frameEnds. Both do nothing to a store not created yet (its first sets of a frame then wait
    // for the frame's end as well).
    static void frameBegins();
    static void frameEnds();
    // Commits the store's held sets at once when the store exists (the game is ending).
    static void commitIfOpen();

    // False when no store file could be opened for writing and the settings live in memory for
    // this run.
    bool isPersistent();

    enum class State {
        Saving,       // the file is read and written
        ReadOnly,     // the file's contents were read into memory; nothing is saved this run
        Replaced,     // a damaged file was moved aside; a fresh file holds what could be read from it
        Unavailable,  // the file could not be read: memory only, starting empty; the file is left alone
    };
    State getState();

    // Journal checkpoints done so far in the background (for tests and benchmarks).
    int getCheckpointCount();

    // What the store has done since it was created (for tests and benchmarks): sets and deletes
    // asked for, transactions written to the file, gets, and gets that had to read the file.
    struct Counts {
        long sets = 0;
        long commits = 0;
        long gets = 0;
        long fileReads = 0;
    };
    Counts getCounts();

private:
    UserDefault();
    ~UserDefault();
    struct Impl;
    Impl* impl_;
};

}  // namespace engine
