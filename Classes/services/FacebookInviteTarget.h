#pragma once
#include "engine/base/Value.h"

// What the bridge hands to the lobby's Facebook invite popup (tag 10007 on the lobby layer): the
// popup derives from this, and the bridge finds it by its tags each time it has something for it.
class FacebookInviteTarget {
public:
    static constexpr int kLobbyTag = 10001;
    static constexpr int kPopupTag = 10007;

    virtual ~FacebookInviteTarget() = default;
    // The friends list has arrived (NDKManager::getFriendsList): rebuild the list shown.
    virtual void createFbInviteFriendsList() = 0;
    // The Java side sent the invitations.
    virtual void fbInviteSendSucessfully(const engine::Value& params) = 0;

    // The popup open on the lobby of the running scene, or nullptr.
    static FacebookInviteTarget* findOpen();
};
