/*
 * Exercises the player's coin balance and what is derived from it: the table proposed, the chip
 * values and pictures, and the digit grouping of amounts. A test puts a balance into the store,
 * lets the DataModel singleton come up on it, then checks both the model's answers and the text
 * stored under total_chips. The singleton outlives a single call, so restart() has to come before
 * a new stored balance is tried. The store file survives restart(), which lets a test prove that a
 * value was really saved.
 */
#include "player/DataModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PlayerStoreFixture.h"
#include "engine/base/Log.h"

namespace {

class DataModelTest : public PlayerStoreFixture {
protected:
    // The model of a returning player with this stored balance.
    DataModel* modelWithBalance(uint64_t coins) {
        // Written before the model is asked for, so that a model created by the next line finds
        // it. A test that already has a live model calls restart() first.
        store()->setStringForKey("total_chips", std::to_string(coins));
        return DataModel::sharedDataModel();
    }
};

}  // namespace

TEST_F(DataModelTest, NewPlayerStartsWith5000StoredAtOnce) {
    DataModel* model = DataModel::sharedDataModel();
    EXPECT_EQ(model->getUserTotalAmount(), 5000u);
    EXPECT_EQ(store()->getStringForKey("total_chips"), "5000");
    // 5000 is the lowest balance that proposes table 3; 4999 would still give table 2.
    EXPECT_EQ(model->getSelectedTable(), 3);

    restart();
    EXPECT_EQ(modelWithBalance(900)->getUserTotalAmount(), 900u);
    EXPECT_EQ(DataModel::sharedDataModel()->getSelectedTable(), 1);
}

TEST_F(DataModelTest, EveryBalanceChangeIsStored) {
    DataModel* model = modelWithBalance(1000);
    EXPECT_TRUE(model->updateUserTotalAmount(250, DataModel::kAddAmount, BalanceReason::Purchase));
    EXPECT_EQ(store()->getStringForKey("total_chips"), "1250");
    // A debit of the whole balance is allowed: 1000 + 250 - 1250 leaves exactly 0.
    EXPECT_TRUE(model->updateUserTotalAmount(1250, DataModel::kSubtractAmount, BalanceReason::Stake));
    EXPECT_EQ(model->getUserTotalAmount(), 0u);
    EXPECT_EQ(store()->getStringForKey("total_chips"), "0");
    // An operation code other than add or subtract is refused and changes nothing.
    EXPECT_FALSE(model->updateUserTotalAmount(500, 5, BalanceReason::Purchase));
    EXPECT_EQ(model->getUserTotalAmount(), 0u);
    // The record is the peak after the purchase; the later debit to 0 does not lower it.
    EXPECT_EQ(store()->getStringForKey("maximum_coins_reached"), "1250");

    // A stored "0" must be told apart from a missing key, or the player would be given the
    // starting 5000 again.
    restart();
    EXPECT_EQ(DataModel::sharedDataModel()->getUserTotalAmount(), 0u) << "a broke player is not a new one";
}

TEST_F(DataModelTest, BalanceNeverWrapsAround) {
    DataModel* model = modelWithBalance(100);
    std::vector<std::string> lines;
    // The sink refers to a local vector, so it is taken out again before the vector goes out of
    // scope.
    engine::logging::setSink([&lines](const std::string& line) { lines.push_back(line); });
    // In unsigned arithmetic 100 - 101 would give 18446744073709551615, so the debit has to be
    // refused before subtracting.
    EXPECT_FALSE(model->updateUserTotalAmount(101, DataModel::kSubtractAmount, BalanceReason::Stake));
    engine::logging::setSink(nullptr);
    EXPECT_EQ(model->getUserTotalAmount(), 100u);
    EXPECT_EQ(store()->getStringForKey("total_chips"), "100");
    // The refusal says so in the log, with what was asked and what there was.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("debit of 101 refused, balance 100") != std::string::npos;
                            }),
              1);

    // Here false does not mean unchanged: the credit is cut to kMaxBalance and kept. A plain
    // unsigned sum of 100 and UINT64_MAX would wrap to 99.
    EXPECT_FALSE(model->updateUserTotalAmount(UINT64_MAX, DataModel::kAddAmount, BalanceReason::Purchase));
    EXPECT_EQ(model->getUserTotalAmount(), DataModel::kMaxBalance);
    restart();
    EXPECT_EQ(DataModel::sharedDataModel()->getUserTotalAmount(), DataModel::kMaxBalance)
        << "the largest balance reloads instead of reading as a new player";
}

TEST_F(DataModelTest, ProposesATableByBalance) {
    // The pairs sit on both sides of each edge: 1000 is the last balance for table 1, 1001 the
    // first for table 2, 5000 the first for table 3.
    const std::pair<uint64_t, int> cases[] = {{0, 1},    {1000, 1}, {1001, 2},
                                              {4999, 2}, {5000, 3}, {UINT64_MAX - 1, 3}};
    for (const auto& [coins, table] : cases) {
        restart();
        EXPECT_EQ(modelWithBalance(coins)->tableSelectAccToAmount(), table) << coins;
        EXPECT_EQ(DataModel::sharedDataModel()->getSelectedTable(), table);
    }
}

TEST_F(DataModelTest, ChipSetsFollowTheTableAndTheNoLimitBalance) {
    struct Case {
        int table;
        uint64_t coins;
        int chips[4];
    };
    // Table 3 changes its set at 1000000, 2500000 and 10000000 coins, each tried one coin below
    // and exactly at the edge. Table 1 keeps its small chips even at 50000000.
    const Case cases[] = {
        {1, 50000000, {10, 20, 50, 100}},           {2, 0, {50, 100, 500, 1000}},
        {3, 999999, {100, 500, 5000, 10000}},       {3, 1000000, {500, 5000, 10000, 50000}},
        {3, 2499999, {500, 5000, 10000, 50000}},    {3, 2500000, {5000, 10000, 50000, 100000}},
        {3, 9999999, {5000, 10000, 50000, 100000}}, {3, 10000000, {10000, 50000, 100000, 500000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.table) + " / " + std::to_string(c.coins));
        restart();
        DataModel* model = modelWithBalance(c.coins);
        // Replaces the table proposed from the balance: 50000000 coins would propose table 3, but
        // the first case wants table 1.
        model->setSelectedTable(c.table);
        for (int index = 1; index <= 4; ++index) {
            // Chip indexes run from 1 to 4, while the array starts at 0.
            int value = c.chips[index - 1];
            EXPECT_EQ(model->getChipTag(index), value);
            EXPECT_EQ(model->getImageOfChip(index), "chips" + std::to_string(value) + "_s.png");
            EXPECT_EQ(model->getTapImageOfChip(index), "chips" + std::to_string(value) + "_s_tap.png");
        }
    }
}

TEST_F(DataModelTest, ChipSetCrossesABandAsTheBalanceChanges) {
    DataModel* model = modelWithBalance(999999);
    model->setSelectedTable(3);
    EXPECT_EQ(model->getChipTag(1), 100);
    // 999999 + 1 reaches the 1000000 edge. Nothing is reselected or restarted in between, so the
    // set has to follow the live balance.
    model->updateUserTotalAmount(1, DataModel::kAddAmount, BalanceReason::Purchase);
    EXPECT_EQ(model->getChipTag(1), 500);
}

TEST_F(DataModelTest, UnknownChipOrTableFallsBack) {
    DataModel* model = modelWithBalance(3000);
    for (int table : {1, 2, 3}) {
        model->setSelectedTable(table);
        // One below, one above and a negative index. The chip value falls back to 1, and the tap
        // picture is the plain one, without the _tap ending.
        for (int index : {0, 5, -1}) {
            EXPECT_EQ(model->getChipTag(index), 1);
            EXPECT_EQ(model->getImageOfChip(index), "chips1_s.png");
            EXPECT_EQ(model->getTapImageOfChip(index), "chips1_s.png");
        }
    }
    // With an unknown table even the valid index 2 has no chip, and the value is 0 instead of the
    // 1 given for a bad index.
    for (int table : {0, 4}) {
        model->setSelectedTable(table);
        EXPECT_EQ(model->getChipTag(2), 0);
        EXPECT_EQ(model->getImageOfChip(2), "chips1_s.png");
        EXPECT_EQ(model->getTapImageOfChip(2), "chips1_s.png");
    }
}

TEST(DataModelNumString, GroupsDigitsInThrees) {
    // The cases cover leading groups of one, two and three digits, zeros that must stay inside a
    // group, and the largest amount, whose 20 digits take six commas.
    const std::pair<uint64_t, const char*> cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {10000, "10,000"},
        {100000, "100,000"},
        {1234567, "1,234,567"},
        {1000000, "1,000,000"},
        {UINT64_MAX, "18,446,744,073,709,551,615"},
    };
    for (const auto& [amount, text] : cases) EXPECT_EQ(DataModel::getNumString(amount), text);
}
