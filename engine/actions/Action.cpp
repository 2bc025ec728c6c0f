/*
 * Ties an action to one node and unties it again: start refuses while it runs on another node, and
 * stop clears the target, which ends isRunning.
 */
#include "engine/actions/Action.h"

#include "engine/base/Log.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
    done_ = false;
}

bool Action::start(Node* target) {
    if (isRunning() && target_ != target) {
        engine::log(
            "action: already running on another node (an action runs on one node at a time; "
            "clone it to reuse it)");
        return false;
    }
    startWithTarget(target);
    return true;
}

void Action::stop() {
    target_ = nullptr;
}

}  // namespace engine
