#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Value.h"

// What the invite screen knows about the player's Facebook friends, without a scene: who is
// selected, who the search shows, who was invited, the batch last sent and the coin column. The
// screen draws from it; tests drive it directly.
class InviteSelection {
public:
    static constexpr size_t kBatchSize = 50;
    static constexpr int kCoinSlots = 10;
    static constexpr size_t kMaxSearchLength = 15;
    // Node tags of a friend button.
    static constexpr int kShown = 7;
    static constexpr int kHiddenBySearch = 8;
    static constexpr int kInvited = 6;
    // Action tags of a friend button (kInvited too).
    static constexpr int kNotSelected = 5;
    static constexpr int kSelected = 4;

    struct Friend {
        int listIndex = 0;  // place in the friends list the Java side sent
        std::string id, firstName, pictureUrl;
        int nodeTag = kShown;
        int actionTag = kNotSelected;
    };

    // One friend per entry of the list that is a map with a text "id"; "first_name" and
    // "picture" -> "data" -> "url" may be missing (no name, the placeholder picture).
    void load(const engine::ValueVector& friendsList);
    const std::vector<Friend>& getFriends() const { return friends_; }
    size_t size() const { return friends_.size(); }

    // Every friend not invited becomes selected (unselected); returns the number selected. The
    // coin column fills up to min(selected, 10) (empties).
    int selectAll();
    int unselectAll();
    // Selects an unselected friend or unselects a selected one (an invited friend stays so).
    // Returns the friend's action tag afterwards. Selecting fills a coin slot while at most ten are
    // selected; unselecting empties one when fewer than ten are left.
    int toggle(size_t index);
    int selectedCount() const;
    // Friends neither hidden by the search nor invited, in list order.
    std::vector<size_t> shownFriends() const;
    // No friend is left to invite.
    bool everybodyInvited() const;

    // Shows the friends not yet invited whose first names hold the text, case folded; an empty
    // text shows them all. The selection stays as it is.
    void search(const std::string& text);
    // Case folding of the search (every character through the C library's upper-case mapping).
    static std::string fold(const std::string& text);

    // The next batch: up to 50 selected friends in list order, as decimal list index -> id. It
    // becomes the batch last sent; an empty map sends nothing.
    engine::ValueMap nextBatch();
    const engine::ValueMap& getLastBatch() const { return lastBatch_; }
    // The Java side sent the last batch: its friends are invited (hidden, no longer selectable),
    // the batch is forgotten and the coin column emptied. Returns how many were marked.
    int markLastBatchInvited();

    int getFilledSlots() const { return filledSlots_; }
    // Fills the column up to min(count, 10) slots, or empties it.
    void fillSlots(int count);
    void emptySlots() { filledSlots_ = 0; }

private:
    std::vector<Friend> friends_;
    engine::ValueMap lastBatch_;
    int filledSlots_ = 0;
};
