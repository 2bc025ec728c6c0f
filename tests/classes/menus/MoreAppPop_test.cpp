/*
 * Checks the popup that lists more apps, from the lobby button that opens it to the store page a
 * row leads to. A fake transport holds the answer for the list's request; opening the popup sends
 * that request, and a later frame delivers the answer as rows or as a message box. The answer must
 * therefore be registered before the popup opens. Tests that close the popup look for it afresh
 * afterwards, since the stored pointer no longer stands for a live node.
 */
#include "menus/MoreAppPop.h"

#include <gtest/gtest.h>

#include "MenuSceneFixture.h"
#include "engine/nodes/MenuItem.h"
#include "engine/ui/ScrollView.h"
#include "menus/Lobby.h"
#include "menus/RemoteSprite.h"

using engine::Node;
using engine::network::FakeHttpTransport;

class MoreAppPopTest : public MenuSceneFixture {
protected:
    // The maker_app_id of the test settings, "maker app&id=1", as one escaped query value: space
    // becomes %20, & becomes %26 and = becomes %3D. The fake transport is given its answer under
    // this exact URL.
    static constexpr const char* kRequest =
        "http://config.test/appconfig/moreapps.php?appid=maker%20app%26id%3D1";

    // Goes through the lobby's own button, so the lobby gives up and regains the back key as in
    // play. On return the request is out but its answer has not been handled yet.
    MoreAppPop* open() {
        openScene(kSceneLobby);
        lobby = dynamic_cast<Lobby*>(runningScene()->getChildByTag(Lobby::kTag));
        tap(findTag(lobby, Lobby::kMoreAppsTag));
        popup = findPopup();
        return popup;
    }
    // Searches the tree on each call and gives null once the popup is closed, which is how the
    // tests detect closing.
    MoreAppPop* findPopup() const {
        return dynamic_cast<MoreAppPop*>(
            find(lobby, [](Node* n) { return dynamic_cast<MoreAppPop*>(n) != nullptr; }));
    }
    MoreAppPop* openWithAnswer(FakeHttpTransport::Answer answer) {
        http->respond(kRequest, std::move(answer));
        open();
        // This extra frame delivers the answer; without it the popup would still be waiting.
        runFrame();
        return popup;
    }
    // Download buttons from the top of the list down.
    std::vector<Node*> downloadButtons() const {
        std::vector<Node*> buttons;
        // A std::function, because the lambda calls itself by name to descend through the
        // children.
        std::function<void(Node*)> walk = [&](Node* node) {
            if (dynamic_cast<engine::MenuItem*>(node) &&
                node->getImageName() == "moreapps/downloadbutton.png")
                buttons.push_back(node);
            for (Node* child : node->getChildren()) walk(child);
        };
        walk(popup);
        // Sorted by world position, since a button's own coordinates are relative to its row.
        // World y grows upwards, so the larger value comes first.
        std::sort(buttons.begin(), buttons.end(), [](Node* a, Node* b) {
            return a->convertToWorldSpace(engine::Vec2::ZERO).y >
                   b->convertToWorldSpace(engine::Vec2::ZERO).y;
        });
        return buttons;
    }
    Lobby* lobby = nullptr;
    MoreAppPop* popup = nullptr;
};

TEST_F(MoreAppPopTest, ThreeAppsShowThreeRowsFirstAtTheTop) {
    openWithAnswer(FakeHttpTransport::Answer::status(200, R"([
        {"server_app_title":"First","server_app_link":"com.maker.first","server_app_image":"http://img.test/1.png"},
        {"server_app_title":"Second","server_app_link":"com.maker.second"},
        {"server_app_title":"Third","server_app_link":"x&id=evil#top"}])"));
    ASSERT_NE(popup, nullptr);
    // The list's request, then the icons' pictures.
    ASSERT_GE(http->requests().size(), 1u);
    EXPECT_EQ(http->requests()[0].url, kRequest);
    // Starts from the parent of the title, so the icon found belongs to the first app's row.
    auto* icon = dynamic_cast<RemoteSprite*>(find(findText(popup, "First")->getParent(), [](Node* n) {
        return dynamic_cast<RemoteSprite*>(n) != nullptr;
    }));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getURL(), "http://img.test/1.png");
    EXPECT_EQ(popup->getAppRowCount(), 3);
    const auto buttons = downloadButtons();
    ASSERT_EQ(buttons.size(), 3u);
    // The tag is the app's index in the answer, so tags 0 and 2 at the two ends show that the rows
    // keep the server's order.
    EXPECT_EQ(buttons[0]->getTag(), 0);
    EXPECT_EQ(buttons[2]->getTag(), 2);
    EXPECT_GT(findText(popup, "First")->convertToWorldSpace(engine::Vec2::ZERO).y,
              findText(popup, "Third")->convertToWorldSpace(engine::Vec2::ZERO).y);

    // The link goes into the store page's query as a value.
    tap(buttons[2]);
    // Escaping keeps & = and # inside the id; left raw, they would add a second id parameter and
    // cut the rest off as a fragment.
    EXPECT_EQ(engine::Device::recordedURLs(),
              std::vector<std::string>{"https://play.google.com/store/apps/details?id=x%26id%3Devil%23top"});
    EXPECT_EQ(findPopup(), nullptr);
    EXPECT_TRUE(lobby->isKeyBackEnabled());
    EXPECT_EQ(soundsPlayed("button_tap.mp3"), 1u) << "only the lobby's own tap sounds";
}

TEST_F(MoreAppPopTest, AppWithoutLinkOnlyClosesAndItemsThatAreNotObjectsAreSkipped) {
    openWithAnswer(
        FakeHttpTransport::Answer::status(200, R"([{"server_app_title":"No link"}, 7, "text", [1]])"));
    // Four items arrive, but the number, the text and the nested list give no row, leaving one.
    ASSERT_EQ(popup->getAppRowCount(), 1);
    EXPECT_NE(findText(popup, "No link"), nullptr);
    // Uses at() so that a missing button raises an exception instead of reading past the end.
    tap(downloadButtons().at(0));
    EXPECT_TRUE(engine::Device::recordedURLs().empty());
    EXPECT_EQ(findPopup(), nullptr);
}

TEST_F(MoreAppPopTest, FailedOrUnreadableAnswersSaySoInAMessage) {
    // A failed request or an error status gives the connection text, even when the body is a valid
    // list as in the 500 row. A 200 whose body is not a JSON list gives the server text.
    const struct {
        const char* name;
        FakeHttpTransport::Answer answer;
        const char* text;
    } cases[] = {
        {"no connection", FakeHttpTransport::Answer::failed("refused"), MoreAppPop::kNoConnectionText},
        {"server error", FakeHttpTransport::Answer::status(500, "[]"), MoreAppPop::kNoConnectionText},
        {"empty body", FakeHttpTransport::Answer::status(200, ""), MoreAppPop::kNoServerText},
        {"not JSON", FakeHttpTransport::Answer::status(200, "<html>"), MoreAppPop::kNoServerText},
        {"an object", FakeHttpTransport::Answer::status(200, R"({"server_app_title":"x"})"),
         MoreAppPop::kNoServerText},
    };
    for (const auto& c : cases) {
        // Message boxes pile up across rounds, and the check below expects exactly one.
        engine::Device::clearRecorded();
        openWithAnswer(c.answer);
        ASSERT_NE(popup, nullptr) << c.name;
        EXPECT_EQ(engine::Device::recordedMessageBoxes(),
                  (std::vector<engine::Device::MessageBoxCall>{{MoreAppPop::kSorryTitle, c.text}}))
            << c.name;
        EXPECT_EQ(popup->getAppRowCount(), 0) << c.name;
        // The close button is there all along.
        tap(findTag(popup, MoreAppPop::kCloseButtonTag));
        EXPECT_EQ(findPopup(), nullptr) << c.name;
        EXPECT_TRUE(lobby->isKeyBackEnabled()) << c.name;
    }
}

TEST_F(MoreAppPopTest, ClosedBeforeTheAnswerArrivesIgnoresIt) {
    // The way out is there while the loader turns: the back key and the close button.
    for (const bool byCloseButton : {false, true}) {
        http->respond(kRequest, FakeHttpTransport::Answer::status(200, R"([{"server_app_title":"Late"}])"));
        // Calls open rather than openWithAnswer, whose extra frame would deliver the answer before
        // the popup could be closed.
        open();
        ASSERT_NE(popup, nullptr);
        // Closed within the frame of the request: the answer is delivered to a popup that is gone.
        if (byCloseButton) {
            Node* close = findTag(popup, MoreAppPop::kCloseButtonTag);
            ASSERT_NE(close, nullptr);
            tap(close);
        } else {
            backKey();
        }
        // The answer arrives in this frame, after the popup has gone. The whole running scene is
        // then searched for its title, not just the popup.
        runFrame();
        EXPECT_EQ(findPopup(), nullptr) << byCloseButton;
        EXPECT_EQ(findText(runningScene(), "Late"), nullptr) << byCloseButton;
        EXPECT_TRUE(lobby->isKeyBackEnabled()) << byCloseButton;
    }
}
