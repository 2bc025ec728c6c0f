/*
 * Turns the raw friend list into records and tracks for each one whether it is shown, selected or
 * already invited, along with how many coin slots are filled. Visibility and selection are
 * separate tags, so a search changes what is shown but not who gets invited. Sending takes two
 * steps: nextBatch gathers selected friends and remembers them, then markLastBatchInvited retires
 * exactly those, so the following nextBatch moves on to the rest.
 */
#include "menus/InviteSelection.h"

#include <algorithm>
#include <cctype>

using engine::Value;
using engine::ValueMap;

namespace {
const Value* member(const ValueMap& map, const char* key) {
    auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}
// A missing value or one of another type gives an empty string, so callers need no checks of their
// own.
std::string textOf(const Value* value) {
    return value && value->getType() == Value::Type::STRING ? value->asString() : std::string();
}
// "picture" -> "data" -> "url", or empty.
std::string pictureOf(const ValueMap& entry) {
    const Value* picture = member(entry, "picture");
    if (!picture || picture->getType() != Value::Type::MAP) return std::string();
    const Value* data = member(picture->asValueMap(), "data");
    if (!data || data->getType() != Value::Type::MAP) return std::string();
    return textOf(member(data->asValueMap(), "url"));
}
}  // namespace

void InviteSelection::load(const engine::ValueVector& friendsList) {
    friends_.clear();
    lastBatch_.clear();
    filledSlots_ = 0;
    for (size_t index = 0; index < friendsList.size(); ++index) {
        const Value& entry = friendsList[index];
        if (entry.getType() != Value::Type::MAP) continue;
        const ValueMap& map = entry.asValueMap();
        const Value* id = member(map, "id");
        if (!id || id->getType() != Value::Type::STRING || id->asString().empty()) continue;
        Friend person;
        // The place in the source list, which can differ from the place in friends_: if entry 1 of
        // three has no id, the records sit at 0 and 1 but keep indexes 0 and 2.
        person.listIndex = int(index);
        person.id = id->asString();
        person.firstName = textOf(member(map, "first_name"));
        person.pictureUrl = pictureOf(map);
        friends_.push_back(std::move(person));
    }
}

int InviteSelection::selectAll() {
    for (Friend& person : friends_)
        if (person.actionTag != kInvited) person.actionTag = kSelected;
    const int selected = selectedCount();
    fillSlots(selected);
    return selected;
}

int InviteSelection::unselectAll() {
    for (Friend& person : friends_)
        if (person.actionTag == kSelected) person.actionTag = kNotSelected;
    emptySlots();
    return 0;
}

int InviteSelection::toggle(size_t index) {
    if (index >= friends_.size()) return kNotSelected;
    Friend& person = friends_[index];
    if (person.actionTag == kNotSelected) {
        person.actionTag = kSelected;
        // Slots follow the count only up to their limit. With ten slots, an eleventh selection
        // fills nothing, and going from 12 to 11 empties nothing, but going from 10 to 9 empties
        // one.
        if (selectedCount() <= kCoinSlots) filledSlots_ = std::min(filledSlots_ + 1, kCoinSlots);
    } else if (person.actionTag == kSelected) {
        person.actionTag = kNotSelected;
        if (selectedCount() < kCoinSlots) filledSlots_ = std::max(filledSlots_ - 1, 0);
    }
    return person.actionTag;
}

int InviteSelection::selectedCount() const {
    return int(std::count_if(friends_.begin(), friends_.end(),
                             [](const Friend& person) { return person.actionTag == kSelected; }));
}

std::vector<size_t> InviteSelection::shownFriends() const {
    std::vector<size_t> shown;
    for (size_t index = 0; index < friends_.size(); ++index)
        if (friends_[index].nodeTag == kShown) shown.push_back(index);
    return shown;
}

// Also true when the list is empty.
bool InviteSelection::everybodyInvited() const {
    return std::all_of(friends_.begin(), friends_.end(),
                       [](const Friend& person) { return person.nodeTag == kInvited; });
}

std::string InviteSelection::fold(const std::string& text) {
    std::string folded(text);
    // The cast matters because toupper is undefined for negative char values, which bytes of
    // accented letters can be.
    for (char& c : folded) c = char(std::toupper(static_cast<unsigned char>(c)));
    return folded;
}

void InviteSelection::search(const std::string& text) {
    const std::string wanted = fold(text);
    for (Friend& person : friends_) {
        if (person.nodeTag == kInvited) continue;
        // Matches anywhere in the first name, ignoring case; an empty search text shows everybody
        // not yet invited.
        person.nodeTag = fold(person.firstName).find(wanted) != std::string::npos ? kShown : kHiddenBySearch;
    }
}

ValueMap InviteSelection::nextBatch() {
    lastBatch_.clear();
    for (const Friend& person : friends_) {
        if (lastBatch_.size() >= kBatchSize) break;
        // Tags stay unchanged here, so calling again before the batch is confirmed returns the
        // same friends.
        if (person.actionTag == kSelected) lastBatch_[std::to_string(person.listIndex)] = Value(person.id);
    }
    return lastBatch_;
}

int InviteSelection::markLastBatchInvited() {
    int marked = 0;
    for (Friend& person : friends_) {
        auto sent = lastBatch_.find(std::to_string(person.listIndex));
        // Both index and id must match the batch. Since the batch is cleared afterwards, a
        // repeated confirmation marks nobody and returns 0.
        if (sent == lastBatch_.end() || sent->second.getType() != Value::Type::STRING ||
            sent->second.asString() != person.id)
            continue;
        person.nodeTag = kInvited;
        person.actionTag = kInvited;
        ++marked;
    }
    lastBatch_.clear();
    emptySlots();
    return marked;
}

void InviteSelection::fillSlots(int count) {
    // Only ever raises the number: with 4 filled, a count of 2 leaves 4, while 12 gives ten.
    filledSlots_ = std::max(filledSlots_, std::min(count, kCoinSlots));
}
