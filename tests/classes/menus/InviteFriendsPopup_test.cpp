/*
 * Plays both ends of the invite screen: it delivers friends lists, send confirmations and accepted
 * requests as messages from the Java side, taps through the popup, and reads what goes back out in
 * InvitePeer. A friends list delivered before the popup opens is shown at once; without one the
 * popup first probes the network and then asks for a login. Invitations leave in batches, each
 * following one waiting for the confirmation of the one before. Accepted requests are paid on a
 * collect screen that the lobby opens by itself. popup() looks the screen up on each call, so it
 * also tells whether the screen is still open.
 */
#include "menus/InviteFriendsPopup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "MenuSceneFixture.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"
#include "menus/Lobby.h"
#include "menus/RemoteSprite.h"
#include "player/BalanceChange.h"

using engine::Node;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// The Java side as the invite screen sees it: the messages it is sent, with their parameters.
class InvitePeer : public NativePeer {
public:
    // Stands in for the call into Java and keeps the messages a test cares about. Calls to other
    // methods, text that does not parse to a map, messages without a name and analytics events are
    // passed over, yet each still returns true, so the game sees its call succeed.
    bool callStaticStringMethod(const std::string&, const std::string& method,
                                const std::string& text) override {
        if (method != NDKHelper::kReceiveMethod) return true;
        Value message;
        if (!engine::json::parse(text, message) || message.getType() != Value::Type::MAP) return true;
        const ValueMap& map = message.asValueMap();
        auto name = map.find("calling_method_name");
        if (name == map.end() || name->second.asString() == "getAnalyticsEvents") return true;
        auto params = map.find("calling_method_params");
        // A message without parameters is kept with a null Value, which is how the login request
        // is checked later.
        sent.push_back({name->second.asString(), params == map.end() ? Value() : params->second});
        return true;
    }
    std::vector<std::pair<std::string, Value>> sent;
    // The invitations among the recorded messages, oldest first. Other messages in between do not
    // shift the numbering, so batches()[1] is the second batch sent.
    std::vector<ValueMap> batches() const {
        std::vector<ValueMap> found;
        for (const auto& message : sent)
            if (message.first == "sendInvitedToUsers") found.push_back(message.second.asValueMap());
        return found;
    }
};

// A friends list as the Java side sends it: ids "f0", "f1", ... and the given first names.
std::string friendsMessage(const std::vector<std::string>& names, const std::string& pictureOfFirst = "") {
    // The names go into the JSON as they are, so a name with a quote or a backslash would break
    // the message.
    std::string list;
    for (size_t index = 0; index < names.size(); ++index) {
        if (index) list += ",";
        list += R"({"id":"f)" + std::to_string(index) + R"(","first_name":")" + names[index] + "\"";
        if (index == 0 && !pictureOfFirst.empty())
            list += R"(,"picture":{"data":{"url":")" + pictureOfFirst + "\"}}";
        list += "}";
    }
    return R"({"calling_method_name":"receiveFacebookFriends","calling_method_params":{"result":[)" + list +
           "]}}";
}

class InviteFriendsPopupTest : public MenuSceneFixture {
protected:
    // The peer is a member, so a fresh one with an empty record serves each test. It is installed
    // after the base setup, so that it is the one in place when the test body runs.
    void SetUp() override {
        MenuSceneFixture::SetUp();
        NativePeer::install(&peer);
    }
    // Goes in by the entry point for messages from the Java side, then runs a frame so that the
    // screen can react before the test looks at it.
    void deliver(const std::string& text) {
        NDKHelper::receiveMessage(text);
        runFrame();
    }
    Lobby* openLobby() {
        openScene(kSceneLobby);
        lobby = dynamic_cast<Lobby*>(runningScene()->getChildByTag(Lobby::kTag));
        return lobby;
    }
    // Searched by tag on each call and not kept, since the tests close and reopen the screen. It
    // is null before a lobby exists and after the popup has closed; the helpers below that use it
    // need an open popup.
    InviteFriendsPopup* popup() const {
        return lobby ? dynamic_cast<InviteFriendsPopup*>(lobby->getChildByTag(InviteFriendsPopup::kTag))
                     : nullptr;
    }
    // The lobby with the invite screen open on friends of these names.
    InviteFriendsPopup* openWithFriends(const std::vector<std::string>& names) {
        // The list has to arrive before the popup opens. The other way round, the popup finds no
        // list and starts with the network probe.
        deliver(friendsMessage(names));
        openLobby();
        lobby->openInviteFriendsPopup();
        runFrame();
        return popup();
    }
    // A slot counts when it has the filled tag and is visible. The tag is set before the coin has
    // landed, so a slot can count while its picture is still the empty one.
    int filledSlots() const {
        int filled = 0;
        for (engine::Sprite* slot : popup()->getCoinSlots())
            if (slot->getTag() == InviteFriendsPopup::kFilledSlotTag && slot->isVisible()) ++filled;
        return filled;
    }
    std::string counter() const { return popup()->getCounterLabel()->getString(); }
    // The Java side's word that the last batch went out. The popup answers by marking that batch
    // as invited and sending the next one, if anybody is left.
    void confirmSent() {
        deliver(R"({"calling_method_name":"fbInviteSendSucessfully","calling_method_params":{}})");
    }

    InvitePeer peer;
    Lobby* lobby = nullptr;
};

}  // namespace

// Three and twelve friends lie on either side of the ten coin slots: 3 fill three, 12 fill ten.
TEST_F(InviteFriendsPopupTest, OpensWithEveryFriendSelected) {
    for (size_t friends : {3u, 12u}) {
        std::vector<std::string> names(friends, "Pal");
        ASSERT_NE(openWithFriends(names), nullptr);
        EXPECT_EQ(popup()->getTag(), 10007);
        EXPECT_FALSE(lobby->isKeyBackEnabled());
        const std::string all = std::to_string(friends);
        EXPECT_EQ(counter(), all + "/ " + all + " Friends Selected");
        EXPECT_EQ(filledSlots(), std::min<int>(int(friends), 10));
        EXPECT_EQ(popup()->getFriendButton(0)->getImageName(), "inviteprofilebase_tick.png");
        // With everybody selected, the toggle offers the opposite, to unselect all.
        EXPECT_EQ(popup()->getSelectToggle()->getTag(), InviteFriendsPopup::kUnselectAllTag);
        // Two to a row, the first on the left.
        EXPECT_LT(popup()->getFriendButton(0)->getPositionX(), popup()->getFriendButton(1)->getPositionX());
        EXPECT_FLOAT_EQ(popup()->getFriendButton(0)->getPositionY(),
                        popup()->getFriendButton(1)->getPositionY());
        EXPECT_GT(popup()->getFriendButton(0)->getPositionY(), popup()->getFriendButton(2)->getPositionY());
        tap(findTag(popup(), InviteFriendsPopup::kCloseTag));
        EXPECT_EQ(popup(), nullptr);
        EXPECT_TRUE(lobby->isKeyBackEnabled());
    }
}

TEST_F(InviteFriendsPopupTest, TappingFriendsFillsAndEmptiesTheCoinColumn) {
    ASSERT_NE(openWithFriends(std::vector<std::string>(12, "Pal")), nullptr);
    // Everybody starts selected, so the first tap on the toggle empties the selection and the taps
    // below can count up from 0.
    tap(popup()->getSelectToggle());
    EXPECT_EQ(popup()->getSelectToggle()->getTag(), InviteFriendsPopup::kSelectAllTag);
    EXPECT_EQ(popup()->getSelectToggle()->getImageName(), "selectbutton.png");
    EXPECT_EQ(counter(), "0/ 12 Friends Selected");
    EXPECT_EQ(filledSlots(), 0);
    for (size_t index = 0; index < 8; ++index) tap(popup()->getFriendButton(index));
    // The lower rows are under the view's edge: scrolled into sight first.
    popup()->getFriendsView()->jumpToBottom();
    tap(popup()->getFriendButton(8));
    EXPECT_EQ(filledSlots(), 9);
    // The tenth selected fills the tenth slot; its coin drops into the slot first.
    tap(popup()->getFriendButton(9));
    EXPECT_EQ(filledSlots(), 10);
    EXPECT_EQ(popup()->getCoinSlots()[9]->getImageName(), "numberWithoutCoin.png");
    runFor(0.3);
    EXPECT_EQ(popup()->getCoinSlots()[9]->getImageName(), "numberWithCoin.png");
    // The eleventh leaves the column full, and so does going back from eleven to ten.
    tap(popup()->getFriendButton(10));
    EXPECT_EQ(filledSlots(), 10);
    EXPECT_EQ(counter(), "11/ 12 Friends Selected");
    tap(popup()->getFriendButton(10));
    EXPECT_EQ(filledSlots(), 10);
    EXPECT_EQ(popup()->getFriendButton(10)->getImageName(), "inviteprofilebase.png");
    // From ten to nine one slot empties.
    tap(popup()->getFriendButton(9));
    EXPECT_EQ(filledSlots(), 9);
    EXPECT_EQ(counter(), "9/ 12 Friends Selected");
    tap(popup()->getSelectToggle());
    EXPECT_EQ(counter(), "12/ 12 Friends Selected");
    EXPECT_EQ(filledSlots(), 10);
    // One sound for each tap: the toggle twice, the first eight friends, then the ninth, the
    // tenth, the eleventh twice and the tenth again, 2 + 8 + 5 = 15. Scrolling makes none.
    EXPECT_EQ(soundsPlayed("button_tap.mp3"), 15u);
}

// The search ignores case and finds the letters anywhere in the name: "an" is in Anna, Dan and
// JOANNE but not in Bob.
TEST_F(InviteFriendsPopupTest, SearchShowsTheNamesHoldingTheTypedLetters) {
    ASSERT_NE(openWithFriends({"Anna", "Dan", "Bob", "JOANNE"}), nullptr);
    engine::ui::TextField* field = popup()->getSearchField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getPlaceHolder(), "Enter Name");
    tap(field);
    // Typed text goes to the field through the event dispatcher, so the field must have taken the
    // input first.
    ASSERT_TRUE(field->isAttached());
    auto shown = [this] {
        std::vector<bool> visible;
        for (size_t index = 0; index < 4; ++index)
            visible.push_back(popup()->getFriendButton(index)->isVisible());
        return visible;
    };
    director()->getEventDispatcher()->dispatchTextInput("a");
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false, true}));
    director()->getEventDispatcher()->dispatchTextInput("n");
    EXPECT_EQ(field->getString(), "an");
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false, true}));
    // A friend hidden by the search carries tag 8, unlike one already invited, who gets 6.
    EXPECT_EQ(popup()->getFriendButton(2)->getTag(), 8);
    // The shown ones close up: Anna and Dan in the first row, JOANNE under Anna.
    EXPECT_FLOAT_EQ(popup()->getFriendButton(3)->getPositionX(), popup()->getFriendButton(0)->getPositionX());
    EXPECT_LT(popup()->getFriendButton(3)->getPositionY(), popup()->getFriendButton(0)->getPositionY());
    // The selection stays as it was.
    EXPECT_EQ(counter(), "4/ 4 Friends Selected");
    // The field now holds "anx", which no name contains.
    director()->getEventDispatcher()->dispatchTextInput("x");
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(findText(popup(), InviteFriendsPopup::kNoFriendsText), nullptr) << "a search is not the end";
    // Deleting back to nothing shows everybody again.
    for (int key = 0; key < 3; ++key) {
        // Three presses for the three letters typed, each with its release.
        director()->getEventDispatcher()->dispatchKey(engine::EventKeyboard::KeyCode::KEY_BACKSPACE, true);
        director()->getEventDispatcher()->dispatchKey(engine::EventKeyboard::KeyCode::KEY_BACKSPACE, false);
    }
    EXPECT_EQ(field->getString(), "");
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true}));
    // At most fifteen letters.
    director()->getEventDispatcher()->dispatchTextInput("abcdefghijklmnopqrst");
    // Twenty letters come in one piece; the first fifteen are kept and the rest cut off, so the
    // text is not refused as a whole.
    EXPECT_EQ(field->getString(), "abcdefghijklmno");
}

TEST_F(InviteFriendsPopupTest, ALargeSelectionGoesOutInBatchesOfFifty) {
    // Inviting friends is one of today's challenges.
    store()->setStringForKey("daily_Chanllenge_Points", "#1,#2,#4,#8,#11,#12,");
    store()->setStringForKey("daily_challenge_time", std::to_string(kStartTime));
    ASSERT_NE(openWithFriends(std::vector<std::string>(120, "Pal")), nullptr);
    EXPECT_EQ(counter(), "120/ 120 Friends Selected");
    tap(popup()->getInviteButton());
    // One batch of the three, 50 + 50 + 20, is out so far: the next waits for the confirmation.
    ASSERT_EQ(peer.batches().size(), 1u);
    // Decimal list index -> the friend's id, the first fifty in list order.
    ValueMap first = peer.batches()[0];
    EXPECT_EQ(first.size(), 50u);
    EXPECT_EQ(first["0"], Value("f0"));
    EXPECT_EQ(first["49"], Value("f49"));
    // Index 50 belongs to the second batch; finding it here would mean that friend is invited
    // twice.
    EXPECT_EQ(first.count("50"), 0u);
    confirmSent();
    ASSERT_EQ(peer.batches().size(), 2u);
    ValueMap second = peer.batches()[1];
    EXPECT_EQ(second.size(), 50u);
    // The keys go on from the first batch, because they are places in the whole list and not in
    // the batch.
    EXPECT_EQ(second["50"], Value("f50"));
    // The 50 confirmed friends leave the selection, 120 - 50 = 70, while the total stays at 120.
    // Seventy still fill all ten slots.
    EXPECT_EQ(counter(), "70/ 120 Friends Selected");
    EXPECT_EQ(filledSlots(), 10);
    EXPECT_FALSE(popup()->getFriendButton(0)->isVisible());
    EXPECT_EQ(popup()->getFriendButton(0)->getTag(), 6);
    // The confirmation moves the challenge and not the tap on the invite button. A batch of fifty
    // counts as one here, which is enough for the task's "1/1".
    EXPECT_EQ(UserDefaultsClass::getInstance()->getDailyCounters().invites, 1);
    ASSERT_NE(taskBanner(), nullptr);
    EXPECT_NE(findText(taskBanner(), "1/1"), nullptr);
    confirmSent();
    ASSERT_EQ(peer.batches().size(), 3u);
    ValueMap third = peer.batches()[2];
    EXPECT_EQ(third.size(), 20u);
    EXPECT_EQ(third["119"], Value("f119"));
    confirmSent();
    EXPECT_EQ(peer.batches().size(), 3u) << "nobody is left to send";

    // Everybody invited: the board says so, and the invite button stops reacting.
    EXPECT_NE(findText(popup(), InviteFriendsPopup::kNoFriendsText), nullptr);
    EXPECT_FALSE(popup()->getCounterLabel()->isVisible());
    EXPECT_FALSE(popup()->getSelectToggle()->isVisible());
    EXPECT_EQ(popup()->getInviteButton()->getImageName(), "invitebutton_tap.png");
    tap(popup()->getInviteButton());
    EXPECT_EQ(peer.batches().size(), 3u);
    EXPECT_EQ(filledSlots(), 0);

    // Invited friends are marked for this popup only: reopened, everybody is selected again.
    backKey();
    ASSERT_EQ(popup(), nullptr);
    lobby->openInviteFriendsPopup();
    EXPECT_EQ(counter(), "120/ 120 Friends Selected");
    EXPECT_TRUE(popup()->getFriendButton(0)->isVisible());
}

// A confirmation may come without a batch on its way. It must not take the selected friends for
// invited ones, which would hide them unsent, nor start a batch that nobody asked for.
TEST_F(InviteFriendsPopupTest, AConfirmationWithNothingUnderWaySendsNothing) {
    ASSERT_NE(openWithFriends({"Anna", "Dan"}), nullptr);
    confirmSent();
    EXPECT_TRUE(peer.batches().empty());
    EXPECT_EQ(counter(), "2/ 2 Friends Selected");
    EXPECT_TRUE(popup()->getFriendButton(0)->isVisible());
}

// An empty list is still a list: the popup says there are no friends and does not probe the
// network or ask for a login.
TEST_F(InviteFriendsPopupTest, NoFriendsSaysSoAndTheInviteButtonIsDead) {
    ASSERT_NE(openWithFriends({}), nullptr);
    EXPECT_NE(findText(popup(), InviteFriendsPopup::kNoFriendsText), nullptr);
    EXPECT_EQ(popup()->getInviteButton()->getTag(), 0);
    tap(popup()->getInviteButton());
    EXPECT_TRUE(peer.batches().empty());
}

TEST_F(InviteFriendsPopupTest, WithoutAListItProbesThenAsksTheJavaSideToLogIn) {
    openLobby();
    // Nothing answers the probe: the player is told, and the loader stays.
    lobby->openInviteFriendsPopup();
    // The probe is a request of its own, so a few frames pass before its failure reaches the
    // popup.
    runFrames(3);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(http->requests().back().url, "http://config.test/probe");
    EXPECT_EQ(
        engine::Device::recordedMessageBoxes(),
        (std::vector<engine::Device::MessageBoxCall>{{"No Internet", "Check your Internet Connection"}}));
    EXPECT_NE(findImage(popup(), "loading_base.png"), nullptr);
    // A failed probe ends the matter: no login is asked for while the network does not answer.
    EXPECT_TRUE(peer.sent.empty());
    backKey();
    EXPECT_EQ(popup(), nullptr);

    // A list arriving before the probe fails (the Java side sends one after its login) is shown
    // without a word about the network.
    engine::Device::clearRecorded();
    lobby->openInviteFriendsPopup();
    // Handed straight to the bridge, without deliver(), so that no frame runs between opening the
    // popup and the list's arrival. The friend has an id and no first name, and still counts.
    NDKManager::getInstance()->receiveFacebookFriends(
        nullptr, Value(ValueMap{{"result", Value(ValueVector{Value(ValueMap{{"id", Value("7")}})})}}));
    runFor(0.6);
    EXPECT_TRUE(engine::Device::recordedMessageBoxes().empty());
    EXPECT_EQ(counter(), "1/ 1 Friends Selected");
    backKey();
    ASSERT_EQ(popup(), nullptr);
    // The bridge node keeps the list between popups, so it has to go for the next popup to start
    // without one.
    NDKManager::destroyInstance();  // no list held again
    NativePeer::install(&peer);

    // With an answer the Java side is asked to log in; its list arrives and is shown half a second later.
    http->respond("http://config.test/probe", engine::network::FakeHttpTransport::Answer::status(204));
    lobby->openInviteFriendsPopup();
    runFrames(3);
    ASSERT_EQ(peer.sent.size(), 1u);
    EXPECT_EQ(peer.sent[0].first, "loginButtonClicked");
    EXPECT_TRUE(peer.sent[0].second.isNull());
    deliver(friendsMessage({"Anna", "Dan"}));
    // The list is in but not yet shown. The wait below is 0.6 seconds, just past the half second
    // the popup takes.
    EXPECT_EQ(popup()->getFriendButton(0), nullptr);
    runFor(0.6);
    ASSERT_NE(popup()->getFriendButton(1), nullptr);
    // The loader goes away with the list's arrival, where the failed probe above left it standing.
    EXPECT_EQ(findImage(popup(), "loading_base.png"), nullptr);
    EXPECT_EQ(counter(), "2/ 2 Friends Selected");
    EXPECT_TRUE(engine::Device::recordedMessageBoxes().empty());
    // A later list (another login) replaces the one shown.
    deliver(friendsMessage({"Cy", "Di", "Ed"}));
    runFor(0.6);
    EXPECT_EQ(counter(), "3/ 3 Friends Selected");
    EXPECT_NE(findText(popup(), "Ed"), nullptr);
    EXPECT_EQ(findText(popup(), "Anna"), nullptr);
}

TEST_F(InviteFriendsPopupTest, PicturesFitTheirFrameAndAFriendWithoutOneShowsThePlaceholder) {
    // The bytes of a real picture from the game's resources serve as the download, so that
    // decoding succeeds.
    std::ifstream file(engine::FileUtils::getInstance()->fullPathForFilename("lobbybg.png"),
                       std::ios::binary);
    const std::string big((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(big.empty());
    http->respond("http://img.test/anna", engine::network::FakeHttpTransport::Answer::status(200, big));
    // The request itself succeeds with status 200; it is the content that cannot be decoded, so
    // the status alone must not count as a picture.
    http->respond("http://img.test/text", engine::network::FakeHttpTransport::Answer::status(200, "<html>"));
    // Five entries, of which three become friends: one without an id and one that is not even a
    // map are dropped, and neither stops the rest from loading.
    deliver(R"({"calling_method_name":"receiveFacebookFriends","calling_method_params":{"result":[
        {"id":"1","first_name":"Anna","picture":{"data":{"url":"http://img.test/anna"}}},
        {"id":"2","first_name":"Dan"},
        {"id":"3","first_name":"Bob","picture":{"data":{"url":"http://img.test/text"}}},
        {"first_name":"No id"}, "not a friend"]}})");
    openLobby();
    lobby->openInviteFriendsPopup();
    runFrames(10);
    EXPECT_EQ(counter(), "3/ 3 Friends Selected");
    // The friend's picture is taken to be a sprite directly under the button at z-order 1, which
    // separates it from the button's other children. Moving it to another layer would make this
    // return null.
    auto pictureOf = [this](size_t index) {
        return dynamic_cast<engine::Sprite*>(find(popup()->getFriendButton(index), [](Node* n) {
            return dynamic_cast<engine::Sprite*>(n) && n->getParent() &&
                   dynamic_cast<engine::ui::Button*>(n->getParent()) && n->getLocalZOrder() == 1;
        }));
    };
    auto* anna = dynamic_cast<RemoteSprite*>(pictureOf(0));
    ASSERT_NE(anna, nullptr);
    EXPECT_TRUE(anna->isDownloaded());
    // The frame is 72 percent of the button's height, and both sides of the scaled picture have to
    // fit in it. The 0.01 leaves room for float rounding.
    const float frame = popup()->getFriendButton(0)->getContentSize().height * 0.72f;
    EXPECT_LE(anna->getBoundingBox().size.width, frame + 0.01f);
    EXPECT_LE(anna->getBoundingBox().size.height, frame + 0.01f);
    engine::Sprite* dan = pictureOf(1);
    ASSERT_NE(dan, nullptr);
    EXPECT_EQ(dynamic_cast<RemoteSprite*>(dan), nullptr) << "no address, nothing to download";
    EXPECT_EQ(dan->getImageName(), "profilepic.png");
    // Bytes that are not a picture leave the placeholder.
    auto* bob = dynamic_cast<RemoteSprite*>(pictureOf(2));
    ASSERT_NE(bob, nullptr);
    EXPECT_FALSE(bob->isDownloaded());
    EXPECT_EQ(bob->getImageName(), "profilepic.png");
}

// Each accepted request pays 500, so three pay 1500. An id counts when it was sent before and has
// not been paid yet: r4 was sent but not accepted, and r9 was accepted but never sent, so neither
// adds anything.
TEST_F(InviteFriendsPopupTest, ThreeAcceptedRequestsPayFifteenHundredOnce) {
    store()->setStringForKey("previous_RequestIds", "r1,r2,r3,r4");
    const std::string accepted =
        R"({"calling_method_name":"UserFacebookFriendsList","calling_method_params":{"data":[
        {"id":"r1","name":"Anna"},{"id":"r2","name":"Dan"},{"id":"r3","name":"Bob"},{"id":"r9","name":"Never asked"}]}})";
    NDKManager::getInstance();
    deliver(accepted);
    deliver(accepted);  // the same list twice
    // Read before the lobby opens, so that a payment made on opening, ahead of the tap, would show
    // up in the sum below.
    const uint64_t before = DataModel::sharedDataModel()->getUserTotalAmount();
    // The lobby opens on the collect screen.
    openLobby();
    ASSERT_NE(popup(), nullptr);
    EXPECT_NE(findText(popup(), "1500"), nullptr);
    EXPECT_NE(findText(popup(), "Anna,"), nullptr);
    EXPECT_NE(findText(popup(), "Dan,"), nullptr);
    EXPECT_NE(findText(popup(), "Bob"), nullptr);
    EXPECT_EQ(findText(popup(), "Never asked"), nullptr);
    // One line, read from the left.
    EXPECT_FLOAT_EQ(findText(popup(), "Anna,")->getPositionY(), findText(popup(), "Bob")->getPositionY());
    EXPECT_LT(findText(popup(), "Anna,")->getPositionX(), findText(popup(), "Dan,")->getPositionX());
    std::vector<BalanceChange> heard;
    engine::EventDispatcher* events = director()->getEventDispatcher();
    engine::EventListenerCustom* listener =
        events->addCustomEventListener(DataModel::kBalanceChangedEvent, [&heard](engine::EventCustom* event) {
            // The change is copied, because the event's data is not the test's to keep after the
            // callback returns.
            heard.push_back(*static_cast<const BalanceChange*>(event->getUserData()));
        });
    tap(findTag(popup(), InviteFriendsPopup::kCollectTag));
    // The listener writes into the local vector, so it must be gone before this function ends.
    events->removeEventListener(listener);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_TRUE(lobby->isKeyBackEnabled());
    EXPECT_EQ(DataModel::sharedDataModel()->getUserTotalAmount(), before + 1500);
    // One change of the balance, and it says why.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].amount(), 1500u);
    EXPECT_EQ(heard[0].reason, BalanceReason::InviteReward);
    // The paid ids are stored, each with a closing comma. This record is what stops a second
    // payment after the objects in memory are gone.
    EXPECT_EQ(store()->getStringForKey("unique_Id_fbFriends", ""), "r1,r2,r3,");

    // The same requests delivered again pay nothing, now or after a new launch.
    deliver(accepted);
    EXPECT_TRUE(NDKManager::getInstance()->getAcceptedRequestNames().empty());
    // A new lobby has nothing to collect, so it opens without the collect screen.
    openLobby();
    EXPECT_EQ(popup(), nullptr);
    // A new profile reads the paid ids back from the store.
    AppAnalyticsHandler::destroyInstance();
    deliver(accepted);
    EXPECT_TRUE(NDKManager::getInstance()->getAcceptedRequestNames().empty());
    EXPECT_EQ(DataModel::sharedDataModel()->getUserTotalAmount(), before + 1500);
}
