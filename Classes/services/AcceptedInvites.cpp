/*
 * Picks the app requests that friends accepted and that still earn coins, out of a delivered list,
 * the ids this device sent and the ids already paid. rebuild() replaces the kept requests and
 * returns their ids as comma-separated text; getNames() and rewardCoins() then read what it kept.
 * All id tests go through idListContains(), which compares whole entries.
 */
#include "services/AcceptedInvites.h"

using engine::Value;
using engine::ValueMap;

namespace {
// The text under key; false when the entry has none.
bool textOf(const ValueMap& entry, const char* key, std::string& text) {
    auto found = entry.find(key);
    if (found == entry.end() || found->second.getType() != Value::Type::STRING) return false;
    text = found->second.asString();
    return true;
}
}  // namespace

std::string AcceptedInvites::rebuild(const engine::ValueVector& data, const std::string& sentIds,
                                     const std::string& rewardedIds) {
    requests_.clear();
    std::string accepted;
    for (const Value& entry : data) {
        if (entry.getType() != Value::Type::MAP) continue;
        std::string id, name;
        if (!textOf(entry.asValueMap(), "id", id)) continue;
        if (!idListContains(sentIds, id) || idListContains(rewardedIds, id)) continue;
        // The text built so far doubles as the record of ids already seen, so a repeated id is
        // kept once.
        if (idListContains(accepted, id)) continue;
        // A missing name is no reason to skip: the request stays, with an empty name.
        textOf(entry.asValueMap(), "name", name);
        accepted += id + ",";
        requests_.push_back({id, name});
    }
    return accepted;
}

std::vector<std::string> AcceptedInvites::getNames() const {
    std::vector<std::string> names;
    names.reserve(requests_.size());
    for (const Request& request : requests_) names.push_back(request.name);
    return names;
}

uint64_t AcceptedInvites::rewardCoins(const std::string& rewardedIds) const {
    uint64_t coins = 0;
    // Checked again against the caller's list: ids 7, 8 and 9 with "8," paid give 1000.
    for (const Request& request : requests_)
        if (!idListContains(rewardedIds, request.id)) coins += kCoinsPerRequest;
    return coins;
}

bool AcceptedInvites::idListContains(const std::string& idList, const std::string& id) {
    if (id.empty()) return false;
    size_t start = 0;
    while (start <= idList.size()) {
        size_t end = idList.find(',', start);
        if (end == std::string::npos) end = idList.size();
        if (idList.compare(start, end - start, id) == 0 && end - start == id.size()) return true;
        start = end + 1;
    }
    return false;
}
