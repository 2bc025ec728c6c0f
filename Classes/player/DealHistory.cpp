/*
 * Keeps finished deals in a ring of stored slots and the deal in play under a key of its own, and
 * works out the next sequence number from both. A deal goes through saveOpen while it runs and
 * saveDone when it ends. recoverCut has to run before a new deal's saveOpen, which would overwrite
 * the leftover open deal. Both save methods call wrote, so the remembered number stays ahead of
 * what was written.
 */
#include "player/DealHistory.h"

#include <algorithm>

#include "common/StoredKeys.h"
#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"

using engine::UserDefault;

DealHistory::DealHistory(UserDefault* store) : store_(store) {}

UserDefault* DealHistory::store() const {
    return store_ ? store_ : UserDefault::getInstance();
}

std::string DealHistory::slotKey(uint64_t sequence) {
    // The remainder makes the ring: sequence kSlotCount lands on slot 0 again and replaces what
    // was there.
    return HistoryKeys::kSlotPrefix + std::to_string(sequence % uint64_t(HistoryKeys::kSlotCount));
}

std::vector<DealRecord> DealHistory::load() {
    UserDefault* settings = store();
    std::vector<DealRecord> records;
    for (int slot = 0; slot < HistoryKeys::kSlotCount; ++slot) {
        const std::string key = slotKey(uint64_t(slot));
        if (!settings->hasKey(key.c_str())) continue;
        const std::string text = settings->getStringForKey(key.c_str());
        DealRecord record;
        std::string why;
        if (!DealRecord::decode(text, record, &why)) {
            engine::log("DealHistory: %s is damaged (%s); dropped", key.c_str(), why.c_str());
            settings->deleteValueForKey(key.c_str());
            continue;
        }
        // saveDone files a record only under the key its own sequence gives, so one found under
        // another key is not kept.
        if (slotKey(record.sequence) != key) {
            engine::log("DealHistory: %s holds deal %llu of another slot; dropped", key.c_str(),
                        static_cast<unsigned long long>(record.sequence));
            settings->deleteValueForKey(key.c_str());
            continue;
        }
        records.push_back(std::move(record));
    }
    // Slot order stops being deal order once the ring wraps: slot 0 may then hold a newer deal
    // than slot 1.
    std::sort(records.begin(), records.end(),
              [](const DealRecord& a, const DealRecord& b) { return a.sequence < b.sequence; });
    return records;
}

uint64_t DealHistory::nextSequence() {
    UserDefault* settings = store();
    // The remembered number belongs to one store; a different store pointer means a fresh scan.
    // With nothing stored the scan gives 0.
    if (nextFrom_ == settings) return next_;
    uint64_t next = 0;
    for (const DealRecord& record : load()) next = std::max(next, record.sequence + 1);
    DealRecord open;
    const std::string text = HistoryKeys::kOpenDeal.read(settings);
    if (!text.empty() && DealRecord::decode(text, open)) next = std::max(next, open.sequence + 1);
    nextFrom_ = settings;
    next_ = next;
    return next;
}

void DealHistory::wrote(uint64_t sequence) {
    // Before the first scan there is nothing to move on, and that scan will find the written deal
    // itself.
    if (nextFrom_ == store()) next_ = std::max(next_, sequence + 1);
}

void DealHistory::saveOpen(const DealRecord& record) {
    HistoryKeys::kOpenDeal.write(record.encode(), store());
    wrote(record.sequence);
}

void DealHistory::saveDone(const DealRecord& record) {
    UserDefault* settings = store();
    {
        UserDefault::Batch batch(settings);
        settings->setStringForKey(slotKey(record.sequence).c_str(), record.encode());
        settings->deleteValueForKey(HistoryKeys::kOpenDeal.name);
    }
    wrote(record.sequence);
}

bool DealHistory::recoverCut() {
    UserDefault* settings = store();
    if (!settings->hasKey(HistoryKeys::kOpenDeal.name)) return false;
    const std::string text = HistoryKeys::kOpenDeal.read(settings);
    DealRecord record;
    std::string why;
    if (!DealRecord::decode(text, record, &why)) {
        engine::log("DealHistory: the deal in play is damaged (%s); dropped", why.c_str());
        settings->deleteValueForKey(HistoryKeys::kOpenDeal.name);
        return false;
    }
    // Replaces whatever end was stored. saveDone also clears the open key, so a second call
    // returns false.
    record.end = DealRecord::End::Cut;
    saveDone(record);
    return true;
}
