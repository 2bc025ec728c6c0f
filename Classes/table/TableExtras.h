#pragma once
#include <memory>

#include "table/Coach.h"
#include "table/DealObserver.h"
#include "table/HandHistoryRecorder.h"
#include "table/StrategyEvaluator.h"

class GameScene;
namespace engine {
class Label;
class LayerColor;
}  // namespace engine

// What the table offers beside the game itself: the hand history (a recorder of the deals and its
// list), keyboard play and the coach. They see the table only as a player does: the deal
// observer calls, view(), and taps on the buttons shown, whose handler is act().
class TableExtras : public DealObserver {
public:
    static constexpr float kNoteSeconds = 4.0f;
    static constexpr int kCoachNoteTag = 10024;
    // The longest a dealt card or a plain action waits before the deal in play is written with it.
    static constexpr float kHistoryWriteSeconds = 1.0f;

    explicit TableExtras(GameScene& table);
    ~TableExtras() override;

    DealObserver* observer() { return this; }
    HandHistoryRecorder& recorder() { return recorder_; }

    // Opens the hand history over the table.
    void openHistory();
    // A key released while no popup covers the table.
    void keyReleased(int keyCode);
    // The coach's note now on the table, or nullptr.
    engine::LayerColor* coachNote() const;

    void dealBegan(const std::array<uint64_t, kSeatCount>& stakes, uint64_t balance) override;
    void cardDealt(int seat, int hand, const Card& card, bool faceUp) override;
    void holeCardTurned(const Card& card) override;
    void actionTaken(int seat, int hand, int action, uint64_t cost) override;
    void insuranceAnswered(int seat, Offer offer, bool taken, uint64_t cost) override;
    void handSettled(const Settlement& settlement) override;
    void dealEnded(uint64_t balance) override;
    void dealInterrupted(Interruption why, uint64_t refund) override;

private:
    void showNote(const std::string& text);

    GameScene& table_;
    HandHistoryRecorder recorder_;
    StrategyEvaluator evaluator_;
    Coach coach_;
};
