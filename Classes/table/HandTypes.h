#pragma once

// Result of a hand, kept in the tag of its status box (0 while the hand has no result).
enum CardStatus {
    kCardStatusNone = 0,
    kCardStatusBlackjack = 3,
    kCardStatusBust = 4,
    kCardStatusPush = 5,
    kCardStatusWin = 6,
    kCardStatusLose = 7,
    kCardStatusSurrender = 8,
};

// Which hand a card goes to; also stored in every card sprite.
enum CTypes {
    kCTypeDealer = 1,
    kCTypeFirstHand = 2,
    kCTypeSecondHand = 3,
};
