#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Value.h"

// The invitations friends accepted and the player has not been paid for yet, as the Java side's
// list of app requests says ("UserFacebookFriendsList"). Each delivery is the whole list, so it
// replaces what an earlier one left; a request counts when this device sent it and it was not paid
// for before, and an id counts once however often it is listed.
class AcceptedInvites {
public:
    static constexpr uint64_t kCoinsPerRequest = 500;
    struct Request {
        std::string id, name;
    };

    // Rebuilds the requests from a delivery's "data" (maps with texts "id" and "name"; other
    // entries are skipped). sentIds is the stored "previous_RequestIds", rewardedIds the ids paid
    // for already; both comma-separated, a trailing comma allowed. Returns the accepted ids, each
    // followed by "," (empty when none).
    std::string rebuild(const engine::ValueVector& data, const std::string& sentIds,
                        const std::string& rewardedIds);

    const std::vector<Request>& getRequests() const { return requests_; }
    std::vector<std::string> getNames() const;
    bool empty() const { return requests_.empty(); }
    // Coins for the requests whose ids are not among rewardedIds (500 each).
    uint64_t rewardCoins(const std::string& rewardedIds) const;
    void clear() { requests_.clear(); }

    // Whole comma-separated entries: "12" is in "112,12," but not in "112,".
    static bool idListContains(const std::string& idList, const std::string& id);

private:
    std::vector<Request> requests_;
};
