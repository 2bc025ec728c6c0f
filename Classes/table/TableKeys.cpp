/*
 * Translates key codes into button tags and chip numbers without pressing anything; the caller
 * acts on the result.
 */
#include "table/TableKeys.h"

#include "engine/events/Event.h"
#include "table/TableButtons.h"
#include "table/TableView.h"

using Key = engine::EventKeyboard::KeyCode;

namespace table_keys {

int buttonFor(int keyCode, const TableView& view) {
    auto shown = [&view](int tag) { return view.offers(tag) ? tag : 0; };
    switch (Key(keyCode)) {
        case Key::KEY_H:
            return shown(kHitButton);
        case Key::KEY_S:
            return shown(kStandButton);
        case Key::KEY_D:
            return shown(kDoubleButton);
        case Key::KEY_P:
            return shown(kSplitButton);
        case Key::KEY_R:
            return shown(kSurrenderButton);
        case Key::KEY_I:
            // One key serves both offers; insurance wins if both are shown.
            return view.offers(kInsuranceButton) ? kInsuranceButton : shown(kEvenMoneyButton);
        case Key::KEY_N:
            return shown(kDeclineButton);
        case Key::KEY_SPACE:
            return view.offers(kDealButton) ? kDealButton : shown(kRebetButton);
        default:
            return 0;
    }
}

int chipFor(int keyCode) {
    // Relies on the digit key codes being consecutive: KEY_3 gives 3, while KEY_0, KEY_7 and keys
    // below KEY_0 fall outside 1 to 6.
    const int digit = keyCode - int(Key::KEY_0);
    return digit >= 1 && digit <= 6 ? digit : 0;
}

}  // namespace table_keys
