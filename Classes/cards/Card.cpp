/*
 * Holds a card's suit and value as plain numbers and turns them into the count used for scoring,
 * the text for log lines and the file name of the face image.
 */
#include "cards/Card.h"

#include <cstdio>

Card::Card(int value, int suit) : suit_(suit), value_(value), imgName_(imageNameFor(value, suit)) {}

Card::~Card() = default;

int Card::getSuit() const {
    return suit_;
}
// Changes the suit alone: the image name was built in the constructor and stays as it is until
// setImgName is called. setValue behaves the same way.
void Card::setSuit(int suit) {
    suit_ = suit;
}
int Card::getValue() const {
    return value_;
}
void Card::setValue(int value) {
    value_ = value;
}
std::string Card::getImgName() const {
    return imgName_;
}
void Card::setImgName(const std::string& imgName) {
    imgName_ = imgName;
}

// The Ace stays at 1 here; blackjackTotal decides whether it counts ten more.
int Card::getCardValueAccordingToCardoriaRules() const {
    if (value_ > 10) return 10;
    if (value_ == 1) return 1;
    return value_;
}

std::string Card::getSuitAsString() const {
    switch (suit_) {
        case 0:
            return "Spades";
        case 1:
            return "Hearts";
        case 2:
            return "Diamonds";
        case 3:
            return "Clubs";
        default:
            return "??";
    }
}

std::string Card::getValueAsString() const {
    switch (value_) {
        case 1:
            return "Ace";
        case 11:
            return "Jack";
        case 12:
            return "Queen";
        case 13:
            return "King";
        default:
            if (value_ >= 2 && value_ <= 10) return std::to_string(value_);
            return "??";
    }
}

std::string Card::toString() const {
    return getValueAsString() + " of " + getSuitAsString();
}

// The Queen of Hearts (value 12, suit 1) gives 12 + 38 = 50, so "card50.png". Only the suit is
// checked; the value goes into the sum as it comes.
std::string Card::imageNameFor(int value, int suit) {
    int number;
    switch (suit) {
        case 3:
            number = value - 1;
            break;
        case 0:
            number = value + 12;
            break;
        case 2:
            number = value + 25;
            break;
        case 1:
            number = value + 38;
            break;
        default:
            return "";
    }
    char name[32];
    std::snprintf(name, sizeof name, "card%d.png", number);
    return name;
}
