#pragma once
#include <functional>

// The hint on the hand under the arrow. Choices: 0 none, 1 stand, 2 hit, 3 double. A random
// choice is kept until cleared, so repeated hint taps on one decision show the same button.
class HintAdvisor {
public:
    enum Choice { kNone = 0, kStand = 1, kHit = 2, kDouble = 3 };
    // Uniform integer in [min, max], both included.
    using Random = std::function<int(int, int)>;

    explicit HintAdvisor(Random random) : random_(std::move(random)) {}

    // The suggestion for a hand of that total; doubleShown says whether double is offered.
    int suggest(int total, bool doubleShown);
    // Any action other than the hint clears the kept choice.
    void clear() { choice_ = kNone; }
    int getChoice() const { return choice_; }
    // The button tag of a choice (11 stand, 12 hit, 14 double); 0 for none.
    static int buttonOf(int choice);

private:
    Random random_;
    int choice_ = kNone;
};
