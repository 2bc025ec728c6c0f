#pragma once
#include <string>
#include <vector>

#include "engine/nodes/LayerColor.h"
#include "player/DealRecord.h"

namespace engine {
class Ref;
namespace ui {
class ScrollView;
}
}  // namespace engine

// The hand history, opened from the table's side menu: the kept deals, newest first, one row each
// in a scrolling list (drag or mouse wheel). A row says the deal's number and table, how it ended
// (an unfinished deal with its refund), each seat's cards, actions, insurance, result and coins,
// the dealer's cards and the balance after. Modal; the table gets its back key back on closing.
class HandHistoryPopup : public engine::LayerColor {
public:
    static constexpr int kTag = 10023;
    static constexpr int kCloseTag = 205;
    static constexpr const char* kTitle = "HAND HISTORY";
    static constexpr const char* kEmptyNote = "No deals yet.\nYour last 100 deals will show here.";

    // The deals to list, oldest first (as DealHistory::load gives them).
    static HandHistoryPopup* create(const std::vector<DealRecord>& deals);

    // The text of one row.
    static std::string rowText(const DealRecord& deal);
    // "Win", "Bust", ... for a CardStatus; "no result" for a hand without one.
    static const char* resultName(int status);

    engine::ui::ScrollView* getList() const { return list_; }
    size_t getRowCount() const { return rows_; }
    void close();

private:
    HandHistoryPopup() = default;
    bool initWithDeals(const std::vector<DealRecord>& deals);

    engine::ui::ScrollView* list_ = nullptr;
    size_t rows_ = 0;
};
