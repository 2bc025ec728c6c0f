#pragma once

namespace engine {
class Node;
}

// The banner that slides in from the top when a daily task moves: the task's text, its progress
// against the target and a bar. One at a time (tag 115) on the notification node, which sits above
// every scene: 0.5 s in, 2 s shown, 0.5 s out; then, except for the pack task (11), a milestone
// reached is offered.
class TaskBanner {
public:
    static constexpr int kTag = 115;
    static constexpr float kSlideTime = 0.5f;
    static constexpr float kShowTime = 2.0f;

    // Does nothing while a banner is showing. Returns the banner, or nullptr when none was shown.
    static engine::Node* show(int task, int progress);
    // Where banners go: the notification node, or the running scene while there is none.
    static engine::Node* holder();
};
