/*
 * Drives RemoteSprite against an HTTP server that runs inside the test process. SetUp loads a real
 * picture, registers the routes and starts the server on its own thread; each test then creates a
 * sprite with a local placeholder and pumps frames until a condition holds. The request counters,
 * raised by the server and read by the test, show how often a picture was asked for. TearDown has
 * a fixed order, because the server thread ends only after the server was stopped.
 */
#include "menus/RemoteSprite.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "../table/TableFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/network/HttpClient.h"
#include "engine/resources/TextureCache.h"

namespace {

// Pictures from a server of the test's own on loopback: /flaky fails three times, then sends the
// picture; /broken always fails; /text answers 200 with text; /big with a body over the limit.
class RemoteSpriteTest : public TableFixture {
protected:
    // picture_ is filled before the server thread starts and is not changed afterwards, so the
    // handlers can read it without a lock.
    void SetUp() override {
        TableFixture::SetUp();
        std::ifstream file(engine::FileUtils::getInstance()->fullPathForFilename("chips100_s.png"),
                           std::ios::binary);
        picture_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        ASSERT_FALSE(picture_.empty());
        server_.Get("/flaky", [this](const httplib::Request&, httplib::Response& res) {
            // Counting before comparing makes requests 1, 2 and 3 fail and request 4 the first to
            // carry the picture. Later requests would succeed too, so a needless fifth one shows
            // only in the counter.
            if (++flakyRequests_ <= 3) {
                res.status = 503;
                return;
            }
            res.set_content(picture_, "image/png");
        });
        server_.Get("/broken", [this](const httplib::Request&, httplib::Response& res) {
            ++brokenRequests_;
            res.status = 500;
        });
        server_.Get("/text", [this](const httplib::Request&, httplib::Response& res) {
            ++textRequests_;
            res.set_content("<html>not a picture</html>", "text/html");
        });
        server_.Get("/big", [this](const httplib::Request&, httplib::Response& res) {
            ++bigRequests_;
            res.set_content(picture_ + std::string(4096, '\0'), "image/png");
        });
        // The system picks a free port, so runs side by side do not collide. A failed bind gives a
        // negative number, which the assertion catches.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        // listen_after_bind() blocks until stop(), hence the thread of its own. The loop after it
        // holds the test back until the server reports that it runs.
        serverThread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Three retries after the first attempt make four requests at most. The limit is static
        // and one test lowers it to 0, so it is set again before each test.
        RemoteSprite::setRetryLimit(3);
    }
    // stop() makes listen_after_bind() return, and only then can join() finish; joining first
    // would wait for good. Leaving the join out would end the program, since a std::thread must
    // not be destroyed while joinable.
    void TearDown() override {
        engine::network::HttpClient::destroyInstance();
        server_.stop();
        serverThread_.join();
        TableFixture::TearDown();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Frames until done() or five seconds of real time; the responses come from a worker thread.
    bool frameUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The condition is checked before the deadline, so one that already holds passes without
        // running a frame.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // No request is under way and nothing more arrives for a while.
    void settle(RemoteSprite* sprite) {
        // The result is ignored on purpose: if the download hangs, the caller's expectations fail
        // instead. The loop below then gives a late, unwanted request at least 20 * 5 = 100 ms to
        // show in the counters.
        frameUntil([sprite] { return !sprite->isDownloading(); });
        for (int i = 0; i < 20; ++i) {
            runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    httplib::Server server_;
    std::thread serverThread_;
    int port_ = 0;
    std::string picture_;
    // Atomic because the handlers raise them on server threads while the test reads them on its
    // own.
    std::atomic<int> flakyRequests_{0}, brokenRequests_{0}, textRequests_{0}, bigRequests_{0};
};

TEST_F(RemoteSpriteTest, AFlakyPictureArrivesOnTheFourthTryAndIsShared) {
    RemoteSprite* sprite = RemoteSprite::createWithURL(url("/flaky"), "card_back.png");
    ASSERT_NE(sprite, nullptr);
    table->addChild(sprite);
    EXPECT_FALSE(sprite->isDownloaded());
    ASSERT_TRUE(frameUntil([sprite] { return sprite->isDownloaded(); }));
    settle(sprite);
    EXPECT_EQ(flakyRequests_, 4);
    EXPECT_EQ(sprite->getFailureCount(), 0);
    // The cache key is the full address. The sprite must hold the very texture in the cache, not
    // an equal copy.
    engine::Texture* cached = engine::TextureCache::getInstance()->getTextureForKey(url("/flaky"));
    EXPECT_EQ(sprite->getTexture(), cached);

    // A second sprite of the same address shows the picture at once, without a request.
    RemoteSprite* again = RemoteSprite::createWithURL(url("/flaky"), "card_back.png");
    table->addChild(again);
    EXPECT_EQ(again->getTexture(), cached);
    EXPECT_FALSE(again->isDownloading());
    settle(again);
    EXPECT_EQ(flakyRequests_, 4);
}

TEST_F(RemoteSpriteTest, APictureThatNeverComesLeavesThePlaceholderAfterFourTries) {
    RemoteSprite* sprite = RemoteSprite::createWithURL(url("/broken"), "card_back.png");
    table->addChild(sprite);
    engine::Texture* placeholder = sprite->getTexture();
    // The server counts the fourth request before the client has its answer, so settle() must
    // follow before the failure count is read.
    ASSERT_TRUE(frameUntil([this] { return brokenRequests_ >= 4; }));
    settle(sprite);
    EXPECT_EQ(brokenRequests_, 4);
    EXPECT_EQ(sprite->getFailureCount(), 4);
    EXPECT_EQ(sprite->getTexture(), placeholder);
    EXPECT_FALSE(sprite->isDownloaded());

    // reDownload starts the count again.
    sprite->reDownload();
    // Four requests from the first round and four from the second make eight.
    ASSERT_TRUE(frameUntil([this] { return brokenRequests_ >= 8; }));
    settle(sprite);
    EXPECT_EQ(brokenRequests_, 8);
}

TEST_F(RemoteSpriteTest, TextOrAnOversizedBodyCountsAsAFailedDownload) {
    // Without retries the first failure is final, so each address is asked exactly once.
    RemoteSprite::setRetryLimit(0);
    // The limit leaves the real picture 100 bytes to spare, while /big goes over it by 4096 - 100
    // = 3996 bytes. Its size, not its content type, has to make it fail.
    engine::network::HttpClient::getInstance()->setMaxResponseSize(picture_.size() + 100);
    RemoteSprite* text = RemoteSprite::createWithURL(url("/text"), "card_back.png");
    RemoteSprite* big = RemoteSprite::createWithURL(url("/big"), "card_back.png");
    table->addChild(text);
    table->addChild(big);
    settle(text);
    settle(big);
    EXPECT_EQ(textRequests_, 1);
    EXPECT_EQ(bigRequests_, 1);
    EXPECT_EQ(text->getFailureCount(), 1);
    EXPECT_EQ(big->getFailureCount(), 1);
    EXPECT_FALSE(text->isDownloaded());
    EXPECT_FALSE(big->isDownloaded());
    EXPECT_EQ(text->getImageName(), "card_back.png");
}

TEST_F(RemoteSpriteTest, ASpriteRemovedWhileDownloadingIsLeftAlone) {
    RemoteSprite* sprite = RemoteSprite::createWithURL(url("/flaky"), "card_back.png");
    table->addChild(sprite);
    sprite->removeFromParent();
    // The pool lets the sprite go before any answer can reach it (a frame would race the answer
    // on a busy machine).
    engine::AutoreleasePool::getInstance()->drain();
    runFrames(1);
    // The first /flaky answer is a 503, which would make a living sprite ask again. The twenty
    // further frames leave room for such a retry to show.
    ASSERT_TRUE(frameUntil([] { return engine::network::HttpClient::getInstance()->pendingCount() == 0; }));
    for (int i = 0; i < 20; ++i) runFrames(1);
    EXPECT_EQ(flakyRequests_, 1) << "nobody asks again for a picture that has no sprite";
}

TEST_F(RemoteSpriteTest, AMissingPlaceholderMakesNoSprite) {
    EXPECT_EQ(RemoteSprite::createWithURL(url("/flaky"), "no_such_placeholder.png"), nullptr);
    EXPECT_EQ(engine::network::HttpClient::getInstance()->pendingCount(), 0u);
}

}  // namespace
