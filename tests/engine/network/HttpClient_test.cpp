/*
 * Runs the HTTP client against servers on the loopback address and checks what its callbacks see.
 * A request goes to one of the client's workers, its answer is queued on MainThreadQueue, and only
 * when the test drains that queue does the callback copy the response into deliveries_. Tests
 * therefore send, pump until enough deliveries are in, and then compare. Client and queue are
 * shared by the whole process, so the fixture resets both before and after each test. One test
 * replaces the network with FakeHttpTransport and lets a Director frame do the draining.
 */
#include "engine/network/HttpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/director/Director.h"
#include "engine/network/FakeHttpTransport.h"

using namespace engine::network;
using engine::MainThreadQueue;
using Clock = std::chrono::steady_clock;

namespace {

// What a callback saw, copied out of the response.
struct Delivery {
    bool succeeded = false;
    // Starts at -1 to stay distinct from 0, the code of a request that got no HTTP answer.
    long code = -1;
    std::string body;
    std::string header;
    std::string error;
    // Identifies the request, because transfers run side by side and may finish in a different
    // order than they were sent.
    std::string tag;
    std::thread::id thread;
};

// A request whose destruction the test can see.
class WatchedRequest : public HttpRequest {
public:
    // The counter belongs to the test and has to outlive the request, whose destructor writes to
    // it.
    explicit WatchedRequest(int* destroyed) : destroyed_(destroyed) {}
    ~WatchedRequest() override { ++*destroyed_; }

private:
    int* destroyed_;
};

// Binding to port 0 lets the system choose a free port, which getsockname then reads back. The
// socket is closed again without listening, so a connection to that port is refused.
int freePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The client goes first, so that answers it has queued up to then are dropped by the clear
        // that follows.
        HttpClient::destroyInstance();
        MainThreadQueue::getInstance().clear();
        engine::logging::setSink([](const std::string&) {});

        server_.Get("/config", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("[{\"server_buy_page\":\"2\"}]", "application/json");
        });
        // Copies two request headers into the response, the only place where a test can see what
        // the server received.
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("X-Echo-Type", req.get_header_value("Content-Type"));
            res.set_header("X-Echo-Game", req.get_header_value("X-Game"));
            res.set_content(req.body, "application/octet-stream");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        // 5000 bytes are well over the limit of 1000 that the failure test sets, while the other
        // bodies fit within it.
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'x'), "application/octet-stream");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock<std::mutex> lock(slowMutex_);
            // The predicate covers a release that came before the wait as well as a spurious
            // wake-up. The 10 seconds end the handler even if nobody releases it.
            slowWake_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; });
            res.set_content("late", "text/plain");
        });
        server_.Get("/redirect-ok",
                    [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/config"); });
        // A small local file that must never be read through the client.
        char localPattern[] = "/tmp/cardoria-local-XXXXXX";
        // mkstemp writes the final name into the pattern, which is why that is a writable array
        // and not a string literal.
        int fd = mkstemp(localPattern);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, "local secret", 12), 12);
        close(fd);
        localFile_ = localPattern;
        // Captures this because localFile_ is read when the request arrives.
        server_.Get("/redirect-file", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file://" + localFile_);
        });
        // Redirects to itself, so a client that follows redirects ends only through its own limit.
        server_.Get("/loop",
                    [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });

        // Binding before the thread starts makes the port known here. listen_after_bind blocks
        // until stop is called, so it needs a thread of its own.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        serverThread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // The order matters: the slow handlers are let go first, then the client ends, then the
    // server. A handler still waiting could otherwise hold up the join for as long as 10 seconds.
    void TearDown() override {
        {
            // The flag changes under the lock, so a handler between its check and its sleep cannot
            // miss the notification.
            std::lock_guard<std::mutex> lock(slowMutex_);
            released_ = true;
        }
        slowWake_.notify_all();
        HttpClient::destroyInstance();
        MainThreadQueue::getInstance().clear();
        server_.stop();
        serverThread_.join();
        engine::logging::setSink(nullptr);
        // The name is empty when SetUp stopped before the file was complete.
        if (!localFile_.empty()) unlink(localFile_.c_str());
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Sends a request whose callback stores what it saw in deliveries_.
    HttpRequest* makeRequest(const std::string& target, HttpRequest::Type type = HttpRequest::Type::GET,
                             HttpRequest* request = nullptr) {
        // A test may pass its own request, such as a WatchedRequest. Either way the caller holds
        // one reference, which send gives up.
        if (!request) request = new HttpRequest();
        request->setUrl(target);
        request->setRequestType(type);
        // The address doubles as the tag. Tests that send the same address twice and need to tell
        // the answers apart set their own tag afterwards.
        request->setTag(target);
        // Everything is copied, since the tests read deliveries_ after the callback has returned.
        request->setResponseCallback([this](HttpClient* client, HttpResponse* response) {
            EXPECT_EQ(client, HttpClient::getInstance());
            Delivery d;
            d.succeeded = response->isSucceed();
            d.code = response->getResponseCode();
            d.body.assign(response->getResponseData()->begin(), response->getResponseData()->end());
            d.header.assign(response->getResponseHeader()->begin(), response->getResponseHeader()->end());
            d.error = response->getErrorBuffer();
            d.tag = response->getHttpRequest()->getTag();
            d.thread = std::this_thread::get_id();
            deliveries_.push_back(d);
        });
        return request;
    }

    // Gives up the test's reference right after handing the request over, so the caller must not
    // use the pointer afterwards.
    void send(HttpRequest* request) {
        HttpClient::getInstance()->send(request);
        request->release();
    }

    // Runs frames until `count` callbacks ran or the time is up.
    void pumpUntil(size_t count, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        // The count is the total in deliveries_, not the number of new ones: with two already
        // there, pumpUntil(3) waits for one more. Running out of time is no failure here, so
        // callers check the size themselves.
        auto deadline = Clock::now() + limit;
        while (deliveries_.size() < count && Clock::now() < deadline) {
            MainThreadQueue::getInstance().runPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // Waits until the worker has handed something to the main thread, without running it.
    bool waitForQueued(size_t count) {
        // Only looks at the queue's length, so the answers stay undelivered. It returns false when
        // 5 seconds pass without enough of them.
        auto deadline = Clock::now() + std::chrono::seconds(5);
        while (MainThreadQueue::getInstance().pendingCount() < count && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return MainThreadQueue::getInstance().pendingCount() >= count;
    }

    httplib::Server server_;
    std::thread serverThread_;
    int port_ = 0;
    // Guards released_, which the test thread sets and the server's handler threads read.
    std::mutex slowMutex_;
    std::condition_variable slowWake_;
    bool released_ = false;
    std::string localFile_;
    // Filled by callbacks, which run on the test's own thread, so it needs no lock.
    std::vector<Delivery> deliveries_;
};

TEST_F(HttpClientTest, ResponsesArriveOnTheMainThreadOnlyWhenItRunsItsQueue) {
    send(makeRequest(url("/config")));
    ASSERT_TRUE(waitForQueued(1));
    // The answer is already queued at this point, so a callback run by the worker would have shown
    // up here.
    EXPECT_TRUE(deliveries_.empty()) << "nothing is delivered from the worker thread";
    // A request counts as pending until its callback has run, not just until its transfer ends: 1
    // here, 0 after runPending.
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 1u);
    MainThreadQueue::getInstance().runPending();
    ASSERT_EQ(deliveries_.size(), 1u);
    EXPECT_EQ(deliveries_[0].thread, std::this_thread::get_id());
    EXPECT_TRUE(deliveries_[0].succeeded) << deliveries_[0].error;
    EXPECT_EQ(deliveries_[0].code, 200);
    EXPECT_EQ(deliveries_[0].body, "[{\"server_buy_page\":\"2\"}]");
    EXPECT_EQ(deliveries_[0].error, "");
    EXPECT_EQ(deliveries_[0].tag, url("/config"));
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 0u);
}

TEST_F(HttpClientTest, PostCarriesBodyAndHeaders) {
    // The explicit length of 13 takes in the zero byte and the "c" after it. A body treated as a C
    // string would be cut to 11 bytes.
    const std::string body("receipt=a&b\0c", 13);
    HttpRequest* request = makeRequest(url("/echo"), HttpRequest::Type::POST);
    request->setRequestData(body.data(), body.size());
    // The third entry contains a line break that would put a second X-Game line on the wire if it
    // were sent as it stands. The echoed value must still be cardoria.
    request->setHeaders({"Content-Type: application/x-www-form-urlencoded", "X-Game: cardoria",
                         "X-Evil: 1\r\nX-Game: injected"});
    send(request);
    send(makeRequest(url("/redirect-ok")));
    pumpUntil(2);
    ASSERT_EQ(deliveries_.size(), 2u);
    EXPECT_TRUE(deliveries_[0].succeeded) << deliveries_[0].error;
    EXPECT_EQ(deliveries_[0].body, body);
    EXPECT_NE(deliveries_[0].header.find("X-Echo-Type: application/x-www-form-urlencoded"),
              std::string::npos);
    // The line end is part of the search, so nothing may follow the value.
    EXPECT_NE(deliveries_[0].header.find("X-Echo-Game: cardoria\r\n"), std::string::npos)
        << deliveries_[0].header;
    // A redirect within http is followed to its end.
    EXPECT_TRUE(deliveries_[1].succeeded) << deliveries_[1].error;
    EXPECT_EQ(deliveries_[1].body, "[{\"server_buy_page\":\"2\"}]");
}

TEST_F(HttpClientTest, FailuresAreReportedAsFailures) {
    // Has to be set before the sends below, as it is what makes /big fail.
    HttpClient::getInstance()->setMaxResponseSize(1000);
    const std::string refused = "http://127.0.0.1:" + std::to_string(freePort()) + "/config";
    // The code is the last status the server sent before the request failed: 200 for the body that
    // is too large, 302 for redirects that are not followed to an end. It is 0 where no HTTP
    // answer came at all. An empty errorPart accepts any message, as long as there is one.
    const struct {
        std::string target;
        long code;
        const char* errorPart;
    } cases[] = {
        {url("/missing"), 404, "404"},
        {refused, 0, ""},
        {url("/big"), 200, "larger than 1000"},
        {url("/redirect-file"), 302, ""},
        {url("/loop"), 302, ""},
        {"file://" + localFile_, 0, ""},
        {"", 0, "no URL"},
    };
    auto started = Clock::now();
    for (const auto& c : cases) send(makeRequest(c.target));
    pumpUntil(std::size(cases));
    ASSERT_EQ(deliveries_.size(), std::size(cases));
    // The bound lies below the 5 seconds pumpUntil allows, so a failure that arrives only after a
    // long wait is caught too.
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(3)) << "failures come fast";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        // Looks the delivery up by tag, which makeRequest set to the target. This works because
        // the targets in the table all differ.
        auto found = std::find_if(deliveries_.begin(), deliveries_.end(),
                                  [&](const Delivery& d) { return d.tag == c.target; });
        ASSERT_NE(found, deliveries_.end());
        EXPECT_FALSE(found->succeeded);
        EXPECT_EQ(found->code, c.code);
        EXPECT_FALSE(found->error.empty());
        EXPECT_NE(found->error.find(c.errorPart), std::string::npos) << found->error;
        // Only a real error page reaches the game as a body; nothing from a cut-off transfer or
        // from anywhere but http.
        EXPECT_EQ(found->body, c.code == 404 ? "no such page" : "");
    }
}

// Stalled downloads (the slow path holds its answer until released) take at most all but one of
// the workers while a short request is answered beside them; with every worker stalled the next
// request waits for one, and nothing is lost once they end.
TEST_F(HttpClientTest, StalledTransfersDoNotHoldTheOthersBehindThem) {
    // Leaves exactly one worker free: with a kMaxWorkers of 4 the loop would send 3 requests.
    for (size_t i = 0; i + 1 < HttpClient::kMaxWorkers; ++i) send(makeRequest(url("/slow")));
    send(makeRequest(url("/config")));
    pumpUntil(1);
    ASSERT_EQ(deliveries_.size(), 1u);
    EXPECT_EQ(deliveries_[0].tag, url("/config"));
    EXPECT_TRUE(deliveries_[0].succeeded) << deliveries_[0].error;

    send(makeRequest(url("/slow")));  // now every worker is stalled
    send(makeRequest(url("/config")));
    // This wait is meant to run out. Its 300 milliseconds are the time in which a surplus worker
    // would have answered the second /config.
    pumpUntil(2, std::chrono::milliseconds(300));
    EXPECT_EQ(deliveries_.size(), 1u) << "more transfers than workers at once";
    {
        std::lock_guard<std::mutex> lock(slowMutex_);
        released_ = true;
    }
    slowWake_.notify_all();
    // The total is kMaxWorkers - 1 slow requests, one more slow one and two for /config, which
    // makes kMaxWorkers + 2.
    pumpUntil(HttpClient::kMaxWorkers + 2);
    EXPECT_EQ(deliveries_.size(), HttpClient::kMaxWorkers + 2);
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 0u);
}

TEST_F(HttpClientTest, TotalTimeOutEndsASlowTransfer) {
    // One second is far less than the 10 the handler may hold its answer, so it is the client that
    // ends the transfer.
    HttpClient::getInstance()->setTimeoutForRead(1);
    auto started = Clock::now();
    send(makeRequest(url("/slow")));
    pumpUntil(1);
    ASSERT_EQ(deliveries_.size(), 1u);
    EXPECT_FALSE(deliveries_[0].succeeded);
    EXPECT_NE(deliveries_[0].error.find("timed out"), std::string::npos) << deliveries_[0].error;
    auto took = Clock::now() - started;
    // The lower bound leaves a little slack under the one second set above. The upper one shows
    // that the limit ended the transfer and not the handler.
    EXPECT_GE(took, std::chrono::milliseconds(900));
    EXPECT_LT(took, std::chrono::milliseconds(3000));
}

TEST_F(HttpClientTest, ShuttingDownDropsCallbacksAndReleasesRequests) {
    int destroyed = 0;
    // One answer already waiting for the main thread, one transfer still under way.
    send(makeRequest(url("/config"), HttpRequest::Type::GET, new WatchedRequest(&destroyed)));
    // Waits without draining, so the first answer is still in the queue when the client is
    // destroyed.
    ASSERT_TRUE(waitForQueued(1));
    send(makeRequest(url("/slow"), HttpRequest::Type::GET, new WatchedRequest(&destroyed)));
    // Gives a worker time to start the slow transfer, so that it is under way and not merely
    // waiting its turn.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    auto started = Clock::now();
    HttpClient::destroyInstance();
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(2)) << "the transfer under way is cut short";
    // Checked before the queue runs again: both requests must be released by the shutdown itself,
    // not by a later frame.
    EXPECT_EQ(destroyed, 2);
    // An answer left over from the destroyed client must not reach its callback now.
    MainThreadQueue::getInstance().runPending();
    EXPECT_TRUE(deliveries_.empty());
}

// A server that answers every connection with the same raw bytes and closes.
class RawAnswerServer {
public:
    // The socket listens before the thread starts, so a client can connect as soon as the
    // constructor returns. The thread accepts a single connection and then ends, which makes each
    // server good for one request.
    explicit RawAnswerServer(std::string answer) : answer_(std::move(answer)) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 4);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] {
            int connection = accept(listener_, nullptr, nullptr);
            if (connection < 0) return;
            char buffer[4096];
            std::string head;
            // Reads up to the blank line that ends the request head. Closing a connection with
            // unread input can reset it, and the client might then lose the answer.
            while (head.find("\r\n\r\n") == std::string::npos) {
                ssize_t got = recv(connection, buffer, sizeof buffer, 0);
                if (got <= 0) break;
                head.append(buffer, size_t(got));
            }
            // MSG_NOSIGNAL turns a client that has already hung up into an error return. Without
            // it SIGPIPE would end the whole test process.
            send(connection, answer_.data(), answer_.size(), MSG_NOSIGNAL);
            shutdown(connection, SHUT_RDWR);
            close(connection);
        });
    }
    ~RawAnswerServer() {
        // On Linux the shutdown wakes a thread still blocked in accept, which closing the socket
        // alone does not do. Without it the join could wait forever if no client ever connected.
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/appconfig/x"; }

private:
    std::string answer_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// Status lines found by fuzzing: libcurl read the code as -1 or 444444444 and called the transfer
// done. A code outside 100..599 is a failed request with no body and code 0.
TEST_F(HttpClientTest, AStatusOutsideTheHttpRangeIsAFailedRequest) {
    // 99 and 600 lie just outside the accepted range on either side, and 2147483648 is one more
    // than a 32-bit int can hold.
    const char* statusLines[] = {"HTTP/2444444444444444444444410 OK", "HTTP/2444444444 10", "HTTP/1.1 99 Low",
                                 "HTTP/1.1 600 High", "HTTP/1.1 2147483648 OK"};
    for (const char* statusLine : statusLines) {
        SCOPED_TRACE(statusLine);
        // Emptied each round, so that pumpUntil(1) waits for this round's answer.
        deliveries_.clear();
        // The four bytes match the Content-Length, so the answer is complete and only its status
        // line is wrong.
        RawAnswerServer server(std::string(statusLine) + "\r\nContent-Length: 4\r\n\r\nbody");
        send(makeRequest(server.url()));
        pumpUntil(1);
        ASSERT_EQ(deliveries_.size(), 1u);
        EXPECT_FALSE(deliveries_[0].succeeded) << deliveries_[0].code;
        EXPECT_GE(deliveries_[0].code, 0);
        EXPECT_LE(deliveries_[0].code, 599);
        EXPECT_FALSE(deliveries_[0].error.empty());
        EXPECT_TRUE(deliveries_[0].body.empty());
    }
}

TEST_F(HttpClientTest, CertificatesAreChecked) {
    if (std::system("command -v openssl >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl tool";
    char pattern[] = "/tmp/cardoria-tls-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 "
        "-days 1 -keyout " +
        folder + "/key.pem -out " + folder + "/cert.pem >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0);
    httplib::SSLServer tls((folder + "/cert.pem").c_str(), (folder + "/key.pem").c_str());
    tls.Get("/config",
            [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
    int tlsPort = tls.bind_to_any_port("127.0.0.1");
    std::thread tlsThread([&] { tls.listen_after_bind(); });
    while (!tls.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string base = "https://127.0.0.1:" + std::to_string(tlsPort);

    // Sent and pumped alone before setCaFile, so it meets a client that does not know the
    // certificate, and its delivery is certain to be the first.
    send(makeRequest(base + "/config"));
    pumpUntil(1);
    // The test's own authority is trusted once it is named; the checks stay on, so a certificate
    // for another host name still fails.
    HttpClient::getInstance()->setCaFile(folder + "/cert.pem");
    HttpRequest* trusted = makeRequest(base + "/config");
    trusted->setTag("trusted");
    send(trusted);
    // Reaches the same server with the same certificate, so the host name is the only difference
    // from the trusted request.
    HttpRequest* otherHost = makeRequest("https://localhost:" + std::to_string(tlsPort) + "/config");
    otherHost->setTag("other host");
    send(otherHost);
    pumpUntil(3);
    // The server is stopped and joined before the ASSERT below. A failed ASSERT leaves the test at
    // once, and destroying a thread that is still joinable ends the process.
    tls.stop();
    tlsThread.join();
    std::filesystem::remove_all(folder);
    ASSERT_EQ(deliveries_.size(), 3u);
    EXPECT_FALSE(deliveries_[0].succeeded) << "a self-signed certificate must not be trusted";
    EXPECT_TRUE(deliveries_[0].body.empty());
    EXPECT_FALSE(deliveries_[0].error.empty());
    // The last two answers may come in either order. The lookup does not check for a missing tag
    // and relies on the count of 3 asserted above.
    auto byTag = [this](const std::string& tag) {
        return *std::find_if(deliveries_.begin(), deliveries_.end(),
                             [&](const Delivery& d) { return d.tag == tag; });
    };
    EXPECT_TRUE(byTag("trusted").succeeded) << byTag("trusted").error;
    EXPECT_EQ(byTag("trusted").body, "secret");
    EXPECT_FALSE(byTag("other host").succeeded) << "the host name is still checked";
}

// A request that follows no redirect gets the redirect as a failure, with its status, and nothing
// from where it points; the same request following redirects reaches the end.
TEST_F(HttpClientTest, ARequestThatFollowsNoRedirectFailsOnOne) {
    // Both requests use the same address, so they need tags of their own to be told apart below.
    HttpRequest* strict = makeRequest(url("/redirect-ok"));
    strict->setFollowRedirects(false);
    strict->setTag("strict");
    send(strict);
    HttpRequest* plain = makeRequest(url("/redirect-ok"));
    plain->setTag("plain");
    send(plain);
    pumpUntil(2);
    ASSERT_EQ(deliveries_.size(), 2u);
    for (const Delivery& d : deliveries_) {
        SCOPED_TRACE(d.tag);
        if (d.tag == "strict") {
            EXPECT_FALSE(d.succeeded);
            EXPECT_EQ(d.code, 302);
            EXPECT_NE(d.error.find("redirect refused"), std::string::npos) << d.error;
            EXPECT_EQ(d.body.find("server_buy_page"), std::string::npos);
        } else {
            EXPECT_TRUE(d.succeeded);
            EXPECT_EQ(d.body, "[{\"server_buy_page\":\"2\"}]");
        }
    }
}

TEST_F(HttpClientTest, FakeTransportRecordsAndTheNextFrameAnswers) {
    auto owned = std::make_unique<FakeHttpTransport>();
    // The client takes ownership of the transport, and this plain pointer stays usable only as
    // long as the client keeps it.
    FakeHttpTransport* fake = owned.get();
    HttpClient::getInstance()->setTransport(std::move(owned));
    // Answers are registered by the start of the address. The marketing request matches only this
    // entry and gets 200, while the templates request matches this one and the next, and gets the
    // 500 of the longer.
    fake->respond("https://config.example/appconfig/", FakeHttpTransport::Answer::status(200, "[{}]"));
    fake->respond("https://config.example/appconfig/get_notif_templates.php",
                  FakeHttpTransport::Answer::status(500, "oops"));
    fake->respond("https://verify.example/", FakeHttpTransport::Answer::failed("Operation timed out"));

    send(makeRequest("https://config.example/appconfig/marketing.php?appid=7"));
    HttpRequest* post = makeRequest("https://config.example/appconfig/get_notif_templates.php?appid=7",
                                    HttpRequest::Type::POST);
    post->setRequestData("a=1", 3);
    post->setHeaders({"Content-Type: text/plain"});
    send(post);
    send(makeRequest("https://verify.example/receipt"));
    // No registered prefix matches this address.
    send(makeRequest("https://elsewhere.example/"));

    // The requests are recorded during send itself, so all four are there without waiting or
    // pumping.
    ASSERT_EQ(fake->requests().size(), 4u);
    EXPECT_EQ(fake->requests()[1].url, "https://config.example/appconfig/get_notif_templates.php?appid=7");
    EXPECT_STREQ(fake->requests()[1].method(), "POST");
    EXPECT_EQ(fake->requests()[1].body, "a=1");
    EXPECT_EQ(fake->requests()[1].headers, std::vector<std::string>{"Content-Type: text/plain"});
    EXPECT_STREQ(fake->requests()[0].method(), "GET");
    EXPECT_TRUE(deliveries_.empty()) << "answers wait for the next frame";

    // The next frame of the director delivers them.
    engine::Director::getInstance()->mainLoop(1.0f / 60);
    // Done before the checks, so that a failed ASSERT leaves no director behind for later tests.
    engine::Director::destroyInstance();
    ASSERT_EQ(deliveries_.size(), 4u);
    EXPECT_TRUE(deliveries_[0].succeeded);
    EXPECT_EQ(deliveries_[0].body, "[{}]");
    EXPECT_FALSE(deliveries_[1].succeeded);  // the longer prefix wins
    EXPECT_EQ(deliveries_[1].code, 500);
    EXPECT_FALSE(deliveries_[2].succeeded);
    EXPECT_EQ(deliveries_[2].error, "Operation timed out");
    EXPECT_FALSE(deliveries_[3].succeeded) << "unknown addresses fail as when offline";
    EXPECT_EQ(deliveries_[3].code, 0);
}

}  // namespace

TEST_F(HttpClientTest, WaitingForTransfersEndsWhenTheAnswersAreQueuedOrTheTimeIsUp) {
    // Without transfers the wait has nothing to wait for and reports success.
    EXPECT_TRUE(HttpClient::getInstance()->waitForTransfers(0.01)) << "nothing in flight";

    send(makeRequest(url("/config")));
    send(makeRequest(url("/missing")));
    ASSERT_TRUE(HttpClient::getInstance()->waitForTransfers(5.0));
    // The wait ends once the answers are queued. It does not run them, so both are still pending
    // and deliveries_ stays empty.
    EXPECT_EQ(MainThreadQueue::getInstance().pendingCount(), 2u) << "both answers wait for the main thread";
    EXPECT_TRUE(deliveries_.empty());

    // A transfer that does not finish in time: the wait gives up after about the time given.
    send(makeRequest(url("/slow")));
    auto started = Clock::now();
    // The handler holds its answer far longer than 0.2 seconds, so the result is false. The
    // transfer itself goes on and can be waited for again.
    EXPECT_FALSE(HttpClient::getInstance()->waitForTransfers(0.2));
    auto took = Clock::now() - started;
    EXPECT_GE(took, std::chrono::milliseconds(150));
    EXPECT_LT(took, std::chrono::milliseconds(2000));
    {
        std::lock_guard<std::mutex> lock(slowMutex_);
        released_ = true;
    }
    slowWake_.notify_all();
    // The same transfer now finishes and the second wait succeeds.
    EXPECT_TRUE(HttpClient::getInstance()->waitForTransfers(5.0));
    // The three are the two answers queued earlier, which nobody has drained yet, and the slow
    // one.
    pumpUntil(3);
    EXPECT_EQ(deliveries_.size(), 3u);
}
