#include "services/NDKHelper.h"

#include <cstdio>

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/json/Json.h"
#include "engine/nodes/Node.h"
#include "services/NativePeer.h"

using namespace engine;

namespace {
std::vector<NDKCallbackNode>& selectorTable() {
    static std::vector<NDKCallbackNode> table;
    return table;
}
}  // namespace

void NDKHelper::addSelector(const std::string& group, const std::string& name, SEL_CallFuncNV handler,
                            Node* target) {
    selectorTable().push_back({group, name, std::move(handler), RefPtr<Node>(target)});
}

void NDKHelper::removeSelectorsInGroup(const std::string& group) {
    // The removed entries are let go after the table is whole again: a target's destructor may
    // touch the table.
    std::vector<NDKCallbackNode> removed;
    std::vector<NDKCallbackNode>& table = selectorTable();
    std::vector<NDKCallbackNode> kept;
    for (NDKCallbackNode& entry : table) (entry.group == group ? removed : kept).push_back(std::move(entry));
    table.swap(kept);
}

std::vector<std::string> NDKHelper::selectorNames() {
    std::vector<std::string> names;
    for (const NDKCallbackNode& entry : selectorTable()) names.push_back(entry.name);
    return names;
}

std::string NDKHelper::buildMessage(const std::string& name, const Value& params) {
    ValueMap message;
    message[kNameKey] = name;
    // Parameters that JSON cannot hold are left out; the map writer drops them.
    if (!params.isNull()) message[kParamsKey] = params;
    return json::write(Value(std::move(message)), true);
}

void NDKHelper::sendMessageWithParams(const std::string& name, const Value& params) {
    if (name.empty()) return;
    NativePeer* peer = NativePeer::get();
    if (peer == nullptr) return;
    peer->callStaticStringMethod(kBridgeClass, kReceiveMethod, buildMessage(name, params));
}

void NDKHelper::postMessageFromNative(const char* json) {
    if (json == nullptr) return;
    std::string text(json);
    MainThreadQueue::getInstance().post([text]() { receiveMessage(text); });
}

bool NDKHelper::receiveMessage(const std::string& json) {
    // The JSON reader steps over a raw NUL between tokens, while the log (and the Java side's own
    // strings) end at it: what would be handled is not what was logged. No real message holds one.
    if (json.find('\0') != std::string::npos) {
        log("NDKHelper: a bridge message holding a NUL byte (at offset %zu of %zu) is refused: %s",
            json.find('\0'), json.size(), json.c_str());
        return false;
    }
    log(" jsonString %s ", json.c_str());
    Value root;
    std::string error;
    if (!json::parse(json, root, &error)) {
        // "line 1, column 9: text" is printed as "error: on line 1: text"; a reason that has no
        // place in the text is said as a sentence about the message.
        const size_t column = error.find(", column ");
        const size_t text = error.find(": ");
        if (error.rfind("line ", 0) == 0 && column != std::string::npos && text != std::string::npos) {
            error = error.substr(0, column) + error.substr(text);
            std::fprintf(stderr, "error: on %s\n", error.c_str());
        } else {
            std::fprintf(stderr, "error: the bridge message is %s\n", error.c_str());
        }
        return false;
    }
    if (root.getType() != Value::Type::MAP) {
        log("NDKHelper: a bridge message must be a JSON object; dropped");
        return false;
    }
    const ValueMap& members = root.asValueMap();
    auto member = [&members](const char* key) {
        auto it = members.find(key);
        return it == members.end() ? Value() : it->second;
    };
    Value name = member(kNameKey);
    Value params = member(kParamsKey);
    handleMessage(name, params);
    return true;
}

int NDKHelper::handleMessage(const Value& name, const Value& params) {
    if (name.getType() != Value::Type::STRING) return 0;
    const std::string selector = name.asString();
    // Handlers only run later, from their actions, so nothing changes the table during this walk.
    int queued = 0;
    for (const NDKCallbackNode& entry : selectorTable()) {
        if (entry.name != selector || !entry.target) continue;
        SEL_CallFuncNV handler = entry.handler;
        CallFuncN* call = CallFuncN::create([handler, params](Node* target) { handler(target, params); });
        entry.target->runAction(Sequence::create(call, nullptr));
        ++queued;
    }
    return queued;
}
