#pragma once
#include <string>

// The other side of the bridge: the Java side of the Android application, or the in-process
// stand-in of the desktop game and the tests. The game only ever calls static Java methods that
// take one string; this is the one call it needs.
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
    static NativePeer* get();
    static void install(NativePeer* peer);
};
