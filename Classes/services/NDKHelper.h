#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/nodes/Node.h"

// A bridge handler: runs on the main loop with the target node and the message's parameters
// (null when the message had none).
using SEL_CallFuncNV = std::function<void(engine::Node* target, const engine::Value& params)>;

// One entry of the selector table. The target is held while the entry is in the table.
struct NDKCallbackNode {
    std::string group;
    std::string name;
    SEL_CallFuncNV handler;
    engine::RefPtr<engine::Node> target;
};

// The message bridge to the Java side. A message is a JSON object with "calling_method_name" and,
// when there are parameters, "calling_method_params"; it is written compact with every non-ASCII
// character escaped. Incoming messages are dispatched by name to the selector table; every
// matching handler runs as an instant action on its target, in the engine's next update.
class NDKHelper {
public:
    // The Java class of the bridge and its receiving method.
    static constexpr const char* kBridgeClass = "vlq/easyndk/classes/AndroidNDKHelper";
    static constexpr const char* kReceiveMethod = "ReceiveCppMessage";
    static constexpr const char* kNameKey = "calling_method_name";
    static constexpr const char* kParamsKey = "calling_method_params";

    static void addSelector(const std::string& group, const std::string& name, SEL_CallFuncNV handler,
                            engine::Node* target);
    static void removeSelectorsInGroup(const std::string& group);
    // Selector names of the table, in registration order (what a maintainer wants to see).
    static std::vector<std::string> selectorNames();

    // The message text for a name and its parameters ({"calling_method_name":"X"} when params
    // cannot be written as JSON, null included).
    static std::string buildMessage(const std::string& name, const engine::Value& params);
    // Sends a message to the Java side; an empty name sends nothing, and so does a missing Java
    // method. Main thread only.
    static void sendMessageWithParams(const std::string& name, const engine::Value& params);

    // A message from the Java side, from any thread: the text is copied and handed to the main
    // loop, which parses and dispatches it at the start of its next frame. nullptr is ignored.
    static void postMessageFromNative(const char* json);
    // The same on the main thread, at once: logs the text, parses it (a parse error is written to
    // the error stream and the message dropped) and dispatches it. False when it was dropped.
    static bool receiveMessage(const std::string& json);
    // Queues every handler registered under `name` (a text; any other kind does nothing).
    // Returns how many were queued.
    static int handleMessage(const engine::Value& name, const engine::Value& params);
};
