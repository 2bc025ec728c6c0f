#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/nodes/LayerColor.h"
#include "engine/ui/Widget.h"
#include "menus/InviteSelection.h"
#include "services/FacebookInviteTarget.h"

namespace engine {
class Label;
class MenuItemImage;
class Ref;
class Sprite;
namespace ui {
class Button;
class ScrollView;
class TextField;
}  // namespace ui
}  // namespace engine

// The lobby's Facebook popup (tag 10007). Its invite screen lists the player's friends, two to a
// row with picture and first name, all selected at first, with a name search, select-all, a
// counter, a column of ten coin slots mirroring the selection and an invite button that sends up to
// 50 friends at a time; each confirmation from the Java side sends the next 50. When friends have
// accepted earlier invitations it shows the collect screen instead: their names, 500 coins each
// and a collect button. Invited friends are marked for the life of the popup only.
class InviteFriendsPopup : public engine::LayerColor, public FacebookInviteTarget {
public:
    static constexpr int kTag = 10007;
    static constexpr int kCloseTag = 205;
    static constexpr int kInviteTag = 1;
    static constexpr int kCollectTag = 207;
    // The select-all toggle: a tap on tag 2 selects everybody, on tag 3 nobody.
    static constexpr int kSelectAllTag = 2;
    static constexpr int kUnselectAllTag = 3;
    // Coin slots and their coins.
    static constexpr int kEmptySlotTag = 12;
    static constexpr int kFilledSlotTag = 13;
    static constexpr int kSlotCoinTag = 11;
    // Kinds of addCoinOnInviteTick.
    static constexpr int kFillOne = 14;
    static constexpr int kEmptyLast = 15;
    static constexpr int kFillFirst = 16;
    static constexpr int kEmptyAll = 17;
    // Modes of updateNumberOfSelectedFriendsTxt.
    static constexpr int kSelectEverybody = 2;
    static constexpr int kUnselectEverybody = 3;
    static constexpr const char* kNoFriendsText = "No friends to Invite!";
    static constexpr const char* kNoInternetTitle = "No Internet";
    static constexpr const char* kNoInternetText = "Check your Internet Connection";

    static InviteFriendsPopup* create();
    bool init() override;

    // The invite screen.
    void createComponent();
    void createEditBoxOfName(engine::Node* searchBar);
    void setupForInviteCoinsCollect();
    // (Re)builds the friend list on the board from the list the bridge holds.
    void createFbInviteFriendsList() override;
    void createFbInviteFriendsList(engine::Node* board);
    void updateOnFriendsInvitedUI(bool afterSearch);
    void touchEvent(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // 2 selects everybody, 3 nobody, anything else only counts; shows and returns the count.
    int updateNumberOfSelectedFriendsTxt(int mode);
    void addCoinOnInviteTick(int kind, int count = 0);
    void showCoinAddAnimation(engine::Node* slot, engine::Node* coin, float y);
    void editBoxTextChanged(engine::ui::TextField* field, const std::string& text);
    static std::string convertStringToLowerCase(const std::string& text);
    void fbInviteSendSucessfully(const engine::Value& params) override;

    // The collect screen.
    void collectCoinsAfterAcceptFacebookRequest();

    void menuCB(engine::Ref* sender);
    void removePopUp();

    const InviteSelection& getSelection() const { return selection_; }
    // The friend button of a friend of the selection (by its place there), or nullptr.
    engine::ui::Button* getFriendButton(size_t index) const;
    engine::ui::ScrollView* getFriendsView() const { return friendsView_; }
    engine::ui::TextField* getSearchField() const { return searchField_; }
    engine::Label* getCounterLabel() const { return counterLabel_; }
    engine::ui::Button* getSelectToggle() const { return selectToggle_; }
    engine::MenuItemImage* getInviteButton() const { return inviteButton_; }
    // The ten coin slots, bottom first.
    const std::vector<engine::Sprite*>& getCoinSlots() const { return coinSlots_; }

protected:
    InviteFriendsPopup() = default;
    ~InviteFriendsPopup() override;

private:
    void probeAndLogIn();
    void showFriendState(size_t index);
    void refreshCoinSlots(bool animateNew);
    void collect();
    void sendBatch();

    InviteSelection selection_;
    engine::Node* board_ = nullptr;
    engine::Node* loader_ = nullptr;
    engine::ui::ScrollView* friendsView_ = nullptr;
    engine::Label* noFriendsLabel_ = nullptr;
    engine::Label* counterLabel_ = nullptr;
    engine::ui::Button* selectToggle_ = nullptr;
    engine::MenuItemImage* inviteButton_ = nullptr;
    engine::ui::TextField* searchField_ = nullptr;
    std::vector<engine::ui::Button*> friendButtons_;
    std::vector<engine::Sprite*> coinSlots_;
    // Cleared when the popup goes, so a probe answering later finds no popup.
    std::shared_ptr<InviteFriendsPopup*> self_;
};
