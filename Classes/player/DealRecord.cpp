/*
 * Turns a deal into one JSON text and back, and supplies its totals, equality and the names of
 * cards and ends. encode writes what the record holds without checking it, while decode checks
 * types, ranges and sizes through Reader and stops at the first thing wrong. The two must agree on
 * key names, card text and limits, because DealHistory deletes a stored text that decode refuses
 * when it loads the slots or recovers an open deal. Coin amounts and the sequence travel as
 * decimal text, other numbers as integers.
 */
#include "player/DealRecord.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/base/Value.h"
#include "engine/json/Json.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// decode accepts exactly this number, so raising it makes every text stored earlier unreadable,
// and DealHistory::load then deletes those slots.
constexpr int kVersion = 1;
constexpr size_t kMostCards = 24;  // more than any hand or dealer can hold
constexpr size_t kMostActions = 24;

// Indexed by int(End), the number stored under "e"; the length also bounds what decode accepts. A
// new end needs its name at the matching position, and reordering changes what stored records
// mean.
const char* const kEndNames[] = {"open", "finished", "home", "change table", "back key", "exit", "cut off"};
constexpr int kEndCount = int(sizeof kEndNames / sizeof kEndNames[0]);

const char kSuits[] = "SHDC";
// Indexed by card value. Entry 0 stands in for a value outside 1 to 13, and rankOf starts at 1 so
// that "?" is never read back as a rank.
const char* const kRanks[] = {"?", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};

// 1 .. 13 for "A" .. "K"; 0 for anything else.
int rankOf(const std::string& text) {
    for (int value = 1; value <= 13; ++value)
        if (text == kRanks[value]) return value;
    return 0;
}

// Text rather than a number, because Reader::integer goes through int, which cannot hold every
// 64-bit amount.
std::string amount(uint64_t coins) {
    return std::to_string(coins);
}

std::string cardsText(const std::vector<DealRecord::CardCode>& cards) {
    std::string text;
    for (const DealRecord::CardCode& card : cards) {
        if (!text.empty()) text += ' ';
        text += DealRecord::cardText(card);
    }
    return text;
}

// Reads the fields of one record, failing with the first field that is wrong.
class Reader {
public:
    explicit Reader(std::string* why) : why_(why) {}

    // The result is false every time, so a check can report and leave in one statement. A null why
    // drops the message.
    bool fail(const std::string& what) {
        if (why_) *why_ = what;
        return false;
    }
    const Value* field(const ValueMap& map, const char* name) {
        auto found = map.find(name);
        if (found == map.end()) {
            fail(std::string("no field ") + name);
            return nullptr;
        }
        return &found->second;
    }
    bool coins(const ValueMap& map, const char* name, uint64_t& out) {
        const Value* value = field(map, name);
        if (!value) return false;
        if (value->getType() != Value::Type::STRING) return fail(std::string(name) + " is not an amount");
        const std::string text = value->asString();
        // strtoull alone would accept leading spaces, a sign or trailing letters, so only digits
        // get through. The largest 64-bit value, 18446744073709551615, has 20 digits; a larger
        // number of 20 digits passes here and is caught by ERANGE below.
        if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos)
            return fail(std::string(name) + " is not an amount");
        // strtoull leaves errno alone on success, so an old ERANGE would make a good amount fail.
        errno = 0;
        const unsigned long long parsed = std::strtoull(text.c_str(), nullptr, 10);
        if (errno == ERANGE) return fail(std::string(name) + " is out of range");
        out = parsed;
        return true;
    }
    bool integer(const ValueMap& map, const char* name, int low, int high, int& out) {
        const Value* value = field(map, name);
        if (!value) return false;
        // The type is tested before asInt is called. Both bounds are allowed values, and a wrong
        // type gives the same message as a wrong number.
        if (value->getType() != Value::Type::INTEGER || value->asInt() < low || value->asInt() > high)
            return fail(std::string(name) + " is out of range");
        out = value->asInt();
        return true;
    }
    bool text(const ValueMap& map, const char* name, std::string& out) {
        const Value* value = field(map, name);
        if (!value) return false;
        if (value->getType() != Value::Type::STRING) return fail(std::string(name) + " is not text");
        out = value->asString();
        return true;
    }
    // Splits on single spaces. "10H AS" gives "10H" (rank "10", suit H, so value 10 and suit 1),
    // then "AS" (value 1, suit 0). Empty text means no cards, while a double space yields an empty
    // card and fails. On failure out may be partly filled, which decode tolerates by reading into
    // a local record.
    bool cards(const ValueMap& map, const char* name, std::vector<DealRecord::CardCode>& out) {
        std::string all;
        if (!text(map, name, all)) return false;
        out.clear();
        size_t at = 0;
        while (at < all.size()) {
            size_t end = all.find(' ', at);
            if (end == std::string::npos) end = all.size();
            const std::string card = all.substr(at, end - at);
            at = end + 1;
            if (card.size() < 2 || card.size() > 3) return fail(std::string(name) + " holds a bad card");
            const char* suit = std::strchr(kSuits, card.back());
            const int value = rankOf(card.substr(0, card.size() - 1));
            if (!suit || value == 0) return fail(std::string(name) + " holds a bad card");
            out.push_back({value, int(suit - kSuits)});
            if (out.size() > kMostCards) return fail(std::string(name) + " holds too many cards");
        }
        return true;
    }

private:
    std::string* why_;
};

}  // namespace

bool DealRecord::HandRecord::operator==(const HandRecord& other) const {
    return cards == other.cards && actions == other.actions && status == other.status &&
           stake == other.stake && payout == other.payout;
}

bool DealRecord::SeatRecord::operator==(const SeatRecord& other) const {
    return stake == other.stake && hands == other.hands && insurance == other.insurance &&
           insuranceCost == other.insuranceCost && insurancePayout == other.insurancePayout;
}

// Together with the seat and hand comparisons this covers every field encode writes, so a field
// added there belongs here too.
bool DealRecord::operator==(const DealRecord& other) const {
    return sequence == other.sequence && table == other.table && end == other.end && seats == other.seats &&
           dealer == other.dealer && holeCardShown == other.holeCardShown &&
           balanceAtStart == other.balanceAtStart && balanceAfter == other.balanceAfter &&
           refund == other.refund;
}

// Adds the hands' own stakes and the insurance cost, not seat.stake: two hands of 100 with
// insurance of 50 make 250, and a seat without hands adds only its insurance.
uint64_t DealRecord::totalStaked() const {
    uint64_t total = 0;
    for (const SeatRecord& seat : seats) {
        total += seat.insuranceCost;
        for (const HandRecord& hand : seat.hands) total += hand.stake;
    }
    return total;
}

// The refund belongs to the whole deal, so it is counted once, before the seats.
uint64_t DealRecord::totalReturned() const {
    uint64_t total = refund;
    for (const SeatRecord& seat : seats) {
        total += seat.insurancePayout;
        for (const HandRecord& hand : seat.hands) total += hand.payout;
    }
    return total;
}

// Value 10 with suit 1 gives "10H". A value or suit out of range becomes "?", which can be shown
// but which decode refuses as a bad card.
std::string DealRecord::cardText(const CardCode& card) {
    const int value = card.value >= 1 && card.value <= 13 ? card.value : 0;
    const char suit = card.suit >= 0 && card.suit < 4 ? kSuits[card.suit] : '?';
    return std::string(kRanks[value]) + suit;
}

const char* DealRecord::endName(End end) {
    const int index = int(end);
    return index >= 0 && index < kEndCount ? kEndNames[index] : "?";
}

// The same short key can mean different things by level: "r" is the refund at the top but the
// status inside a hand. Limits are not applied here, so a table outside 1 to 3 or a status outside
// 0 to 8 is written and then refused by decode.
std::string DealRecord::encode() const {
    ValueMap map;
    map["v"] = Value(kVersion);
    map["n"] = Value(amount(sequence));
    map["t"] = Value(table);
    map["e"] = Value(int(end));
    map["b0"] = Value(amount(balanceAtStart));
    map["b"] = Value(amount(balanceAfter));
    map["r"] = Value(amount(refund));
    map["d"] = Value(cardsText(dealer));
    map["hs"] = Value(holeCardShown);
    ValueVector seatList;
    for (const SeatRecord& seat : seats) {
        ValueMap s;
        s["k"] = Value(amount(seat.stake));
        s["i"] = Value(seat.insurance);
        s["ic"] = Value(amount(seat.insuranceCost));
        s["ip"] = Value(amount(seat.insurancePayout));
        ValueVector hands;
        for (const HandRecord& hand : seat.hands) {
            ValueMap h;
            h["c"] = Value(cardsText(hand.cards));
            h["a"] = Value(hand.actions);
            h["r"] = Value(hand.status);
            h["k"] = Value(amount(hand.stake));
            h["p"] = Value(amount(hand.payout));
            hands.push_back(Value(std::move(h)));
        }
        s["h"] = Value(std::move(hands));
        seatList.push_back(Value(std::move(s)));
    }
    map["s"] = Value(std::move(seatList));
    return engine::json::write(Value(std::move(map)));
}

bool DealRecord::decode(const std::string& text, DealRecord& out, std::string* why) {
    Reader read(why);
    Value root;
    std::string error;
    if (!engine::json::parse(text, root, &error)) return read.fail("not JSON: " + error);
    if (root.getType() != Value::Type::MAP) return read.fail("not a record");
    const ValueMap& map = root.asValueMap();
    // Filled locally and moved into out only at the end, so a failed decode leaves the caller's
    // record as it was.
    DealRecord record;
    int version = 0, end = 0;
    // Checked first, so a text of another version fails on its version and not on some field that
    // differs.
    if (!read.integer(map, "v", kVersion, kVersion, version)) return false;
    if (!read.coins(map, "n", record.sequence) || !read.integer(map, "t", 1, 3, record.table) ||
        !read.integer(map, "e", 0, kEndCount - 1, end) || !read.coins(map, "b0", record.balanceAtStart) ||
        !read.coins(map, "b", record.balanceAfter) || !read.coins(map, "r", record.refund) ||
        !read.cards(map, "d", record.dealer))
        return false;
    // The range check on "e" above keeps this cast within the entries of kEndNames.
    record.end = End(end);
    const Value* hole = read.field(map, "hs");
    if (!hole) return false;
    if (hole->getType() != Value::Type::BOOLEAN) return read.fail("hs is not a flag");
    record.holeCardShown = hole->asBool();
    const Value* seats = read.field(map, "s");
    if (!seats) return false;
    // The count must match exactly, because the loop below indexes both the list and record.seats
    // up to kSeatCount without further checks.
    if (seats->getType() != Value::Type::VECTOR || seats->asValueVector().size() != size_t(kSeatCount))
        return read.fail("not three seats");
    for (int i = 0; i < kSeatCount; ++i) {
        const Value& seatValue = seats->asValueVector()[size_t(i)];
        if (seatValue.getType() != Value::Type::MAP) return read.fail("a seat is not a record");
        const ValueMap& s = seatValue.asValueMap();
        SeatRecord& seat = record.seats[size_t(i)];
        if (!read.coins(s, "k", seat.stake) || !read.integer(s, "i", 0, 4, seat.insurance) ||
            !read.coins(s, "ic", seat.insuranceCost) || !read.coins(s, "ip", seat.insurancePayout))
            return false;
        const Value* hands = read.field(s, "h");
        if (!hands) return false;
        if (hands->getType() != Value::Type::VECTOR || hands->asValueVector().size() > 2)
            return read.fail("a seat holds more than two hands");
        for (const Value& handValue : hands->asValueVector()) {
            if (handValue.getType() != Value::Type::MAP) return read.fail("a hand is not a record");
            const ValueMap& h = handValue.asValueMap();
            HandRecord hand;
            if (!read.cards(h, "c", hand.cards) || !read.text(h, "a", hand.actions) ||
                !read.integer(h, "r", 0, 8, hand.status) || !read.coins(h, "k", hand.stake) ||
                !read.coins(h, "p", hand.payout))
                return false;
            // Actions are stored one letter each, so the text's length is the number of actions;
            // an empty text is accepted.
            if (hand.actions.size() > kMostActions ||
                hand.actions.find_first_not_of("HSDPR") != std::string::npos)
                return read.fail("a hand holds a bad action");
            seat.hands.push_back(std::move(hand));
        }
    }
    out = std::move(record);
    return true;
}
