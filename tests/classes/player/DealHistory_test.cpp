// The hand history's records and its store: a record reads back as written, damaged slots go with
// a log line and leave the balance alone, the 101st deal replaces the first, and a deal left open by
// a killed process is kept as cut off.
#include "player/DealHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerStoreFixture.h"
#include "common/StoredKeys.h"
#include "engine/base/Log.h"
#include "player/DealRecord.h"

namespace {

// Builds the same finished deal for every number, so a record loaded later can be compared whole
// with sample(n). Seat 1 holds two hands that both begin with an 8, plus an insurance bet, so that
// the nested lists and the optional amounts are all filled.
DealRecord sample(uint64_t sequence) {
    DealRecord deal;
    deal.sequence = sequence;
    deal.table = 2;
    deal.end = DealRecord::End::Finished;
    deal.balanceAtStart = 9223372036854ull;  // past the range of an int and of a double's digits
    // The largest 64-bit value: a double would round it to 18446744073709551616, so it only
    // survives if amounts are written and read as integers.
    deal.balanceAfter = 18446744073709551615ull;
    deal.dealer = {{1, 0}, {10, 1}, {13, 3}};
    deal.holeCardShown = true;
    DealRecord::SeatRecord& seat = deal.seats[1];
    seat.stake = 100;
    seat.insurance = 1;
    seat.insuranceCost = 50;
    seat.insurancePayout = 150;
    seat.hands.push_back({{{8, 0}, {3, 2}}, "P", 6, 200, 400});
    seat.hands.push_back({{{8, 1}, {10, 3}, {2, 2}}, "HS", 7, 100, 0});
    return deal;
}

class DealHistoryTest : public PlayerStoreFixture {
protected:
    void SetUp() override {
        PlayerStoreFixture::SetUp();
        // The sink captures this fixture, so TearDown removes it before the fixture is destroyed.
        // It goes in after the base SetUp, so lines logged there are not collected.
        engine::logging::setSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        engine::logging::setSink(nullptr);
        PlayerStoreFixture::TearDown();
    }
    // Counts lines that contain the text, which lets a test require exactly one line and so catch
    // a message logged twice.
    size_t logged(const std::string& part) const {
        size_t count = 0;
        for (const std::string& line : log) count += line.find(part) != std::string::npos;
        return count;
    }
    std::vector<std::string> log;
};

TEST_F(DealHistoryTest, ARecordReadsBackAsWrittenAndRefusesWhatItDidNotWrite) {
    const DealRecord deal = sample(41);
    DealRecord back;
    std::string why;
    ASSERT_TRUE(DealRecord::decode(deal.encode(), back, &why)) << why;
    EXPECT_TRUE(back == deal);
    // The hand stakes 200 and 100 plus the insurance cost 50 make 350; the seat's own stake of 100
    // is not added again. The payouts 400 and 0 plus 150 from insurance make 550.
    EXPECT_EQ(back.totalStaked(), 350u);
    EXPECT_EQ(back.totalReturned(), 550u);

    const std::string good = deal.encode();
    std::string swapped = good;
    swapped.replace(swapped.find("8S"), 2, "8X");  // a card of no suit
    // Each entry that starts from the good text works on a copy of it, so every case carries only
    // its own damage.
    for (const std::string& bad :
         {std::string(""), std::string("{"), good.substr(0, good.size() / 2), std::string("[1,2]"),
          std::string("{\"v\":2}"), swapped,
          std::string(good).replace(good.find("\"b\":\""), 5, "\"b\":\"-"),  // a negative amount
          std::string(good).replace(good.find("\"t\":2"), 5, "\"t\":9"),     // no such table
          std::string(good).replace(good.find("\"HS\""), 4, "\"HX\"")}) {    // no such action
        // Starts from a filled record instead of an empty one, so that a decode which fails
        // halfway and leaves some fields behind is noticed.
        DealRecord out = sample(7);
        EXPECT_FALSE(DealRecord::decode(bad, out, &why)) << bad;
        EXPECT_TRUE(out == sample(7)) << "a refused text changed the record: " << bad;
    }
}

TEST_F(DealHistoryTest, TheHundredAndFirstDealReplacesTheFirst) {
    DealHistory history;
    // Numbers 0 to 100 are 101 deals for 100 slots, so deal 100 takes the slot of deal 0 and the
    // oldest one left is deal 1.
    for (uint64_t n = 0; n < 101; ++n) {
        ASSERT_EQ(history.nextSequence(), n);
        history.saveDone(sample(n));
    }
    std::vector<DealRecord> kept = history.load();
    ASSERT_EQ(kept.size(), 100u);
    EXPECT_EQ(kept.front().sequence, 1u);
    EXPECT_EQ(kept.back().sequence, 100u);
    for (size_t i = 1; i < kept.size(); ++i) EXPECT_EQ(kept[i].sequence, kept[i - 1].sequence + 1);
    // The store holds the slots and nothing more.
    for (int slot = 0; slot < HistoryKeys::kSlotCount; ++slot)
        EXPECT_TRUE(store()->hasKey(DealHistory::slotKey(uint64_t(slot)).c_str()));
    // Deal 100 must reuse a slot; a key with its own number would let the store grow with every
    // deal.
    EXPECT_FALSE(store()->hasKey("deal_history_100"));
    EXPECT_FALSE(store()->hasKey(HistoryKeys::kOpenDeal.name));

    restart();
    kept = DealHistory().load();
    ASSERT_EQ(kept.size(), 100u);
    EXPECT_EQ(kept.front().sequence, 1u);
    EXPECT_TRUE(kept.back() == sample(100));
}

// The next sequence is read from the slots once and then kept in memory: it must still move past
// every deal written, and a new start must find it again from a ring that went round more than once.
TEST_F(DealHistoryTest, TheSequenceGoesOnAcrossARestartWithTheRingFull) {
    {
        // The inner block ends this object before the restart, so the later ones can only learn
        // the sequence from the store.
        DealHistory history;
        // 250 deals go round the ring two and a half times. Slots 0 to 49 end with deals 200 to
        // 249 and slots 50 to 99 with 150 to 199, so the newest deal is in the middle and the last
        // slot does not show the next number.
        for (uint64_t n = 0; n < 250; ++n) {
            ASSERT_EQ(history.nextSequence(), n);
            DealRecord open = sample(n);
            open.end = DealRecord::End::Open;
            history.saveOpen(open);
            ASSERT_EQ(history.nextSequence(), n + 1) << "the deal in play takes its number";
            history.saveDone(sample(n));
        }
        DealRecord open = sample(250);
        open.end = DealRecord::End::Open;
        // Deal 250 is saved only as the deal in play. The slots end at 249, so the 251 expected
        // below has to take the open deal into account.
        history.saveOpen(open);
    }
    restart();

    DealHistory again;
    EXPECT_EQ(again.nextSequence(), 251u) << "the deal left open counts";
    EXPECT_TRUE(again.recoverCut());
    // Recovery moves deal 250 into the ring under the number it already had, so the next number
    // stays the same.
    EXPECT_EQ(again.nextSequence(), 251u);
    again.saveDone(sample(251));
    EXPECT_EQ(again.nextSequence(), 252u);
    restart();

    DealHistory third;
    EXPECT_EQ(third.nextSequence(), 252u);
    const std::vector<DealRecord> kept = third.load();
    ASSERT_EQ(kept.size(), 100u);
    // The ring now holds the last hundred numbers, 152 to 251, which puts the recovered deal 250
    // at index 98.
    EXPECT_EQ(kept.front().sequence, 152u);
    EXPECT_EQ(kept[98].sequence, 250u);
    EXPECT_EQ(kept[98].end, DealRecord::End::Cut);
    EXPECT_EQ(kept.back().sequence, 251u);
}

TEST_F(DealHistoryTest, DamagedSlotsAreDroppedWithALogLineAndTheBalanceStays) {
    store()->setStringForKey("total_chips", "5000");
    DealHistory history;
    for (uint64_t n = 0; n < 4; ++n) history.saveDone(sample(n));
    store()->setStringForKey(DealHistory::slotKey(1).c_str(), "{\"v\":1,\"n\":\"1\"");  // cut short
    store()->setIntegerForKey(DealHistory::slotKey(2).c_str(), 12);                     // not text
    // The text is a valid record, but deal 7 belongs in slot 7. It is refused for its number, with
    // a message different from the one for damage.
    store()->setStringForKey(DealHistory::slotKey(3).c_str(), sample(7).encode());      // wrong slot
    store()->setStringForKey(HistoryKeys::kOpenDeal.name, "garbage");

    const std::vector<DealRecord> kept = history.load();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].sequence, 0u);
    EXPECT_EQ(logged("DealHistory: deal_history_1 is damaged"), 1u);
    EXPECT_EQ(logged("DealHistory: deal_history_2 is damaged"), 1u);
    EXPECT_EQ(logged("DealHistory: deal_history_3 holds deal 7 of another slot"), 1u);
    EXPECT_FALSE(store()->hasKey(DealHistory::slotKey(1).c_str()));
    // An unreadable open deal is not turned into a cut one: recovery reports false, logs one line
    // and removes the key.
    EXPECT_FALSE(history.recoverCut());
    EXPECT_EQ(logged("DealHistory: the deal in play is damaged"), 1u);
    EXPECT_FALSE(store()->hasKey(HistoryKeys::kOpenDeal.name));
    EXPECT_EQ(store()->getStringForKey("total_chips"), "5000");
    // Only deal 0 is left, so numbering goes on from 1 although deals up to 3 had been saved.
    EXPECT_EQ(history.nextSequence(), 1u);
}

TEST_F(DealHistoryTest, ADealLeftOpenIsKeptAsCutOffOnTheNextStart) {
    DealHistory history;
    history.saveDone(sample(0));
    DealRecord open = sample(1);
    open.end = DealRecord::End::Open;
    history.saveOpen(open);
    EXPECT_EQ(history.nextSequence(), 2u);
    restart();

    DealHistory again;
    EXPECT_TRUE(again.recoverCut());
    // The first call took the open deal out of its key, so a second call finds nothing and cannot
    // add the deal twice.
    EXPECT_FALSE(again.recoverCut());
    const std::vector<DealRecord> kept = again.load();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1].end, DealRecord::End::Cut);
    // Being cut off changes how the deal ended, while the stakes and hands saved during play stay
    // as they were.
    EXPECT_TRUE(kept[1].seats == open.seats);
    EXPECT_EQ(again.nextSequence(), 2u);
}

}  // namespace
