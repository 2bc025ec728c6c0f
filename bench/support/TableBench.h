#pragma once
// What every benchmark that plays at the table shares: the player interface and the real table
// scene on the headless clock, played deal after deal.
#include <cstdint>
#include <functional>
#include <string>

#include "table/TableView.h"

class GameScene;

// A player at the table: asked whenever the table waits for a decision on a hand or an insurance
// offer, it answers one of the buttons the view offers.
class TablePlayer {
public:
    virtual ~TablePlayer() = default;
    // One of view.offered.
    virtual int chooseAction(const TableView& view) = 0;
};

// The real table scene on the headless director and virtual clock, at the low table, with a
// balance that never runs dry: the first deal stakes the smallest chip on `seats` circles, every
// later one is a rebet. Nothing is drawn; sounds go to the recording backend. Every answer of the
// player and the rebet go through GameScene::act, as keys or a coach would.
class HeadlessTable {
public:
    struct Options {
        int seats = 1;
        unsigned seed = 5;
        uint64_t stake = 0;               // per seat; 0: the smallest chip
        uint64_t balance = 900000000000;  // before the first stakes
        std::string dataDir;              // where the stored settings go; "" for /tmp
        // Runs once the table stands, before the first stakes (observers, the biasing set-up).
        std::function<void(GameScene*)> beforeFirstDeal;
    };
    explicit HeadlessTable(int seats, unsigned seed = 5);
    explicit HeadlessTable(const Options& options);
    ~HeadlessTable();
    HeadlessTable(const HeadlessTable&) = delete;
    HeadlessTable& operator=(const HeadlessTable&) = delete;

    // Plays until one more deal has been settled; false if the table stopped offering a way on.
    bool playOneDeal(TablePlayer& player);
    GameScene* table() const { return table_; }

private:
    // Answers the table when it waits for the player.
    void step(TablePlayer& player);

    int seats_;
    std::string directory_;
    GameScene* table_ = nullptr;
};
