#include "services/NDKHelper.h"

#include <atomic>
#include <thread>
#include <vector>

#include "ServicesFixture.h"
#include "engine/base/Log.h"
#include "engine/nodes/Node.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {
class NDKHelperTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        target = engine::Node::create();
        scene->addChild(target);
    }
    void TearDown() override {
        NDKHelper::removeSelectorsInGroup("test");
        NDKHelper::removeSelectorsInGroup("other");
        ServicesFixture::TearDown();
    }
    // Registers a handler that writes what it received into `received` under a label.
    void record(const std::string& group, const std::string& name, const std::string& label) {
        NDKHelper::addSelector(
            group, name,
            [this, label](engine::Node* node, const Value& params) {
                received.push_back({label, params});
                EXPECT_EQ(node, target);
                EXPECT_EQ(std::this_thread::get_id(), mainThread);
            },
            target);
    }
    engine::Node* target = nullptr;
    std::vector<std::pair<std::string, Value>> received;
    std::thread::id mainThread = std::this_thread::get_id();
};
}  // namespace

TEST(NDKHelperMessage, IsCompactJsonWithParamsOnlyWhenThereAreAny) {
    ValueMap params{
        {"chips_to_credit", 5000}, {"dollars_spent", 1.5f}, {"prod_Id", "pack_1"}, {"gone", Value()}};
    const struct {
        Value params;
        const char* expected;
    } cases[] = {
        {Value(), R"({"calling_method_name":"rateApp"})"},
        {Value(params),
         R"({"calling_method_name":"rateApp","calling_method_params":{"chips_to_credit":5000,"dollars_spent":1.5,"prod_Id":"pack_1"}})"},
        {Value("Zoë €"), R"({"calling_method_name":"rateApp","calling_method_params":"Zo\u00EB \u20AC"})"},
        {Value(ValueVector{1, true}),
         R"({"calling_method_name":"rateApp","calling_method_params":[1,true]})"},
    };
    for (const auto& c : cases) EXPECT_EQ(NDKHelper::buildMessage("rateApp", c.params), c.expected);
}

TEST_F(NDKHelperTest, SendsToTheBridgeClassAndNothingForAnEmptyName) {
    NDKHelper::sendMessageWithParams("", Value());
    EXPECT_TRUE(peer.calls.empty());
    NDKHelper::sendMessageWithParams("feedBack", Value());
    ASSERT_EQ(peer.calls.size(), 1u);
    EXPECT_EQ(peer.calls[0].classPath, "vlq/easyndk/classes/AndroidNDKHelper");
    EXPECT_EQ(peer.calls[0].method, "ReceiveCppMessage");
    EXPECT_EQ(peer.calls[0].text, R"({"calling_method_name":"feedBack"})");

    // A Java side without the method drops the message; nothing else happens.
    peer.missingMethods = true;
    NDKHelper::sendMessageWithParams("feedBack", Value());
    EXPECT_EQ(peer.calls.size(), 1u);
}

TEST_F(NDKHelperTest, HandlersRunInTheNextUpdateInRegistrationOrder) {
    record("test", "ping", "first");
    record("other", "ping", "second");
    record("test", "pong", "pong");

    ASSERT_TRUE(NDKHelper::receiveMessage(R"({"calling_method_name":"ping"})"));
    EXPECT_TRUE(received.empty()) << "handlers wait for the main loop";
    runFrames(1);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].first, "first");
    EXPECT_EQ(received[1].first, "second");
    EXPECT_TRUE(received[0].second.isNull()) << "a message without params hands on null";

    received.clear();
    NDKHelper::receiveMessage(
        R"({"calling_method_name":"pong","calling_method_params":{"Rewards":5,"f":1.5}})");
    runFrames(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].second, Value(ValueMap{{"Rewards", 5}, {"f", 1.5}}));

    NDKHelper::removeSelectorsInGroup("test");
    received.clear();
    NDKHelper::receiveMessage(R"({"calling_method_name":"ping"})");
    NDKHelper::receiveMessage(R"({"calling_method_name":"pong"})");
    runFrames(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].first, "second");
}

TEST_F(NDKHelperTest, DropsTextThatIsNotAMessage) {
    record("test", "ping", "ping");
    const char* dropped[] = {"{\"calling_method_name\":", "[\"ping\"]", "\"ping\"", "not json"};
    for (const char* text : dropped) EXPECT_FALSE(NDKHelper::receiveMessage(text)) << text;
    // Parsed, but no handler: the name is missing, not text, or unknown.
    const char* ignored[] = {"{}", R"({"calling_method_name":7})", R"({"calling_method_name":null})",
                             R"({"calling_method_name":"PING"})"};
    for (const char* text : ignored) EXPECT_TRUE(NDKHelper::receiveMessage(text)) << text;
    runFrames(2);
    EXPECT_TRUE(received.empty());
}

// A raw NUL between the tokens of a message was stepped over by the reader, so a message whose
// logged text ended at the NUL still granted its coins. Such a message is refused, and the log says
// so; a nesting too deep for the reader is said as a sentence on the error stream.
TEST_F(NDKHelperTest, RefusesAMessageHoldingANulAndSaysWhyADeepOneIsRefused) {
    record("test", "assignrFromNative", "reward");
    std::vector<std::string> logged;
    engine::logging::setSink([&logged](const std::string& line) { logged.push_back(line); });
    const std::string withNul =
        std::string(R"({"calling_method_name":"assignrFromNative","calling_method_params":{"Rewards":5)") +
        '\0' + "}}";
    EXPECT_FALSE(NDKHelper::receiveMessage(withNul));
    const std::string deep = R"({"calling_method_name":"assignrFromNative","calling_method_params":)" +
                             std::string(600, '[') + std::string(600, ']') + "}";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(NDKHelper::receiveMessage(deep));
    const std::string errors = testing::internal::GetCapturedStderr();
    engine::logging::setSink(nullptr);
    runFrames(2);
    EXPECT_TRUE(received.empty());
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged[0].find("NUL byte"), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("refused"), std::string::npos) << logged[0];
    EXPECT_EQ(errors, "error: the bridge message is nested deeper than 512 levels\n");
}

TEST_F(NDKHelperTest, MessagesFromOtherThreadsAreHandledOnTheMainLoop) {
    record("test", "ping", "ping");
    std::thread javaThread([] {
        NDKHelper::postMessageFromNative(R"({"calling_method_name":"ping","calling_method_params":[1]})");
        NDKHelper::postMessageFromNative(nullptr);
    });
    javaThread.join();
    EXPECT_TRUE(received.empty());
    runFrames(2);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].second, Value(ValueVector{1}));
}

// The Java side calls the entry point from threads of its own (the store's, Facebook's, the
// analytics upload's), several at once and while the main loop runs frames. Every message reaches
// its handler once, on the main thread, in the order each thread sent them; nothing is lost or run
// twice. scripts/tsan.sh runs this under ThreadSanitizer.
TEST_F(NDKHelperTest, MessagesFromManyThreadsWhileFramesRunAreEachHandledOnceOnTheMainLoop) {
    record("test", "ping", "ping");
    constexpr int kThreads = 4;
    constexpr int kMessages = 50;
    std::atomic<int> started{0};
    std::vector<std::thread> javaThreads;
    for (int t = 0; t < kThreads; ++t) {
        javaThreads.emplace_back([t, &started] {
            ++started;
            for (int m = 0; m < kMessages; ++m) {
                const std::string text = R"({"calling_method_name":"ping","calling_method_params":[)" +
                                         std::to_string(t) + "," + std::to_string(m) + "]}";
                NDKHelper::postMessageFromNative(text.c_str());
            }
        });
    }
    while (started.load() < kThreads) runFrames(1);
    for (std::thread& thread : javaThreads) thread.join();
    runFrames(3);
    ASSERT_EQ(received.size(), size_t(kThreads * kMessages));
    std::vector<int> next(kThreads, 0);
    for (const auto& [label, params] : received) {
        ASSERT_EQ(params.getType(), Value::Type::VECTOR);
        const int thread = params.asValueVector()[0].asInt();
        EXPECT_EQ(params.asValueVector()[1].asInt(), next[thread]++) << "thread " << thread;
    }
}

TEST_F(NDKHelperTest, AHandlerOnARemovedTargetNeverRuns) {
    record("test", "ping", "ping");
    NDKHelper::receiveMessage(R"({"calling_method_name":"ping"})");
    target->removeFromParent();
    runFrames(2);
    EXPECT_TRUE(received.empty());
}
