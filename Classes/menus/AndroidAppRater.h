#pragma once
#include "engine/nodes/Layer.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine

// Asks the player for one to five stars. Five stars go to the store's rating page through the bridge;
// fewer offer a mail to the maker. Closing without rating is counted ("android_close_rating"), a rating
// sets the count to 5 so the lobby never asks again. It ignores the back key; the lobby gets its back
// key back when it closes.
class AndroidAppRater : public engine::Layer {
public:
    static constexpr int kTag = 2325;
    static constexpr int kStarCount = 5;
    static constexpr int kSubmitTag = 206;
    static constexpr int kCloseTag = 207;
    static constexpr int kNoThanksTag = 571;
    static constexpr int kSendMailTag = 16;
    static constexpr int kDoneTag = 17;
    static constexpr int kRatedCloseCount = 5;
    static constexpr const char* kRateFirstText = "Please rate first";

    static AndroidAppRater* create();
    bool init() override;

    void menuCB(engine::Ref* sender);
    void setupMailFeedBackPop();
    void mailFeedbackmenuCB(engine::Ref* sender);
    void removePopUp();

    // The filled star over star i, shown for a rating of i or more.
    engine::Node* getFilledStar(int index) const;

private:
    AndroidAppRater() = default;
    void createComponent();
    void showStars(int rating);

    engine::Node* overlay_ = nullptr;
    engine::Node* filledStars_[kStarCount] = {};
};
