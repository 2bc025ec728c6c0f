// The table of every picture of the game: name -> folder -> size -> drawing. Folders follow the
// game's search paths: cards under Cards/<suit>, chips under chips, sounds under music, and so on;
// names the game gives with a folder (AboutUsPopup/..., moreapps/...) keep it.
#include "Catalog.h"

#include <cstdio>

#include "Art.h"
#include "Screens.h"

namespace assetgen {

const char* const kFontPath = "fonts/gadugib.ttf";

// Cuts after the last slash, so "Cards/clubs/card0.png" gives "card0.png". A path without a slash
// comes back whole, and one that ends in a slash gives an empty string.
std::string baseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

namespace {

using Draw = std::function<void(Canvas&)>;

// Collects entries in the order of the calls and draws nothing itself: each entry keeps a function
// that is run later, after this object and the locals of imageCatalog are gone. Whatever a draw
// function needs must therefore be captured by value. A path added twice would simply become two
// entries.
class Catalog {
public:
    // The name comes with its extension. With an empty folder the name alone is the path, because
    // a leading slash would stop it from being relative to the content root.
    void add(const std::string& folder, const std::string& name, int w, int h, Draw draw) {
        list.push_back({folder.empty() ? name : folder + "/" + name, w, h, std::move(draw)});
    }
    // A button and its pressed twin: stem.png and stem_tap.png.
    void twin(const std::string& folder, const std::string& stem, int w, int h,
              const std::function<void(Canvas&, bool)>& draw) {
        // The capture copies draw, since the parameter is only a reference to an object that
        // usually dies at the end of the caller's statement. Both twins get the same size, so the
        // game can swap one for the other in place without anything moving.
        add(folder, stem + ".png", w, h, [draw](Canvas& c) { draw(c, false); });
        add(folder, stem + "_tap.png", w, h, [draw](Canvas& c) { draw(c, true); });
    }
    // The copying capture matters here: callers pass string literals, so word refers to a
    // temporary string that is gone long before the picture is drawn. Without an icon argument a
    // null icon is handed on to button.
    void wordButton(const std::string& folder, const std::string& stem, int w, int h, const std::string& word,
                    const Rgb& base, const Icon& icon = nullptr) {
        twin(folder, stem, w, h, [=](Canvas& c, bool pressed) { button(c, word, base, pressed, icon); });
    }
    // Buttons shown side by side in one row: their words in one size, the largest at which the
    // longest fits, so no word stands out larger than its neighbours.
    struct RowButton {
        // The stem without folder, extension or "_tap", as twin expects it, and the word painted
        // on the button.
        std::string stem, word;
        Rgb base;
    };
    // The words of the whole row are gathered first, because each button has to know all of them
    // to find the common size. Each draw function then holds its own copy of its button and of the
    // complete list, as both the row and the loop reference are gone by drawing time.
    void wordButtonRow(const std::string& folder, int w, int h, const std::vector<RowButton>& row) {
        std::vector<std::string> words;
        for (const RowButton& b : row) words.push_back(b.word);
        for (const RowButton& b : row)
            twin(folder, b.stem, w, h, [=](Canvas& c, bool pressed) {
                // The word size is worked out at drawing time because it is measured on a canvas.
                // All buttons of the row have the same width and height and pass the same words,
                // so they arrive at the same size. The pressed twin does too, which keeps the word
                // from jumping in size when tapped.
                button(c, b.word, b.base, pressed, nullptr, 0.42, buttonRowWordPx(c, words));
            });
    }
    // Handed out by imageCatalog as it stands, unsorted; the contact sheet puts it in path order
    // for itself.
    std::vector<ImageEntry> list;
};

// The coin store's packs: regular coins, price, and the image names of the three styles.
struct Pack {
    // The amount without any offer. The other two styles are computed from it, three times for
    // offerExpire and two times for firstTime, while their file names are typed by hand. A change
    // here therefore needs new names too: 40000 goes with 1lakh20thousand (120,000) and
    // 80thousand.
    long long coins;
    // Painted exactly as written, currency sign included; nothing calculates with it.
    const char* price;
    // A bare file name with extension. It is used for the wide bar, again behind the
    // "outOfCredit_" prefix for the compact card, and in sheetCatalog for the frame names, so a
    // new name given here reaches the pictures and the sheets together.
    const char* regular;
    const char* offerExpire;
    const char* firstTime;
};
// Must stay sorted from small to large: both catalogue functions take entries 3 to 5 as the three
// largest packs. The same amount can occur in two rows, such as one million as the regular size of
// the fifth pack and the first time size of the fourth; only the suffix of the file name keeps
// those pictures apart.
const Pack kPacks[6] = {
    {10000, "$0.99", "10thousand_bar.png", "30thousand_bar_offerexpire.png", "20thousand_bar_firsttime.png"},
    {40000, "$2.99", "40thousand_bar.png", "1lakh20thousand_bar_offerexpire.png",
     "80thousand_bar_firsttime.png"},
    {150000, "$9.99", "1lakh50thousand_bar.png", "4lakh50thousand_bar_offerexpire.png",
     "3lakh_bar_firsttime.png"},
    {500000, "$19.99", "5lakh_bar.png", "15lakh_bar_offerexpire.png", "1million_bar_firsttime.png"},
    {1000000, "$49.99", "1million_bar.png", "3million_bar_offerexpire.png", "2million_bar_firsttime.png"},
    {2000000, "$99.99", "2million_bar.png", "6million_bar_offerexpire.png", "4million_bar_firsttime.png"},
};

// Each value becomes part of a file name, so 500 gives chips500_s.png. The chip rows painted on
// the table selection tiles use values from this list only, and all of those are 10 or more, the
// values that also have a pressed twin.
const long long kChipValues[13] = {1, 5, 10, 20, 50, 100, 500, 1000, 5000, 10000, 50000, 100000, 500000};

}  // namespace

// Builds the whole list anew on each call, which is cheap because no pixel is drawn. The caller
// makes a canvas of the entry's width and height and runs its draw function on it. Sizes are in
// pixels, and several pictures rely on each other's size, so changing one can shift what is placed
// on or beside it.
std::vector<ImageEntry> imageCatalog() {
    Catalog cat;
    using namespace paint;

    // ---- Cards: 52 faces in their suit folders, the back, shoe and discard tray.
    const char* suitFolder[4] = {"Cards/clubs", "Cards/spades", "Cards/diamonds", "Cards/hearts"};
    // Cards are numbered straight through the four suits, and n / 13 picks the folder: 0 to 12
    // clubs, 13 to 25 spades, 26 to 38 diamonds, 39 to 51 hearts. Card 25 thus lands in
    // Cards/spades/card25.png. The order of suitFolder is part of this numbering and can't be
    // changed alone.
    for (int n = 0; n < 52; ++n)
        cat.add(suitFolder[n / 13], "card" + std::to_string(n) + ".png", 80, 112,
                [n](Canvas& c) { cardFace(c, n); });
    // cardBack takes a position and a size, so it needs a wrapper that gives it the full canvas.
    // The size equals that of the faces, which lets the back take the place of a face without a
    // shift when a card is turned.
    cat.add("Cards", "card_back.png", 80, 112, [](Canvas& c) { cardBack(c, 0, 0, 80, 112); });
    cat.add("Cards", "card-holder.png", 124, 128, shoe);
    cat.add("Cards", "card-collector.png", 116, 128, collector);

    // ---- Felts and other full-screen backgrounds.
    cat.add("largeBG", "gameplayBG.png", 1024, 768, [](Canvas& c) { felt(c, hex(0x0F6B3A), 101); });
    // The felts share one drawing function and differ in colour and in the last argument. Their
    // 1024 by 768 is also the size of the preview stage, so a background centred there covers it
    // exactly.
    cat.add("largeBG", "game-playbg_blue.png", 1024, 768, [](Canvas& c) { felt(c, hex(0x0D4F8B), 102); });
    cat.add("largeBG", "game-playbg_red.png", 1024, 768, [](Canvas& c) { felt(c, hex(0x8B1A24), 103); });
    cat.add("largeBG", "lobbybg.png", 1024, 768, lobbyBackground);
    cat.add("largeBG", "tableselection_bg.png", 1024, 768, tableSelectionBackground);

    // ---- Table furniture.
    cat.add("gamePlay", "bottom_panel.png", 1024, 150, bottomPanel);
    // Small enough for the felt between the side seats' status boxes and the insurance band.
    cat.add("gamePlay", "gamelogo.png", 170, 30, gameLogo);
    cat.add("gamePlay", "arrow.png", 44, 42, turnArrow);
    cat.add("gamePlay", "button_glow.png", 160, 76, buttonGlow);
    cat.add("gamePlay", "circle.png", 104, 104, betCircle);
    cat.add("gamePlay", "circle_glow.png", 132, 132, circleGlow);
    cat.add("gamePlay", "tapcircle.png", 72, 72, tapCircle);
    cat.add("gamePlay", "chipsetBoard.png", 300, 70, chipRack);
    // Left without words: the limits are written on top while the game runs, as the table preview
    // does with its MIN and MAX lines. The second argument of hex is the opacity, so a little of
    // the felt shows through.
    cat.add("gamePlay", "maxmin_bar.png", 170, 64,
            [](Canvas& c) { plate(c, hex(0x1C2436, 0.92), hex(0x0A0E18, 0.92)); });
    cat.add("gamePlay", "currentbalance.png", 290, 66, currentBalance);
    cat.add("gamePlay", "balancebutton.png", 196, 42,
            [](Canvas& c) { plate(c, hex(0x05080E, 0.9), hex(0x1A2132, 0.9), false); });
    // The plus is wrapped in a function of its own to draw it at 0.8 of the size that button hands
    // to its icon. Passing icons::plus directly would give it the full size.
    cat.wordButton(
        "gamePlay", "buychipsbutton", 92, 46, "BUY", colors::green,
        [](Canvas& c, double x, double y, double s, const Rgb& col) { icons::plus(c, x, y, s * 0.8, col); });
    cat.add("gamePlay", "deal_timebar.png", 196, 54, dealTimer);
    // The table preview has this box's measures written into its positions: 19 is half of the
    // height 38, and 138 is the width. Change them there too when the box changes.
    cat.add("HandStatus", "valuebox.png", 138, 38,
            [](Canvas& c) { plate(c, hex(0x141A28, 0.9), hex(0x05070D, 0.9)); });
    cat.add("HandStatus", "scorebar.png", 48, 30,
            [](Canvas& c) { plate(c, hex(0x2F3A55, 0.95), hex(0x101625, 0.95)); });
    cat.add("HandStatus", "note_base.png", 256, 76, noteBubble);

    // ---- Action buttons of the table.
    cat.wordButton("gamePlay", "hitbutton", 136, 54, "HIT", colors::green);
    // One size for all the action buttons, since different ones appear in the same places. The
    // table preview sets them 140 apart, which leaves 4 pixels between buttons 136 wide.
    cat.wordButton("gamePlay", "standbutton", 136, 54, "STAND", colors::red);
    cat.wordButton("gamePlay", "doublebutton", 136, 54, "DOUBLE", colors::blue);
    cat.wordButton("gamePlay", "splitbutton", 136, 54, "SPLIT", colors::purple);
    cat.wordButton("gamePlay", "surrenderbutton", 136, 54, "SURRENDER", colors::grey);
    cat.wordButton("gamePlay", "dealbutton", 136, 54, "DEAL", colors::gold);
    cat.wordButton("gamePlay", "clearbetsbutton", 136, 54, "CLEAR BETS", colors::brown);
    cat.wordButton("gamePlay", "rebetbutton", 136, 54, "REBET", colors::teal);
    cat.wordButton("gamePlay", "rebet2button", 136, 54, "REBET x2", colors::sky);
    cat.wordButton("gamePlay", "newgamebutton", 136, 54, "NEW GAME", colors::green);
    cat.wordButton("gamePlay", "hintbutton", 136, 54, "HINT", colors::orange, icons::question);
    // The insurance offer's row: one word size for all four.
    cat.wordButtonRow("Insurance", 136, 54,
                      {{"insurebutton", "INSURANCE", colors::blue},
                       {"evenbutton", "EVEN MONEY", colors::gold},
                       {"declinebutton", "DECLINE", colors::red},
                       {"declineallbutton", "DECLINE ALL", hex(0x8E1C28)}});

    // ---- Side menu.
    cat.twin("sideMenu", "menubutton", 64, 64,
             [](Canvas& c, bool p) { roundButton(c, icons::menu, colors::navy, p); });
    cat.add("sideMenu", "menubase.png", 252, 352, sideMenuPanel);
    cat.wordButton("sideMenu", "sidehistorybutton", 224, 64, "HISTORY", colors::orange, icons::clock);
    cat.wordButton("sideMenu", "sidehomebutton", 224, 64, "HOME", colors::blue, icons::home);
    cat.wordButton("sideMenu", "sidesettingbutton", 224, 64, "SETTINGS", colors::grey, icons::gear);
    cat.wordButton("sideMenu", "sidechangetablebutton", 224, 64, "CHANGE TABLE", colors::teal,
                   icons::swapTables);

    // ---- Chips: every denomination, pressed twins for the chip-set values.
    for (long long v : kChipValues) {
        // The stem covers both pictures of a value: 10 gives chips10_s.png and chips10_s_tap.png.
        // twin isn't used because it would always add both.
        std::string stem = "chips" + std::to_string(v);
        cat.add("chips", stem + "_s.png", 56, 56, [v](Canvas& c) { chip(c, v, false); });
        // Chips of 1 and 5 get no pressed picture. Thirteen plain chips and eleven pressed ones
        // make 24 files in all.
        if (v >= 10) cat.add("chips", stem + "_s_tap.png", 56, 56, [v](Canvas& c) { chip(c, v, true); });
    }
    // Wider than the 56 pixel chip by 14 on each side, so that a rim of light stays visible when
    // the chip is drawn over it at the same scale.
    cat.add("chips", "chips_glow.png", 84, 84, chipGlow);
    cat.add("chips", "chips_base.png", 66, 66, chipSocket);

    // ---- Lobby.
    cat.add("lobbyAssests", "titleart.png", 540, 236, titleArt);
    cat.add("lobbyAssests", "lowerpanel.png", 1024, 112, lowerPanel);
    cat.add("lobbyAssests", "loading_base.png", 132, 132, loadingBase);
    cat.add("lobbyAssests", "loading_icon.png", 92, 92, loadingIcon);
    cat.twin("lobbyAssests", "dailychallengebutton", 92, 92,
             [](Canvas& c, bool p) { tileButton(c, icons::calendar, "DAILY", colors::orange, p); });
    // The gift icon needs a wrapper to be drawn at 1.1 times the size offered by button. Its
    // canvas parameter is called cc to keep it apart from the c of the enclosing function.
    cat.twin("lobbyAssests", "collectbonusbutton", 160, 72, [](Canvas& c, bool p) {
        button(c, "COLLECT", colors::green, p, [](Canvas& cc, double x, double y, double s, const Rgb& col) {
            icons::gift(cc, x, y, s * 1.1, col);
        });
    });
    // As large as the collect button, so the two can take turns in one spot. The remaining time is
    // written over it later.
    cat.add("lobbyAssests", "timerbutton.png", 160, 72, timerPlate);
    cat.twin("lobbyAssests", "settingsbutton", 86, 86,
             [](Canvas& c, bool p) { tileButton(c, icons::gear, "SETTINGS", colors::grey, p); });
    cat.twin("lobbyAssests", "moreappsbutton", 86, 86,
             [](Canvas& c, bool p) { tileButton(c, icons::appsGrid, "MORE GAMES", colors::purple, p); });
    cat.twin("lobbyAssests", "buychipsbuttonLobby", 86, 86,
             [](Canvas& c, bool p) { tileButton(c, icons::chipStack, "BUY CHIPS", colors::green, p); });
    cat.twin("lobbyAssests", "highscoreanroidbutton", 86, 86,
             [](Canvas& c, bool p) { tileButton(c, icons::podium, "RANKS", colors::gold, p); });
    // These two are added one by one because their names don't follow the stem and stem_tap
    // pattern of twin. sheetCatalog repeats both spellings letter for letter, so they have to be
    // changed together or the sheet would name a frame that has no picture.
    cat.add("lobbyAssests", "highscoreanroidbutton_amazom.png", 86, 86,
            [](Canvas& c) { tileButton(c, icons::podium, "RANKS", colors::orange, false); });
    cat.add("lobbyAssests", "highscoreanroidbutton_tap_amazon.png", 86, 86,
            [](Canvas& c) { tileButton(c, icons::podium, "RANKS", colors::orange, true); });
    cat.add("lobbyAssests", "statbutton.png", 86, 86,
            [](Canvas& c) { tileButton(c, icons::chart, "STATS", colors::teal, false); });
    cat.twin("lobbyAssests", "instructionbutton", 86, 86,
             [](Canvas& c, bool p) { tileButton(c, icons::question, "HOW TO", colors::sky, p); });
    cat.twin("lobbyAssests", "fbbutton", 86, 86,
             [](Canvas& c, bool p) { tileButton(c, icons::people, "INVITE", hex(0x3B5BA8), p); });
    // Lives in its own folder, although its frames belong to the lobby sheet. That works because
    // sheets list bare file names without a folder.
    cat.twin("playBtnKeys", "playbutton", 280, 96,
             [](Canvas& c, bool p) { button(c, "PLAY", colors::green, p, nullptr, 0.5); });
    cat.add("lobbyAssests", "arearpopup_base.png", 520, 360, [](Canvas& c) {
        textBoard(c, "BONUS COINS", {"Coins have been added for you!", "Tap THANKS to collect them."}, 110,
                  20);
        // A pair of gold coins on the left of the amount line, which the game writes a touch right of
        // the middle at 35 % of the height.
        const double lineY = c.height() * 0.65;
        // The factor 0.65 is 1 - 0.35: the game measures from the bottom, the canvas from the top,
        // so the line lies at 360 * 0.65 = 234. The coins are centred at x 88.4 and 124.8, one 4
        // pixels below the line and one 2 above it, and the right one is painted last.
        coin(c, c.width() * 0.17, lineY + 4, 20);
        coin(c, c.width() * 0.24, lineY - 2, 20);
    });
    cat.wordButton("lobbyAssests", "thanksbutton", 190, 62, "THANKS", colors::green);

    // ---- Table selection.
    cat.add("TableSelection", "selectyourtable_nametab.png", 470, 66,
            [](Canvas& c) { ribbon(c, "SELECT YOUR TABLE", hex(0xB3202C)); });
    struct Pick {
        // Points to a string literal, so it stays valid in the copies that the draw functions
        // keep.
        const char* stem;
        int kind;
        std::vector<long long> chips;
    };
    // In the last three rows the number in the stem is the lowest chip of the tile: decks3_500
    // begins with 500. Plain decks3 begins with 100. These rows share kind 3 and differ only in
    // their chips, so the stem and the chip list have to be edited as a pair.
    const Pick picks[6] = {
        {"decks1", 1, {10, 20, 50, 100}},
        {"decks2", 2, {50, 100, 500, 1000}},
        {"decks3", 3, {100, 500, 5000, 10000}},
        {"decks3_500", 3, {500, 5000, 10000, 50000}},
        {"decks3_5000", 3, {5000, 10000, 50000, 100000}},
        {"decks3_10000", 3, {10000, 50000, 100000, 500000}},
    };
    for (const Pick& p : picks)
        cat.twin("TableSelection", p.stem, 292, 392,
                 [p](Canvas& c, bool pressed) { tablePick(c, p.kind, p.chips, pressed); });
    cat.twin("TableSelection", "homebutton", 72, 72,
             [](Canvas& c, bool p) { roundButton(c, icons::home, colors::blue, p); });

    // ---- Daily challenges and milestones.
    cat.add("DailyChallenge", "Daliy_base.png", 900, 700, [](Canvas& c) {
        board(c, "DAILY CHALLENGES", hex(0x1F2D4C), hex(0x0A1020), 14);
        TextStyle st;
        st.px = 15;
        st.align = Align::Right;
        st.letterSpacing = 1.5;
        st.color = palette::goldLight.alpha(0.85);
        // The words end at x 482, just before the countdown that is written while the game runs.
        // In the daily preview that text starts at 92 + 0.55 * 840 = 554 on the screen, which is
        // 492 on this board, as its left edge is at 62. Its height there is 636.1 from the bottom,
        // or about 98 below the board's top edge at 734, the same as here.
        c.text("NEW TASKS IN", 482, 98, st);
    });
    // Buyers are shown twice the prizes of non-buyers, 5000 against 2500 and so on. The two
    // pictures have one size because either one fills the same place on the board.
    cat.add("DailyChallenge", "buyer_scorebar_base.png", 840, 130, [](Canvas& c) {
        prizeLadder(c, {5000, 10000, 100000}, true);
    });
    cat.add("DailyChallenge", "non_buyer_scorebar_base.png", 840, 130, [](Canvas& c) {
        prizeLadder(c, {2500, 5000, 50000}, false);
    });
    // Track and fill must keep the same size: the fill is laid on the track at the same centre,
    // and any difference would show at the edges. The same holds for the smaller pair, 300 by 18,
    // further down.
    cat.add("DailyChallenge", "upperbar.png", 560, 22, progressTrack);
    cat.add("DailyChallenge", "upperbar_fill.png", 560, 22,
            [](Canvas& c) { progressFill(c, hex(0xF2B705)); });
    cat.add("DailyChallenge", "baseOfList.png", 860, 92, listRow);
    cat.add("DailyChallenge", "square.png", 44, 44, [](Canvas& c) { checkSquare(c, false); });
    cat.add("DailyChallenge", "squarewith_tick.png", 44, 44, [](Canvas& c) { checkSquare(c, true); });
    cat.add("DailyChallenge", "lowerBar.png", 300, 18, progressTrack);
    // The small b in this name and the capital B in lowerBar.png are both part of the names used
    // elsewhere, which matters on file systems that tell upper from lower case.
    cat.add("DailyChallenge", "lowerbar_fill.png", 300, 18,
            [](Canvas& c) { progressFill(c, hex(0x34C25E)); });
    cat.add("DailyChallenge", "dailyChallenge_pop_bg.png", 560, 400, milestoneBoard);
    cat.wordButton("DailyChallenge", "collect_btn", 200, 64, "COLLECT", colors::green);

    // ---- Shared popup pieces.
    cat.add("GameMenu", "closebutton.png", 58, 58,
            [](Canvas& c) { roundButton(c, icons::cross, colors::red, false); });
    cat.wordButton("GameMenu", "okbutton", 150, 58, "OK", colors::green);

    // ---- Coin store.
    cat.add("IAPAssests", "chipsstore_tablebase.png", 540, 620,
            [](Canvas& c) { board(c, "", hex(0x1B2A48), hex(0x080E1C)); });
    cat.add("IAPAssests", "girlIAP.png", 260, 560, hostess);
    cat.add("IAPAssests", "chipsstore_nametab.png", 420, 84,
            [](Canvas& c) { ribbon(c, "CHIP STORE", hex(0x1F5FB0)); });
    cat.add("IAPAssests", "offerexpires_nametab.png", 460, 84, [](Canvas& c) {
        // The last two arguments are the place of the clock, as fractions of width and height from
        // the top left. The store preview writes the time at 0.74 of the width and 0.7 of the
        // height from the bottom, which is 0.3 from the top. Move one and the other must follow.
        countdownTab(c, "OFFER ENDS IN", hex(0xB3202C), true, 0.74, 0.3);
        TextStyle st;
        st.px = 17;
        st.letterSpacing = 3;
        st.color = palette::white;
        c.text("TRIPLE COINS ON EVERY PACK", c.width() / 2, c.height() * 0.72, st);
    });
    cat.add("IAPAssests", "firstimeuser_nametab.png", 420, 84,
            [](Canvas& c) { ribbon(c, "FIRST TIME OFFER", hex(0x6A2FB8)); });
    cat.add("IAPAssests", "doublebonanza_nametab.png", 420, 84,
            [](Canvas& c) { ribbon(c, "DOUBLE BONANZA", hex(0x6A2FB8)); });
    // Triple coins are 200% on top of the regular amount, so this badge goes into the offerExpire
    // sheets. The 100% badge belongs to the doubled packs.
    cat.add("IAPAssests", "200bonus.png", 120, 120,
            [](Canvas& c) { badge(c, "200%", "BONUS", hex(0xC62828)); });
    cat.add("IAPAssests", "100bonus.png", 120, 120,
            [](Canvas& c) { badge(c, "100%", "BONUS", hex(0x6A2FB8)); });
    cat.twin("IAPAssests", "IAPcrossbutton", 60, 60,
             [](Canvas& c, bool p) { roundButton(c, icons::cross, colors::red, p); });
    cat.wordButton("IAPAssests", "iapbuybutton", 112, 52, "BUY", colors::green);
    for (const Pack& p : kPacks) {
        // The amounts are worked out here so that the draw functions capture plain numbers and not
        // the loop's reference. For the first pack they are 10000, 30000 and 20000.
        long long c1 = p.coins, c3 = p.coins * 3, c2 = p.coins * 2;
        std::string price = p.price;
        cat.add("IAPAssests", p.regular, 500, 88, [=](Canvas& c) { packBar(c, c1, c1, price, 151); });
        // The first amount is what the buyer gets, the second the regular amount to compare it
        // with. On the regular bar above both are equal. The last argument goes with the style,
        // not with the pack, and the compact cards below use the same three.
        cat.add("IAPAssests", p.offerExpire, 500, 88, [=](Canvas& c) { packBar(c, c3, c1, price, 152); });
        cat.add("IAPAssests", p.firstTime, 500, 88, [=](Canvas& c) { packBar(c, c2, c1, price, 153); });
    }
    // The compact popups show the three largest packs under the "outOfCredit_" prefix.
    for (int i = 3; i < 6; ++i) {
        const Pack& p = kPacks[i];
        long long c1 = p.coins;
        std::string price = p.price;
        // The prefix is made a std::string first because two plain C strings can't be joined with
        // +. sheetCatalog builds the same names with the same prefix, for example
        // outOfCredit_5lakh_bar.png, so both places must change together.
        cat.add("IAPAssests", std::string("outOfCredit_") + p.regular, 200, 240,
                [=](Canvas& c) { packCard(c, c1, c1, price, 151); });
        cat.add("IAPAssests", std::string("outOfCredit_") + p.offerExpire, 200, 240,
                [=](Canvas& c) { packCard(c, c1 * 3, c1, price, 152); });
        cat.add("IAPAssests", std::string("outOfCredit_") + p.firstTime, 200, 240,
                [=](Canvas& c) { packCard(c, c1 * 2, c1, price, 153); });
    }
    // Wide enough for three pack cards side by side: 3 * 200 = 600, which leaves 14 pixels at
    // either end.
    cat.add("IAPAssests", "outofcredit_base.png", 628, 440,
            [](Canvas& c) { board(c, "", hex(0x1B2A48), hex(0x080E1C)); });
    cat.add("IAPAssests", "outofcredits_nametab.png", 320, 64,
            [](Canvas& c) { ribbon(c, "OUT OF CREDITS", hex(0xB3202C)); });
    cat.add("IAPAssests", "buymorecredits_nametab.png", 320, 64,
            [](Canvas& c) { ribbon(c, "BUY MORE CREDITS", hex(0x1F5FB0)); });
    // The flag is false here and true on the tabs whose words lead up to a time, such as TIME
    // LEFT.
    cat.add("IAPAssests", "specialoffer_tab.png", 380, 50,
            [](Canvas& c) { countdownTab(c, "SPECIAL OFFER", hex(0x6A2FB8), false); });
    cat.add("IAPAssests", "timeremaining_tab.png", 380, 50,
            [](Canvas& c) { countdownTab(c, "TIME LEFT", hex(0xB3202C), true); });
    cat.wordButton("IAPAssests", "seemorebutton", 200, 56, "SEE MORE", colors::blue);
    cat.add("IAPAssests", "deal_default_bg_buyer.png", 680, 480, [](Canvas& c) { dealBackground(c, true); });
    cat.add("IAPAssests", "deal_default_bg_nonBuyer.png", 680, 480,
            [](Canvas& c) { dealBackground(c, false); });
    cat.wordButton("IAPAssests", "deal_buy_btn", 232, 70, "BUY NOW", colors::green);
    cat.add("IAPAssests", "inapppurchasesuccess_base.png", 520, 360, purchaseSuccess);

    // ---- Settings, about, statistics.
    cat.add("settings", "setting_base.png", 660, 580,
            [](Canvas& c) { board(c, "SETTINGS", hex(0x1F2D4C), hex(0x0A1020)); });
    // plate knows no pressed state, so the twin gets its look from two darker colours. The row
    // carries no words or icon; those are separate pictures laid over it.
    cat.twin("settings", "settingbtnbase", 600, 76, [](Canvas& c, bool p) {
        plate(c, p ? hex(0x182238) : hex(0x2C3A5C), p ? hex(0x0A0F1A) : hex(0x141C30));
    });
    cat.add("settings", "about_us_icon.png", 50, 50,
            [](Canvas& c) { icons::info(c, 25, 25, 48, palette::goldLight); });
    cat.add("settings", "feedbackbutton.png", 50, 50, [](Canvas& c) {
        // A speech bubble. Its body reaches from y 6 to y 38, and the tail starts at y 36 and 37,
        // inside the body, so no gap shows where the two meet.
        c.roundRect(3, 6, 44, 32, 8);
        c.color(palette::goldLight);
        c.fill();
        // Drops whatever path or current point is left, so that the tail is a shape of its own. It
        // is filled with the colour set for the body, which is still in force.
        cairo_new_path(c.cr());
        cairo_move_to(c.cr(), 12, 36);
        cairo_line_to(c.cr(), 10, 47);
        cairo_line_to(c.cr(), 22, 37);
        cairo_close_path(c.cr());
        c.fill();
        // The three dots go into one path and are filled together, at x 14, 25 and 36, around the
        // middle of the picture. Their colour is the first one of the settings board, so they look
        // like holes in the bubble.
        for (int i = 0; i < 3; ++i) c.circle(14 + i * 11, 22, 3);
        c.color(hex(0x1F2D4C));
        c.fill();
    });
    cat.add("settings", "musicbutton.png", 50, 50,
            [](Canvas& c) { icons::music(c, 25, 25, 46, palette::goldLight); });
    cat.add("settings", "coach_icon.png", 50, 50,
            [](Canvas& c) { icons::question(c, 25, 25, 46, palette::goldLight); });
    cat.add("settings", "soundbutton.png", 50, 50,
            [](Canvas& c) { icons::speaker(c, 25, 25, 46, palette::goldLight); });
    cat.add("settings", "onbutton.png", 96, 44, [](Canvas& c) { toggle(c, true); });
    cat.add("settings", "offbutton.png", 96, 44, [](Canvas& c) { toggle(c, false); });
    // The envelope is painted after the button so that it lies on top of it. Being drawn outside
    // button, it has to follow the press by itself: its centre moves from y 21 to 22.5.
    cat.twin("settings", "emailSend", 96, 44, [](Canvas& c, bool p) {
        button(c, "", colors::blue, p);
        icons::envelope(c, 48, 21 + (p ? 1.5 : 0), 30, palette::white);
    });
    cat.add("settings", "supportid_bar.png", 320, 40,
            [](Canvas& c) { plate(c, hex(0x05080E, 0.9), hex(0x1A2132, 0.9)); });
    cat.add("statistics", "stat_base.png", 640, 560,
            [](Canvas& c) { board(c, "STATISTICS", hex(0x1F2D4C), hex(0x0A1020)); });
    cat.add("statistics", "nametab_base.png", 580, 58,
            [](Canvas& c) { plate(c, hex(0x2C3A5C, 0.96), hex(0x141C30, 0.96)); });
    cat.wordButton("statistics", "resetbutton", 170, 56, "RESET", colors::orange);
    cat.add("AboutUsPopup", "about_us_bg.png", 600, 420, [](Canvas& c) {
        textBoard(c, "ABOUT US",
                  {"Cardoria Blackjack", "Play casino blackjack against the dealer",
                   "on up to three seats at once.", "Coins in the game have no cash value."},
                  120, 20);
    });
    cat.wordButton("AboutUsPopup", "about_us_privacy_btn", 212, 56, "PRIVACY POLICY", colors::blue);
    cat.wordButton("AboutUsPopup", "about_us_terms_btn", 212, 56, "TERMS OF SERVICE", colors::blue);

    // ---- Friend invites.
    cat.add("fbInvitePop", "invitefriend_lowerbase.png", 1024, 768, inviteBackground);
    cat.add("fbInvitePop", "invitefriendname.png", 430, 66,
            [](Canvas& c) { ribbon(c, "INVITE FRIENDS", hex(0x3B5BA8)); });
    cat.add("fbInvitePop", "invitefriend_base.png", 660, 500,
            [](Canvas& c) { board(c, "", hex(0x1B2A48), hex(0x080E1C)); });
    cat.add("fbInvitePop", "sendcoinbase.png", 170, 560, coinColumn);
    cat.add("fbInvitePop", "get100coinnametab.png", 170, 52,
            [](Canvas& c) { ribbon(c, "500 EACH", hex(0xB3202C)); });
    cat.add("fbInvitePop", "numberWithoutCoin.png", 124, 44, [](Canvas& c) { coinSlot(c, false); });
    cat.add("fbInvitePop", "numberWithCoin.png", 124, 44, [](Canvas& c) { coinSlot(c, true); });
    cat.add("fbInvitePop", "coin.png", 36, 36, [](Canvas& c) { coin(c, 18, 17, 15); });
    cat.add("fbInvitePop", "inviteprofilebase.png", 300, 84, [](Canvas& c) { friendTile(c, false); });
    cat.add("fbInvitePop", "inviteprofilebase_tick.png", 300, 84, [](Canvas& c) { friendTile(c, true); });
    cat.add("fbInvitePop", "profilepic.png", 64, 64, profilePicture);
    cat.add("fbInvitePop", "searchbar.png", 520, 56, searchBar);
    cat.add("fbInvitePop", "searchbar_center.png", 460, 40, searchField);
    cat.wordButton("fbInvitePop", "invitebutton", 220, 64, "INVITE", hex(0x3B5BA8));
    cat.add("fbInvitePop", "selectbutton.png", 190, 50,
            [](Canvas& c) { button(c, "SELECT ALL", colors::teal, false, icons::tick); });
    cat.add("fbInvitePop", "unselectbutton.png", 190, 50,
            [](Canvas& c) { button(c, "UNSELECT ALL", colors::grey, false, icons::cross); });
    cat.add("fbInvitePop", "inviteAcceptBG.png", 640, 420, [](Canvas& c) {
        board(c, "FRIENDS JOINED", hex(0x1F2D4C), hex(0x0A1020));
        // The factors are multiplied by the size of this very entry, giving x 76.8 and y 369.6.
        // Change the numbers along with the entry's width and height.
        coin(c, 640 * 0.12, 420 * 0.88, 18);
    });

    // ---- More apps and rating.
    cat.add("moreapps", "moreappsbg.png", 1024, 768, moreAppsBackground);
    cat.add("moreapps", "gamedevelopvelmoro_bar.png", 520, 72,
            [](Canvas& c) { ribbon(c, "MORE GAMES", hex(0x6A2FB8)); });
    cat.add("moreapps", "morenamebase.png", 900, 104, appRow);
    cat.add("moreapps", "default_appicon.png", 84, 84, appIcon);
    cat.twin("moreapps", "downloadbutton", 176, 58,
             [](Canvas& c, bool p) { button(c, "DOWNLOAD", colors::green, p, icons::download); });
    cat.add("android_appRater", "android_apprater_bg.png", 560, 420, [](Canvas& c) {
        textBoard(c, "RATE CARDORIA", {"Enjoying the game?", "Tap a star to tell us how much."}, 112, 20);
    });
    cat.wordButton("android_appRater", "android_submitbutton", 200, 54, "SUBMIT", colors::green);
    cat.wordButton("android_appRater", "android_nothanksbutton", 200, 54, "NO THANKS", colors::grey);
    cat.add("android_appRater", "bg_mail_us.png", 520, 380, [](Canvas& c) {
        textBoard(c, "TELL US MORE",
                  {"We are sorry you did not love it.", "Send us a mail: what should we improve?"}, 118, 18);
    });
    // The pressed pictures of these two buttons carry a prefix, pressed_, where twin would add the
    // suffix _tap, so each state is added by hand.
    cat.add("android_appRater", "btn_send_mail.png", 200, 56,
            [](Canvas& c) { button(c, "SEND MAIL", colors::blue, false, icons::envelope); });
    cat.add("android_appRater", "pressed_btn_send_mail.png", 200, 56,
            [](Canvas& c) { button(c, "SEND MAIL", colors::blue, true, icons::envelope); });
    cat.add("android_appRater", "btn_done.png", 200, 56,
            [](Canvas& c) { button(c, "DONE", colors::grey, false); });
    cat.add("android_appRater", "pressed_btn_done.png", 200, 56,
            [](Canvas& c) { button(c, "DONE", colors::grey, true); });
    // The empty and the filled star have one size, so a rating is shown by changing the picture in
    // place.
    cat.add("rating_popup", "star_bg.png", 60, 60, [](Canvas& c) { ratingStar(c, false); });
    cat.add("rating_popup", "star_rate.png", 60, 60, [](Canvas& c) { ratingStar(c, true); });

    // ---- Instructions.
    cat.add("InstructionPage", "instruction_base.png", 1024, 768, instructionBackground);
    cat.add("InstructionPage", "instructiontext_base.png", 880, 600, instructionPanel);
    for (int i = 1; i <= 4; ++i)
        cat.add("InstructionPage", "instruction_" + std::to_string(i) + ".png", 820, 540,
                [i](Canvas& c) { instructionPage(c, i); });

    // ---- Hourly bonus coin flight: Coinfly001 .. Coinfly0099, then Coinfly0100 .. Coinfly0116.
    for (int i = 1; i <= 116; ++i) {
        // The longest name, Coinfly0116.png, takes 16 characters with its closing zero, so 32
        // leaves room.
        char name[32];
        // The number isn't padded: 9 gives Coinfly009.png, 10 gives Coinfly0010.png and 100 gives
        // Coinfly0100.png. Names therefore differ in length, and sorting them as text puts frame
        // 10 right after frame 1; code that plays the flight has to count, not sort.
        std::snprintf(name, sizeof name, i < 100 ? "Coinfly00%d.png" : "Coinfly0%d.png", i);
        cat.add("coinsRender", name, 256, 384, [i](Canvas& c) { coinFlight(c, i); });
    }
    return cat.list;
}

// Only names are put together here; nothing is drawn and nothing checks that a frame exists. Each
// frame has to match the file name of a picture from imageCatalog, whatever folder that picture is
// in: closebutton.png comes from GameMenu, yet it is listed in sheets under IAPAssests. Frames
// keep the order in which they are written.
std::vector<SheetEntry> sheetCatalog() {
    // Repeated in all three store sheets, so each store page finds its buttons in its own sheet.
    // popupPieces does the same for the three compact popups.
    std::vector<std::string> storeButtons = {"iapbuybutton.png", "iapbuybutton_tap.png", "IAPcrossbutton.png",
                                             "IAPcrossbutton_tap.png"};
    std::vector<std::string> popupPieces = {"outofcredits_nametab.png", "buymorecredits_nametab.png",
                                            "seemorebutton.png", "seemorebutton_tap.png", "closebutton.png"};
    // Takes the first list by value and appends to that copy. The lists passed in stay unchanged,
    // which is needed because storeButtons and popupPieces are used for three sheets each.
    auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    std::vector<std::string> regular, offer, first, regularSmall, offerSmall, firstSmall;
    for (int i = 0; i < 6; ++i) {
        regular.push_back(kPacks[i].regular);
        offer.push_back(kPacks[i].offerExpire);
        first.push_back(kPacks[i].firstTime);
        // The same three packs for which imageCatalog draws compact cards. If one limit moves
        // without the other, the sheets name cards that don't exist or leave some out.
        if (i >= 3) {
            regularSmall.push_back(std::string("outOfCredit_") + kPacks[i].regular);
            offerSmall.push_back(std::string("outOfCredit_") + kPacks[i].offerExpire);
            firstSmall.push_back(std::string("outOfCredit_") + kPacks[i].firstTime);
        }
    }
    // The joined lists read as packs, then the sheet's own title pieces, then the shared buttons.
    // buyChipsRes gets 6 + 1 + 4 = 11 frames, and each of the compact popup sheets 3 + 2 + 5 = 10.
    return {
        {"TableSelection/TableSelectionPage.plist",
         {"decks1.png", "decks1_tap.png", "decks2.png", "decks2_tap.png", "decks3.png", "decks3_tap.png",
          "selectyourtable_nametab.png", "homebutton.png", "homebutton_tap.png"}},
        {"lobbyAssests/LobbyRes.plist",
         {"dailychallengebutton.png",
          "dailychallengebutton_tap.png",
          "collectbonusbutton.png",
          "collectbonusbutton_tap.png",
          "timerbutton.png",
          "settingsbutton.png",
          "settingsbutton_tap.png",
          "moreappsbutton.png",
          "moreappsbutton_tap.png",
          "buychipsbuttonLobby.png",
          "buychipsbuttonLobby_tap.png",
          "highscoreanroidbutton.png",
          "highscoreanroidbutton_tap.png",
          "highscoreanroidbutton_amazom.png",
          "highscoreanroidbutton_tap_amazon.png",
          "statbutton.png",
          "instructionbutton.png",
          "instructionbutton_tap.png",
          "fbbutton.png",
          "fbbutton_tap.png",
          "playbutton.png",
          "playbutton_tap.png"}},
        {"IAPAssests/buyChipsRes.plist", join(join(regular, {"chipsstore_nametab.png"}), storeButtons)},
        {"IAPAssests/offerExpireRes.plist",
         join(join(offer, {"offerexpires_nametab.png", "200bonus.png"}), storeButtons)},
        {"IAPAssests/FirstTimeUserRes.plist",
         join(join(first, {"firstimeuser_nametab.png", "doublebonanza_nametab.png", "100bonus.png"}),
              storeButtons)},
        {"IAPAssests/OutOfCreditBuyChips.plist",
         join(join(regularSmall, {"specialoffer_tab.png", "100bonus.png"}), popupPieces)},
        {"IAPAssests/OutOfCreditOfferExpire.plist",
         join(join(offerSmall, {"timeremaining_tab.png", "200bonus.png"}), popupPieces)},
        {"IAPAssests/OutOfCreditFirstTime.plist",
         join(join(firstSmall, {"specialoffer_tab.png", "100bonus.png"}), popupPieces)},
    };
}

}  // namespace assetgen
