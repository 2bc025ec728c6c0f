#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>

// The other side of the bridge: the Java side of the Android application, or the in-process
// stand-in of the desktop game and the tests. Outgoing, the game only ever calls static Java
// methods that take one string; incoming, the other side hands its messages to the one entry the
// game installs (the bridge's entry point), so it needs to know no class of the game. Header only,
// so the stand-ins implement it without linking the game.
class NativePeer {
public:
    virtual ~NativePeer() = default;

    // Calls the static method `method`, signature (Ljava/lang/String;)V, of the class at
    // `classPath` (slashes, e.g. "vlq/easyndk/classes/AndroidNDKHelper") with `text`. Returns
    // false, having done nothing, when the class or the method does not exist. Main thread only.
    virtual bool callStaticStringMethod(const std::string& classPath, const std::string& method,
                                        const std::string& text) = 0;

    // The peer in use (not owned); nullptr until one is installed, and then every outgoing call is
    // dropped. The installer keeps the peer alive while it is installed.
    static NativePeer* get() { return slot(); }
    static void install(NativePeer* peer) { slot() = peer; }

    // Where messages from the other side go: the game installs its bridge entry point, which must
    // take a message from any thread and hand it to the main loop (it runs in a later frame, never
    // inside the call that delivers it). An empty entry drops every message.
    using AnswerEntry = std::function<void(const std::string& message)>;
    static void setAnswerEntry(AnswerEntry entry) {
        auto next = entry ? std::make_shared<AnswerEntry>(std::move(entry)) : nullptr;
        std::lock_guard<std::mutex> lock(entryMutex());
        entrySlot().swap(next);
    }
    // Hands a message (the bridge's JSON text) to the installed entry; false when there is none.
    // Any thread.
    static bool answer(const std::string& message) {
        std::shared_ptr<AnswerEntry> entry;
        {
            std::lock_guard<std::mutex> lock(entryMutex());
            entry = entrySlot();
        }
        if (!entry) return false;
        (*entry)(message);
        return true;
    }

private:
    static NativePeer*& slot() {
        static NativePeer* peer = nullptr;
        return peer;
    }
    // The entry is read from the other side's threads while the main thread may replace it.
    static std::mutex& entryMutex() {
        static std::mutex mutex;
        return mutex;
    }
    static std::shared_ptr<AnswerEntry>& entrySlot() {
        static std::shared_ptr<AnswerEntry> entry;
        return entry;
    }
};
