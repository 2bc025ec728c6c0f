#include "player/DataModel.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "player/UserDefaultsClass.h"

namespace {
DataModel* g_instance = nullptr;

// Chip values that have images; all but 1 and 5 also have a pressed image.
bool hasChipImage(int value) {
    switch (value) {
        case 1:
        case 5:
        case 10:
        case 20:
        case 50:
        case 100:
        case 500:
        case 1000:
        case 5000:
        case 10000:
        case 50000:
        case 100000:
        case 500000:
            return true;
        default:
            return false;
    }
}

std::string chipImage(int value, bool pressed) {
    bool pressedExists = value != 1 && value != 5;
    if (!hasChipImage(value) || (pressed && !pressedExists)) return "chips1_s.png";
    return "chips" + std::to_string(value) + (pressed ? "_s_tap.png" : "_s.png");
}
}  // namespace

DataModel* DataModel::sharedDataModel() {
    if (!g_instance) {
        g_instance = new DataModel();
        g_instance->initiateVariables();
    }
    return g_instance;
}

void DataModel::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

DataModel::DataModel() = default;
DataModel::~DataModel() = default;

void DataModel::initiateVariables() {
    UserDefaultsClass* records = UserDefaultsClass::getInstance();
    uint64_t stored = records->getTotalCoinsOnGame();
    if (stored == UserDefaultsClass::kNoStoredBalance) {
        records->setTotalCoinsOnGame(kNewPlayerCoins);
        userTotalAmount_ = kNewPlayerCoins;
        // HOOK: AppAnalyticsHandler::getInstance()->updateNewUserStatus();
    } else {
        userTotalAmount_ = stored;
    }
    engine::log(" amount %llu ", static_cast<unsigned long long>(userTotalAmount_));
    selectedTable_ = selectedChipValue_ = buyOfferShownCount_ = dealBlackjackCount_ = 0;
    maxChipBetPlaced_ = ratingPopupShown_ = false;
    mileStonePrize_ = 0;
    tableSelectAccToAmount();
}

bool DataModel::updateUserTotalAmount(uint64_t amount, int mode) {
    bool changed = false;
    if (mode == kAddAmount) {
        changed = amount <= kMaxBalance - userTotalAmount_;
        userTotalAmount_ = changed ? userTotalAmount_ + amount : kMaxBalance;
    } else if (mode == kSubtractAmount) {
        // Callers check the balance before they take a stake; should one not, the debit is
        // refused rather than wrapping the unsigned balance round to billions of coins.
        changed = amount <= userTotalAmount_;
        if (changed)
            userTotalAmount_ -= amount;
        else
            engine::log(" debit of %llu refused, balance %llu ", static_cast<unsigned long long>(amount),
                        static_cast<unsigned long long>(userTotalAmount_));
    }
    UserDefaultsClass::getInstance()->setTotalCoinsOnGame(userTotalAmount_);
    return changed;
}

int DataModel::tableSelectAccToAmount() {
    if (userTotalAmount_ > 4999)
        selectedTable_ = 3;
    else if (userTotalAmount_ > 1000)
        selectedTable_ = 2;
    else
        selectedTable_ = 1;
    return selectedTable_;
}

int DataModel::getChipTag(int index) {
    static const int kLow[4] = {10, 20, 50, 100};
    static const int kMedium[4] = {50, 100, 500, 1000};
    static const int kNoLimit[4][4] = {{100, 500, 5000, 10000},
                                       {500, 5000, 10000, 50000},
                                       {5000, 10000, 50000, 100000},
                                       {10000, 50000, 100000, 500000}};
    if (selectedTable_ < 1 || selectedTable_ > 3) return 0;
    if (index < 1 || index > 4) return 1;
    if (selectedTable_ == 1) return kLow[index - 1];
    if (selectedTable_ == 2) return kMedium[index - 1];
    int band = userTotalAmount_ <= 999999    ? 0
               : userTotalAmount_ <= 2499999 ? 1
               : userTotalAmount_ <= 9999999 ? 2
                                             : 3;
    return kNoLimit[band][index - 1];
}

std::string DataModel::getImageOfChip(int index) {
    if (index < 1 || index > 4) return "chips1_s.png";
    return chipImage(getChipTag(index), false);
}

std::string DataModel::getTapImageOfChip(int index) {
    if (index < 1 || index > 4) return "chips1_s.png";
    return chipImage(getChipTag(index), true);
}

std::string DataModel::getNumString(uint64_t amount) {
    if (amount == 0) return "0";
    std::string digits = std::to_string(amount);
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        size_t fromEnd = digits.size() - i;
        if (i > 0 && fromEnd % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}
