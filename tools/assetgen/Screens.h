// Painters of the game's larger pictures: table furniture, screens, boards, store packs, the
// instruction pages and the coin flight. The catalogue decides which file each one becomes.
#pragma once

#include <string>
#include <vector>

#include "Art.h"

namespace assetgen::paint {

// Table.
void shoe(Canvas& c);
void collector(Canvas& c);
void bottomPanel(Canvas& c);
void gameLogo(Canvas& c);
void turnArrow(Canvas& c);
void buttonGlow(Canvas& c);
void betCircle(Canvas& c);
void circleGlow(Canvas& c);
void tapCircle(Canvas& c);
void chipRack(Canvas& c);
void plate(Canvas& c, const Rgb& top, const Rgb& bottom, bool goldEdge = true);
void currentBalance(Canvas& c);
void dealTimer(Canvas& c);
void noteBubble(Canvas& c);
void chipGlow(Canvas& c);
void chipSocket(Canvas& c);
void sideMenuPanel(Canvas& c);

// Lobby and table selection.
void lobbyBackground(Canvas& c);
void titleArt(Canvas& c);
void lowerPanel(Canvas& c);
void loadingBase(Canvas& c);
void loadingIcon(Canvas& c);
void timerPlate(Canvas& c);
void tableSelectionBackground(Canvas& c);
// A table to pick: kind 1..3, the four chip values of its chip set, highlighted when selected.
void tablePick(Canvas& c, int kind, const std::vector<long long>& chips, bool highlighted);

// Daily challenges.
void prizeLadder(Canvas& c, const std::vector<long long>& prizes, bool buyer);
void progressTrack(Canvas& c);
void progressFill(Canvas& c, const Rgb& color);
void checkSquare(Canvas& c, bool ticked);
void listRow(Canvas& c);
void milestoneBoard(Canvas& c);

// Store, deal and purchase.
void hostess(Canvas& c);
// style: 151 regular, 152 offer expires (x3), 153 first-time user (x2).
void packBar(Canvas& c, long long coins, long long regularCoins, const std::string& price, int style);
void packCard(Canvas& c, long long coins, long long regularCoins, const std::string& price, int style);
// A tab with its text; with a clock it keeps a dark window for the time centred at
// (windowX, windowY), fractions of the tab from its left and its top.
void countdownTab(Canvas& c, const std::string& text, const Rgb& base, bool withClock, double windowX = 0.75,
                  double windowY = 0.5);
void dealBackground(Canvas& c, bool buyer);
void purchaseSuccess(Canvas& c);

// Settings, invites, more apps, rating.
void toggle(Canvas& c, bool on);
void inviteBackground(Canvas& c);
void coinColumn(Canvas& c);
void coinSlot(Canvas& c, bool filled);
void friendTile(Canvas& c, bool ticked);
void profilePicture(Canvas& c);
void searchBar(Canvas& c);
void searchField(Canvas& c);
void moreAppsBackground(Canvas& c);
void appRow(Canvas& c);
void appIcon(Canvas& c);
void ratingStar(Canvas& c, bool filled);
void textBoard(Canvas& c, const std::string& title, const std::vector<std::string>& lines, double textTop,
               double textPx);

// Instructions.
void instructionBackground(Canvas& c);
void instructionPanel(Canvas& c);
void instructionPage(Canvas& c, int page);

// The hourly bonus coin flight, frame 1..116.
void coinFlight(Canvas& c, int frame);

}  // namespace assetgen::paint
