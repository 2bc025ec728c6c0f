#pragma once

// The limited-time deal offer, as far as the services need it: whether one runs, clearing it and
// what the remote configuration says about it. Until the deal offer itself is built it keeps no
// deal: nothing runs, nothing can be set and nothing is flushed.
class ZRVDeal {
public:
    static ZRVDeal* getInstance();
    static void destroyInstance();

    bool getDealStatus() const { return false; }
    bool getCanSetDeal() const { return false; }
    bool flushDeal() { return false; }
    void resetDealData() {}
    // -1 no configuration available, 0 the non-buyer deal, 1 the buyer deal.
    void setDealData(int kind) { lastDealData_ = kind; }
    // What the configuration said last (-2 before it said anything).
    int getLastDealData() const { return lastDealData_; }

private:
    ZRVDeal() = default;
    int lastDealData_ = -2;
};
