#pragma once
#include <string>

// One playing card of the shoe. Suits: 0 Spades, 1 Hearts, 2 Diamonds, 3 Clubs; values 1 (Ace) to
// 13 (King). The accessors are virtual and keep this slot order: getSuit, setSuit, getValue,
// setValue, getImgName, setImgName.
class Card {
public:
    // Sets imgName to the face image of (value, suit); a suit outside 0..3 leaves it empty.
    Card(int value, int suit);
    virtual ~Card();

    virtual int getSuit() const;
    virtual void setSuit(int suit);
    virtual int getValue() const;
    virtual void setValue(int value);
    virtual std::string getImgName() const;
    virtual void setImgName(const std::string& imgName);

    // Count of the card in a total with the Ace low: Jack, Queen, King 10, Ace 1.
    int getCardValueAccordingToCardoriaRules() const;
    std::string getSuitAsString() const;
    std::string getValueAsString() const;
    // "Queen of Hearts"; for log lines only.
    std::string toString() const;

    // Face image of a card: "card%d.png" numbered Clubs 0-12, Spades 13-25, Diamonds 26-38,
    // Hearts 39-51 (Ace first). Empty for a suit outside 0..3.
    static std::string imageNameFor(int value, int suit);

private:
    int suit_;
    int value_;
    std::string imgName_;
};
