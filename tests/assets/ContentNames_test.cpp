// Every content name of the game resolves through the game's search paths: the names the game's
// screens are built from, the numbered families, and every resource name written in the game's
// own sources (so code added later is held to the same rule).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "AssetTree.h"

using namespace assettest;

namespace {

// Checks the content names of the game against the content tree, both from lists kept here and
// from the game's sources. The fixed names in this array and the expanded names of families() go
// through resolve(), where an empty path means the name was not found. The source scan collects
// quoted resource names and sends each one down one of two ways: a complete name is resolved
// directly, while a pattern or a suffix must first be found as a key in families(). The last test
// skips the engine's lookup and walks the tree on disk to compare bare file names. A name built at
// run time therefore belongs in families(), not in this array.
const char* const kNamedContent[] = {"100bonus.png",
                                     "10thousand_bar.png",
                                     "15lakh_bar_offerexpire.png",
                                     "1lakh20thousand_bar_offerexpire.png",
                                     "1lakh50thousand_bar.png",
                                     "1million_bar.png",
                                     "1million_bar_firsttime.png",
                                     "200bonus.png",
                                     "20thousand_bar_firsttime.png",
                                     "2million_bar.png",
                                     "2million_bar_firsttime.png",
                                     "30thousand_bar_offerexpire.png",
                                     "3lakh_bar_firsttime.png",
                                     "3million_bar_offerexpire.png",
                                     "40thousand_bar.png",
                                     "4lakh50thousand_bar_offerexpire.png",
                                     "4million_bar_firsttime.png",
                                     "5lakh_bar.png",
                                     "6million_bar_offerexpire.png",
                                     "80thousand_bar_firsttime.png",
                                     "AboutUsPopup/about_us_bg.png",
                                     "AboutUsPopup/about_us_privacy_btn.png",
                                     "AboutUsPopup/about_us_privacy_btn_tap.png",
                                     "AboutUsPopup/about_us_terms_btn.png",
                                     "AboutUsPopup/about_us_terms_btn_tap.png",
                                     "BlackJackCoinSound.mp3",
                                     "Coinfly001.png",
                                     "Daliy_base.png",
                                     "FirstTimeUserRes.plist",
                                     "IAPcrossbutton.png",
                                     "IAPcrossbutton_tap.png",
                                     "InstructionPage/instruction_base.png",
                                     "InstructionPage/instructiontext_base.png",
                                     "LobbyRes.plist",
                                     "OutOfCreditBuyChips.plist",
                                     "OutOfCreditFirstTime.plist",
                                     "OutOfCreditOfferExpire.plist",
                                     "TableSelectionPage.plist",
                                     "about_us_icon.png",
                                     "android_appRater/android_apprater_bg.png",
                                     "android_appRater/android_nothanksbutton.png",
                                     "android_appRater/android_nothanksbutton_tap.png",
                                     "android_appRater/android_submitbutton.png",
                                     "android_appRater/android_submitbutton_tap.png",
                                     "android_appRater/bg_mail_us.png",
                                     "android_appRater/btn_done.png",
                                     "android_appRater/btn_send_mail.png",
                                     "android_appRater/pressed_btn_done.png",
                                     "android_appRater/pressed_btn_send_mail.png",
                                     "arearpopup_base.png",
                                     "arrow.png",
                                     "background.mp3",
                                     "balancebutton.png",
                                     "baseOfList.png",
                                     "bkj_on_bust.mp3",
                                     "bkj_on_card_fold.mp3",
                                     "bkj_on_loss.mp3",
                                     "bkj_on_push.mp3",
                                     "bkj_on_win.mp3",
                                     "bottom_panel.png",
                                     "button_glow.png",
                                     "button_tap.mp3",
                                     "buyChipsRes.plist",
                                     "buychipsbutton.png",
                                     "buychipsbuttonLobby.png",
                                     "buychipsbuttonLobby_tap.png",
                                     "buychipsbutton_tap.png",
                                     "buyer_scorebar_base.png",
                                     "buymorecredits_nametab.png",
                                     "card-collector.png",
                                     "card-holder.png",
                                     "card_back.png",
                                     "card_clear.mp3",
                                     "card_deal.mp3",
                                     "card_flip.mp3",
                                     "chips100000_s.png",
                                     "chips10000_s.png",
                                     "chips1000_s.png",
                                     "chips100_s.png",
                                     "chips10_s.png",
                                     "chips1_s.png",
                                     "chips20_s.png",
                                     "chips500000_s.png",
                                     "chips50000_s.png",
                                     "chips5000_s.png",
                                     "chips500_s.png",
                                     "chips50_s.png",
                                     "chips5_s.png",
                                     "chips_base.png",
                                     "chips_collect.mp3",
                                     "chips_glow.png",
                                     "chips_place.mp3",
                                     "chipsetBoard.png",
                                     "chipsstore_nametab.png",
                                     "chipsstore_tablebase.png",
                                     "circle.png",
                                     "circle_glow.png",
                                     "clearbetsbutton.png",
                                     "clearbetsbutton_tap.png",
                                     "closebutton.png",
                                     "coin.png",
                                     "collectCoins.mp3",
                                     "collect_btn.png",
                                     "collect_btn_tap.png",
                                     "collectbonusbutton.png",
                                     "collectbonusbutton_tap.png",
                                     "comingCard.mp3",
                                     "currentbalance.png",
                                     "dailyChallenge_pop_bg.png",
                                     "dailychallengebutton.png",
                                     "dailychallengebutton_tap.png",
                                     "deal_buy_btn.png",
                                     "deal_buy_btn_tap.png",
                                     "deal_default_bg_buyer.png",
                                     "deal_default_bg_nonBuyer.png",
                                     "deal_timebar.png",
                                     "dealbutton.png",
                                     "dealbutton_tap.png",
                                     "decks1.png",
                                     "decks1_tap.png",
                                     "decks2.png",
                                     "decks2_tap.png",
                                     "decks3.png",
                                     "decks3_10000.png",
                                     "decks3_10000_tap.png",
                                     "decks3_500.png",
                                     "decks3_5000.png",
                                     "decks3_5000_tap.png",
                                     "decks3_500_tap.png",
                                     "decks3_tap.png",
                                     "declineallbutton.png",
                                     "declineallbutton_tap.png",
                                     "declinebutton.png",
                                     "declinebutton_tap.png",
                                     "doublebonanza_nametab.png",
                                     "doublebutton.png",
                                     "doublebutton_tap.png",
                                     "emailSend.png",
                                     "emailSend_tap.png",
                                     "evenbutton.png",
                                     "evenbutton_tap.png",
                                     "fbbutton.png",
                                     "fbbutton_tap.png",
                                     "feedbackbutton.png",
                                     "firstimeuser_nametab.png",
                                     "fonts/gadugib.ttf",
                                     "game-playbg_blue.png",
                                     "game-playbg_red.png",
                                     "gamelogo.png",
                                     "gameplayBG.png",
                                     "get100coinnametab.png",
                                     "girlIAP.png",
                                     "highscoreanroidbutton.png",
                                     "highscoreanroidbutton_amazom.png",
                                     "highscoreanroidbutton_tap.png",
                                     "highscoreanroidbutton_tap_amazon.png",
                                     "hintbutton.png",
                                     "hintbutton_tap.png",
                                     "hitbutton.png",
                                     "hitbutton_tap.png",
                                     "homebutton.png",
                                     "homebutton_tap.png",
                                     "iapbuybutton.png",
                                     "iapbuybutton_tap.png",
                                     "inapppurchasesuccess_base.png",
                                     "instructionbutton.png",
                                     "instructionbutton_tap.png",
                                     "insurebutton.png",
                                     "insurebutton_tap.png",
                                     "inviteAcceptBG.png",
                                     "invitebutton.png",
                                     "invitebutton_tap.png",
                                     "invitefriend_base.png",
                                     "invitefriend_lowerbase.png",
                                     "invitefriendname.png",
                                     "inviteprofilebase.png",
                                     "inviteprofilebase_tick.png",
                                     "loading_base.png",
                                     "loading_icon.png",
                                     "lobbybg.png",
                                     "lowerBar.png",
                                     "lowerbar_fill.png",
                                     "lowerpanel.png",
                                     "maxmin_bar.png",
                                     "menubase.png",
                                     "menubutton.png",
                                     "menubutton_tap.png",
                                     "moreapps/default_appicon.png",
                                     "moreapps/downloadbutton.png",
                                     "moreapps/downloadbutton_tap.png",
                                     "moreapps/gamedevelopvelmoro_bar.png",
                                     "moreapps/moreappsbg.png",
                                     "moreapps/morenamebase.png",
                                     "moreappsbutton.png",
                                     "moreappsbutton_tap.png",
                                     "music_split.mp3",
                                     "music_table.mp3",
                                     "musicbutton.png",
                                     "nametab_base.png",
                                     "newgamebutton.png",
                                     "newgamebutton_tap.png",
                                     "non_buyer_scorebar_base.png",
                                     "note_base.png",
                                     "numberWithCoin.png",
                                     "numberWithoutCoin.png",
                                     "offbutton.png",
                                     "offerExpireRes.plist",
                                     "offerexpires_nametab.png",
                                     "okbutton.png",
                                     "okbutton_tap.png",
                                     "onbutton.png",
                                     "outofcredit_base.png",
                                     "outofcredits_nametab.png",
                                     "playbutton.png",
                                     "playbutton_tap.png",
                                     "profilepic.png",
                                     "rating_popup/star_bg.png",
                                     "rating_popup/star_rate.png",
                                     "rebet2button.png",
                                     "rebet2button_tap.png",
                                     "rebetbutton.png",
                                     "rebetbutton_tap.png",
                                     "resetbutton.png",
                                     "resetbutton_tap.png",
                                     "scorebar.png",
                                     "searchbar.png",
                                     "searchbar_center.png",
                                     "seemorebutton.png",
                                     "seemorebutton_tap.png",
                                     "selectbutton.png",
                                     "selectyourtable_nametab.png",
                                     "sendcoinbase.png",
                                     "setting_base.png",
                                     "settingbtnbase.png",
                                     "settingbtnbase_tap.png",
                                     "settingsbutton.png",
                                     "settingsbutton_tap.png",
                                     "sidechangetablebutton.png",
                                     "sidechangetablebutton_tap.png",
                                     "sidehomebutton.png",
                                     "sidehomebutton_tap.png",
                                     "sidesettingbutton.png",
                                     "sidesettingbutton_tap.png",
                                     "soundbutton.png",
                                     "specialoffer_tab.png",
                                     "splitbutton.png",
                                     "splitbutton_tap.png",
                                     "square.png",
                                     "squarewith_tick.png",
                                     "standbutton.png",
                                     "standbutton_tap.png",
                                     "stat_base.png",
                                     "statbutton.png",
                                     "supportid_bar.png",
                                     "surrenderbutton.png",
                                     "surrenderbutton_tap.png",
                                     "tableselection_bg.png",
                                     "tapcircle.png",
                                     "thanksbutton.png",
                                     "thanksbutton_tap.png",
                                     "timerbutton.png",
                                     "timeremaining_tab.png",
                                     "titleart.png",
                                     "unselectbutton.png",
                                     "upperbar.png",
                                     "upperbar_fill.png",
                                     "valuebox.png"};

// The denominations chipImages() turns into file names. A value added here demands a normal image
// at once, and a pressed one as well when it is 10 or more, because the families built from this
// array are resolved by the tests.
const long long kChipValues[] = {1, 5, 10, 20, 50, 100, 500, 1000, 5000, 10000, 50000, 100000, 500000};

// Both ends are included, so range("card", 0, 51, ".png") gives 52 names from card0.png to
// card51.png. Numbers are written without padding, which means that leading zeros must be part of
// the prefix. When from is greater than to the result is empty, and a family built that way would
// check nothing.
std::vector<std::string> range(const std::string& prefix, int from, int to, const std::string& suffix) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back(prefix + std::to_string(i) + suffix);
    return out;
}

// Builds the names of one state of the chips. The normal state gives 13 names, one for each entry
// of kChipValues; the pressed state gives 11, because 1 and 5 are left out.
std::vector<std::string> chipImages(bool pressed) {
    std::vector<std::string> out;
    // The lower bound applies to the pressed state only. For 5 the normal call adds chips5_s.png
    // and the pressed call adds nothing; for 10 they add chips10_s.png and chips10_s_tap.png.
    for (long long v : kChipValues)
        if (!pressed || v >= 10)
            out.push_back("chips" + std::to_string(v) + (pressed ? "_s_tap.png" : "_s.png"));
    return out;
}

// Names built at run time, by their pattern (printf conversions written as %d) or by the fixed
// piece the code appends to a value.
const std::map<std::string, std::vector<std::string>>& families() {
    // The table is built once, on the first call, and later calls return the same object, so the
    // references and iterators the tests take from it stay valid. A key must be spelled exactly as
    // normalisedPattern() returns it, since the source scan looks it up by equality. The value is
    // the full list of names that the key can stand for.
    static const std::map<std::string, std::vector<std::string>> table = [] {
        std::map<std::string, std::vector<std::string>> t;
        t["card%d.png"] = range("card", 0, 51, ".png");
        // The numbers are not padded to one width, so the two zeros stay in front of two digits as
        // well: 1 gives Coinfly001.png and 99 gives Coinfly0099.png. From 100 on the names carry a
        // single zero, as in Coinfly0100.png, and that needs the separate key below.
        t["Coinfly00%d.png"] = range("Coinfly00", 1, 99, ".png");
        t["Coinfly0%d.png"] = range("Coinfly0", 100, 116, ".png");
        t["InstructionPage/instruction_%d.png"] = range("InstructionPage/instruction_", 1, 4, ".png");
        // The key is the literal without its folder, but the names to resolve carry it, because
        // InstructionPage is not one of the folders in searchPaths(). Both instruction keys thus
        // check the same four files.
        t["instruction_%d.png"] = range("InstructionPage/instruction_", 1, 4, ".png");
        t["chips%d_s.png"] = chipImages(false);
        t["chips%d_s_tap.png"] = chipImages(true);
        // These two keys are suffixes, for code that appends the ending to a value instead of
        // using a conversion. The scan sends a literal here because of its leading underscore, and
        // the names checked are those of the matching chips%d pattern.
        t["_s.png"] = chipImages(false);
        t["_s_tap.png"] = chipImages(true);
        // The text that fills a %s cannot be counted through like a number, so the possible values
        // are written out. The first becomes outOfCredit_5lakh_bar.png. The nine names without the
        // prefix are also in kNamedContent, which makes the plain and the prefixed image separate
        // requirements.
        std::vector<std::string> packs;
        for (const char* p :
             {"5lakh_bar.png", "1million_bar.png", "2million_bar.png", "15lakh_bar_offerexpire.png",
              "3million_bar_offerexpire.png", "6million_bar_offerexpire.png", "1million_bar_firsttime.png",
              "2million_bar_firsttime.png", "4million_bar_firsttime.png"})
            packs.push_back(std::string("outOfCredit_") + p);
        // This key has no file extension, so it can never equal a literal kept by
        // collectLiterals(), which requires one. Its names are checked through the walk over
        // families() in the first test.
        t["outOfCredit_%s"] = packs;
        return t;
    }();
    return table;
}

// printf conversions of integers, all written as %d.
std::string normalisedPattern(const std::string& literal) {
    // Brings the spellings of a plain integer conversion to one key: chips%lld_s.png and
    // chips%i_s.png both become chips%d_s.png. The optional group accepts one length modifier, and
    // the match falls back from l to ll when a second l follows. A conversion with a width, such
    // as %02d, or one of another kind, such as %s, is left as it is and needs a key with that same
    // spelling.
    return std::regex_replace(literal, std::regex("%(l|ll|z|h)?[diu]"), "%d");
}

// The string literals of a source file that name a resource.
void collectLiterals(const fs::path& file, std::set<std::string>& out) {
    // A file that cannot be opened adds nothing and raises no error here, because the failed
    // stream leaves the text empty.
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // Matches a quoted run on a single line. A backslash takes the next character with it, so an
    // escaped quote does not end the literal. The raw string needs its own delimiter because the
    // pattern itself contains a closing parenthesis followed by a quote, which would end a plain
    // raw string early. Both patterns are static, so they are compiled once and not again for each
    // source file.
    static const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
    // At least one character must stand before the extension, and it may be a letter, a digit, an
    // underscore or a percent sign. That keeps coin.png, card%d.png and the suffix _s.png. The
    // ending is case-sensitive, so a literal ending in .PNG is not collected.
    static const std::regex resource(R"re(^[A-Za-z0-9_%][A-Za-z0-9_%./-]*\.(png|plist|mp3|ttf)$)re");
    // The text needs a variable of its own, because the regex iterator and its matches point into
    // this string for the whole loop; iterators into a temporary would dangle.
    std::string s = text.str();
    // The search works on raw text and knows nothing of the language: quoted names inside comments
    // count too, and adjacent literals that the compiler would join are seen as separate pieces.
    // Each search goes on after the closing quote of the previous match, so quotes are paired in
    // order. Since a match cannot cross a line break, an unpaired quote affects only its own line.
    for (auto it = std::sregex_iterator(s.begin(), s.end(), literal); it != std::sregex_iterator(); ++it) {
        // Group 1 is the text between the quotes, with any escapes still as written in the source.
        // The set then drops repeats, so a name used in many files is checked and reported once.
        std::string value = (*it)[1];
        // Messages carry spaces, paths of the file system start with a slash, ".png" alone is an
        // extension test: none of them names a resource.
        if (std::regex_match(value, resource)) out.insert(value);
    }
}

// Adds nothing to ContentTest but gives these tests their suite name. The inherited SetUp installs
// the content root and the search paths before each test, and TearDown destroys the lookup object
// afterwards, so resolve() starts from the same state each time.
class ContentNames : public ContentTest {};

}  // namespace

// Uses EXPECT rather than ASSERT so that one run lists all missing names instead of stopping at
// the first. For a family the message also gives its key, which shows the pattern that produced
// the name.
TEST_F(ContentNames, EveryNamedFileResolvesThroughTheSearchPaths) {
    for (const char* name : kNamedContent) EXPECT_NE(resolve(name), "") << name;
    for (const auto& family : families())
        for (const std::string& name : family.second)
            EXPECT_NE(resolve(name), "") << name << " of " << family.first;
}

// Works in two steps: first it gathers the literals of both source folders into one set, then it
// resolves them. Collecting first removes duplicates across files and gives the failures a sorted
// order.
TEST_F(ContentNames, EveryResourceNameInTheGameSourcesResolves) {
    std::set<std::string> literals;
    for (const char* dir : {"Classes", "platform"}) {
        // The folders are taken from the source root set at build time, so the result does not
        // depend on the directory the test is started from.
        fs::path base = fs::path(CARDORIA_SOURCE_DIR) / dir;
        // With an error code the walk reports trouble through ec instead of throwing. A folder
        // that cannot be opened gives no files, and an error while advancing ends the walk of that
        // folder; names already gathered are kept.
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(base, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            // The comparison below is exact, so only these four endings in lower case are read.
            // Sources of another kind must be added to the condition before their names are
            // checked.
            std::string ext = it->path().extension().string();
            if (it->is_regular_file() && (ext == ".cpp" || ext == ".h" || ext == ".mm" || ext == ".java"))
                collectLiterals(it->path(), literals);
        }
    }
    // Without this the test would pass with nothing checked if neither folder yielded a name, for
    // instance because the source root was wrong. It is an ASSERT because the loop below has no
    // meaning for an empty set.
    ASSERT_FALSE(literals.empty()) << "no resource names found in the game's sources";
    for (const std::string& literal : literals) {
        // Decides whether the literal is a whole file name. coin.png is resolved as it stands;
        // card%d.png and _s.png are only parts of names and go to families(). Reading the first
        // character needs no check for an empty string, because collectLiterals() keeps only
        // literals with a character before the extension. A real file whose name began with an
        // underscore would also be treated as a suffix and need an entry in the table.
        bool formatted = literal.find('%') != std::string::npos || literal[0] == '_';
        if (!formatted) {
            EXPECT_NE(resolve(literal), "")
                << literal << " is named in the game's sources but not in the content";
            continue;
        }
        // The literal is normalised for the lookup only; the messages keep the spelling found in
        // the source, so it can be searched for there.
        auto family = families().find(normalisedPattern(literal));
        if (family == families().end()) {
            // An unknown pattern fails the test, because its range of values cannot be worked out
            // from the literal. The failure is not fatal, and the loop goes on to report the
            // remaining literals.
            ADD_FAILURE() << literal << " builds names at run time; list its range in families()";
            continue;
        }
        // Repeats the resolving done for the table in the first test, but names the source literal
        // in the message, which ties a missing image to the code that asks for it.
        for (const std::string& name : family->second)
            EXPECT_NE(resolve(name), "") << name << " of " << literal;
    }
}

// Needs no fixture, since filesWithExtension() reads the tree directly and the engine's search
// order plays no part.
TEST(ContentTree, NoTwoFilesShareABareName) {
    // A second file of the same name would be shadowed by the first one on the search path.
    std::map<std::string, std::string> seen;
    // The extension is part of the compared name, so coin.png and a coin.plist would not clash;
    // one map can serve all four kinds.
    for (const char* ext : {".png", ".plist", ".mp3", ".ttf"})
        for (const std::string& path : filesWithExtension(ext)) {
            // Only the last part of the path counts. Files in folders outside searchPaths(), such
            // as InstructionPage, are held to the rule as well, so Cards/a.png and
            // InstructionPage/a.png would fail.
            std::string base = fs::path(path).filename().string();
            // emplace() does not replace an existing entry: for a repeated name fresh is false and
            // it points to the path stored first. With three files of one name the second and the
            // third are both reported against the first.
            auto [it, fresh] = seen.emplace(base, path);
            EXPECT_TRUE(fresh) << path << " and " << it->second;
        }
    // Guards against an empty or wrong content root, where filesWithExtension() returns empty
    // lists and the loop would find no clash. The map holds distinct names, so at least 401 of
    // them are needed to pass.
    EXPECT_GT(seen.size(), 400u);
}
