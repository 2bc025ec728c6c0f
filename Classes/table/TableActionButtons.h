#pragma once
#include <array>
#include <functional>
#include <vector>

#include "table/TableButtons.h"

namespace engine {
class Layer;
class Menu;
class Ref;
class Sprite;
}  // namespace engine
class CardoriaKey;

// The fifteen action buttons of the table on their menu, with their shown flags (TableButtons)
// mirrored onto the keys, and the hint's glow over one of them. A shown button is visible and
// enabled; a hidden one neither.
class TableActionButtons {
public:
    using Tapped = std::function<void(engine::Ref* sender)>;

    // Adds the buttons' menu (z 20) and the hint glow (z 19) to the table; every key calls tapped.
    void build(engine::Layer* table, const Tapped& tapped);
    // The key of that tag; nullptr for another tag or a key whose picture is missing.
    CardoriaKey* key(int tag) const;
    bool isShown(int tag) const { return shown_.isShown(tag); }
    std::vector<int> shownTags() const { return shown_.shownTags(); }
    void setShown(int tag, bool shown);
    void hideAll();
    // Shows and hides what the set (ButtonTypeSet) does in that mode.
    void apply(int set, bool hideMode);
    // Taps still waiting for their 0.3 s on any key are dropped: their handlers never run.
    void spendWaitingTaps();
    // The glow pulses over the key of that tag (nothing for a tag without a key).
    void showHint(int tag);
    void hideHint();
    engine::Sprite* hintGlow() const { return hintGlow_; }

private:
    engine::Menu* menu_ = nullptr;        // child of the table
    engine::Sprite* hintGlow_ = nullptr;  // child of the table
    std::array<CardoriaKey*, TableButtons::kLastTag - TableButtons::kFirstTag + 1> keys_{};  // of the menu
    TableButtons shown_;
};
