#pragma once
#include "engine/nodes/LayerColor.h"

namespace engine {
class Ref;
namespace ui {
class PageView;
}
}  // namespace engine

// How to play: four pages of pictures, swiped horizontally, opening on the third, and the keys of
// the table in a line beneath them. The large pictures
// leave the texture cache again when it closes. Modal; the lobby gets its back key back on closing.
class InstructionPage : public engine::LayerColor {
public:
    static constexpr int kCloseButtonTag = 205;
    static constexpr int kPageCount = 4;
    static constexpr int kFirstPageShown = 2;
    static constexpr int kKeysTag = 206;
    // The keyboard of the desktop game, in one line under the pages.
    static constexpr const char* kKeysText =
        "KEYS AT THE TABLE:  H hit   S stand   D double   P split   R surrender   I insurance   N decline   "
        "SPACE deal / rebet   1-4 pick a chip   ESC back";

    static InstructionPage* create();
    bool init() override;

    // Empties the texture cache, so the pictures are loaded for this opening only.
    static void addPlists();
    void btnTapCallBack(engine::Ref* sender);
    void removePopUp();

    engine::ui::PageView* getPageView() const { return pages_; }

private:
    InstructionPage() = default;
    void createComponent();

    engine::ui::PageView* pages_ = nullptr;
};
