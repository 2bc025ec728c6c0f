/*
 * Drives a running service process over HTTPS and judges it by status codes, bodies and its
 * request log. The fixture prepares a folder with keys and settings, starts the process on it and
 * opens a client that uses the folder's certificate, so a test begins with a listening service.
 * Verification tests send receipts through one helper that reduces both endpoints' answers to a
 * single number. The ledger of transactions lives as long as the test's folder, so the order of
 * requests inside a test decides which device counts as first. Tests that read the log for its
 * request lines stop the process first.
 */
#include "services/Service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>

#include "services/JsonText.h"
#include "services/ServiceFixture.h"

using namespace service_test;

namespace {

// GoogleTest builds a new fixture object for each test, so a receipt or bonus recorded by one test
// is not in the folder of the next. Inside one test the state does carry over from request to
// request.
class ServiceTest : public ::testing::Test {
protected:
    // The steps depend on each other: the process needs the folder's keys, and the client needs
    // the process's port. A failed ASSERT here returns from SetUp and GoogleTest then skips the
    // test body, so no test runs with a null client.
    void SetUp() override {
        // A refused upload closes the connection under the client; that is an error, not a signal.
        std::signal(SIGPIPE, SIG_IGN);
        ASSERT_TRUE(folder.ok) << "the openssl tool could not make the keys";
        log = folder.dir + "/requests.log";
        service = std::make_unique<ServiceProcess>(folder.dir, log);
        // A port of 0 means the process did not come up; its log is put into the failure message
        // because the reason is written there.
        ASSERT_GT(service->port, 0) << readAll(log);
        client = service->client(folder.dir + "/tls.crt");
    }

    // Gives the verification result as a number, or -1 when there is no answer, the status is not
    // 200, or the JSON does not parse or lacks the result key. The body is labelled
    // application/json whatever it holds, forms included.
    int verifyResult(const std::string& body, const char* path = wire::kVerifyReceiptPath) {
        auto answer = client->Post(path, body, "application/json");
        if (!answer || answer->status != 200) return -1;
        // The path is compared as a std::string because == on two char pointers would compare
        // addresses. This endpoint answers with the bare number as text, so no JSON is parsed.
        if (std::string(path) == wire::kVerifyReceiptAndroidPath) return std::atoi(answer->body.c_str());
        services::JsonValue value;
        std::string error;
        if (!services::JsonValue::parse(answer->body, value, error) || !value.find(wire::verify::kResultKey))
            return -1;
        return int(value.find(wire::verify::kResultKey)->integer());
    }

    // Members are destroyed in reverse order: the client goes first, then the process, and the
    // folder both depend on goes last. Keep the folder declared above them.
    ServiceFolder folder;
    std::string log;
    std::unique_ptr<ServiceProcess> service;
    std::unique_ptr<httplib::SSLClient> client;
};

TEST_F(ServiceTest, ConfigurationPathsServeTheirFileForTheirAppIdOnly) {
    struct Case {
        const char* path;
        bool post;
        const char* file;
    };
    // One of the three paths is asked by POST and the others by GET, so the method is part of the
    // case.
    for (const Case& c : {Case{wire::kMarketingPath, false, "marketing.json"},
                          Case{wire::kMoreAppsPath, false, "moreapps.json"},
                          Case{wire::kNotificationTemplatesPath, true, "notif_templates.json"}}) {
        auto ask = [&](const std::string& query) {
            const std::string target = c.path + query;
            return c.post ? client->Post(target.c_str(), "", "application/json")
                          : client->Get(target.c_str());
        };
        auto good = ask(std::string("?appid=") + kAppId);
        ASSERT_TRUE(good) << c.path;
        EXPECT_EQ(good->status, 200) << c.path;
        EXPECT_EQ(good->body, readAll(folder.dir + "/" + c.file));
        // Three ways to fail: no appid, a wrong one, and a wrong one followed by the right one.
        // The last shows that a correct value in second place does not make up for the first.
        for (const std::string& bad :
             {std::string(""), std::string("?appid=other"), std::string("?appid=other&appid=") + kAppId}) {
            auto refused = ask(bad);
            ASSERT_TRUE(refused);
            EXPECT_GE(refused->status, 400) << c.path << bad;
            EXPECT_LT(refused->status, 500) << c.path << bad;
            EXPECT_FALSE(refused->body.empty()) << c.path << bad;
        }
    }
    // The probe is asked without an appid and still has to succeed. Integer division keeps the
    // hundreds, so 200 and 204 both give 2.
    auto probe = client->Get(wire::kProbePath);
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->status / 100, 2);
}

// All cases use the same transaction id on one ledger, which makes their order part of the test.
// The refused ones come first, then the genuine receipt, then its repeats.
TEST_F(ServiceTest, VerificationCreditsAReceiptOncePerTransactionAndRefusesForgeries) {
    const std::string tx = freshId("tx");
    const std::string good = folder.receipt(tx, "1_10_thousand");
    // A forged payload keeps the signature of another; a receipt of another key; of another app.
    std::string payload, signature;
    // The good receipt is taken apart so that its signature can be joined to a payload naming a
    // dearer product. The signature is genuine but belongs to other text, so only a check of the
    // signature against the payload can refuse it.
    ASSERT_TRUE(wire::receipt::split(good, payload, signature));
    const std::string forged =
        wire::receipt::join(wire::receipt::payloadText(kBundleId, tx, "100_million", 1700000000), signature);
    struct Case {
        const char* what;
        std::string body;
        int result;
    };
    // The order must stay: if "another device" ran before "the genuine receipt", dev-b would be
    // the first to claim the transaction and the expected results for dev-a would no longer hold.
    const std::vector<Case> cases = {
        {"a forged payload", verificationBody("dev-a", forged, "100_million"), wire::verify::kInvalid},
        {"another key",
         verificationBody("dev-a", folder.receipt(tx, "1_10_thousand", kBundleId, "other.key")),
         wire::verify::kInvalid},
        {"another app's receipt", verificationBody("dev-a", folder.receipt(tx, "1_10_thousand", "org.other")),
         wire::verify::kInvalid},
        {"another product", verificationBody("dev-a", good, "100_million"), wire::verify::kInvalid},
        {"a wrong token", verificationBody("dev-a", good, "1_10_thousand", "WRONG-TOKEN-14"),
         wire::verify::kInvalid},
        {"another store app id", verificationBody("dev-a", good, "1_10_thousand", kToken, "x"),
         wire::verify::kInvalid},
        {"not a receipt", verificationBody("dev-a", "not-a-receipt"), wire::verify::kInvalid},
        // None of the above recorded the transaction: the genuine one is still the first.
        {"the genuine receipt", verificationBody("dev-a", good), wire::verify::kVerified},
        {"the same device again", verificationBody("dev-a", good), wire::verify::kVerified},
        {"another device", verificationBody("dev-b", good), wire::verify::kReplayed},
    };
    for (const Case& c : cases) EXPECT_EQ(verifyResult(c.body), c.result) << c.what;
    // The second endpoint shares the ledger and answers in plain text.
    EXPECT_EQ(verifyResult(verificationBody("dev-b", good), wire::kVerifyReceiptAndroidPath),
              wire::verify::kReplayed);
    // dev-a is still verified after dev-b was turned away twice, so a replay does not take the
    // transaction over from the device that claimed it.
    EXPECT_EQ(verifyResult(verificationBody("dev-a", good), wire::kVerifyReceiptAndroidPath),
              wire::verify::kVerified);
}

// One receipt is sent four times under two spellings of the device name, to show that percent
// escapes are decoded in a form and left as they are in JSON.
TEST_F(ServiceTest, TheFormOfStoreTypeTwoIsVerifiedOnTheSecondEndpoint) {
    const std::string receipt = folder.receipt(freshId("form"), "1_10_thousand");
    // snprintf cuts the text off at 2047 characters plus the terminator, so the filled form with
    // its receipt has to fit. The arguments must also match the conversions in kFormFormat in
    // number, order and type, such as the double 0.99 and the plain integers.
    char form[2048];
    // Values may come percent-encoded: "dev%20f" is the device "dev f".
    std::snprintf(form, sizeof form, wire::verify::kFormFormat, "dev%20f", "dev%20f", "1_10_thousand",
                  "10000", 0.99, kToken, "1.0", kStoreAppId, 2, 1, receipt.c_str(), 1, "2", "user-1");
    // This first request ties the transaction to the device "dev f". The next two name the same
    // device, by form on the other path and by JSON, and so are verified again.
    EXPECT_EQ(verifyResult(form, wire::kVerifyReceiptAndroidPath), wire::verify::kVerified);
    EXPECT_EQ(verifyResult(form, wire::kVerifyReceiptPath), wire::verify::kVerified);
    EXPECT_EQ(verifyResult(verificationBody("dev f", receipt)), wire::verify::kVerified);
    // JSON text is not percent-decoded, so "dev%20f" here is a different device from "dev f" and
    // gets a replay.
    EXPECT_EQ(verifyResult(verificationBody("dev%20f", receipt)), wire::verify::kReplayed);
}

// Runs the same bad requests against both verification paths, then checks that the service still
// works and that its log holds the refusals a client may have missed.
TEST_F(ServiceTest, MalformedRequestsGetAReasonAndNever404OnTheFirstVerificationPath) {
    const std::string receipt = folder.receipt(freshId("bad"), "1_10_thousand");
    struct Case {
        const char* what;
        std::string body;
        httplib::Headers headers;
    };
    // Several cases carry a valid receipt so that a single thing is wrong with them. The
    // "compressed" body is plain text under a gzip header: the header alone must lead to the
    // refusal.
    const std::vector<Case> cases = {
        {"not JSON", "{\"receipt\":", {}},
        {"an array", "[" + verificationBody("d", receipt) + "]", {}},
        {"no receipt", R"({"device_uid":"d"})", {}},
        {"no device", "{\"receipt\":\"" + receipt + "\"}", {}},
        {"a key twice in JSON", R"({"receipt":"a","receipt":"b","device_uid":"d"})", {}},
        {"a key twice in a form", "device_uid=d&receipt=a&receipt=b", {}},
        {"a part of a form without '='", "device_uid=d&receipt", {}},
        {"a broken escape in a form", "device_uid=d%2&receipt=a", {}},
        {"compressed", verificationBody("d", receipt), {{"Content-Encoding", "gzip"}}},
        {"empty", "", {}},
    };
    for (const char* path : {wire::kVerifyReceiptPath, wire::kVerifyReceiptAndroidPath}) {
        for (const Case& c : cases) {
            auto answer = client->Post(path, c.headers, c.body, "application/json");
            ASSERT_TRUE(answer) << c.what;
            EXPECT_GE(answer->status, 400) << c.what;
            EXPECT_LT(answer->status, 500) << c.what;
            EXPECT_NE(answer->status, 404) << c.what;
            EXPECT_FALSE(answer->body.empty()) << c.what;
        }
        // A body larger than the path takes is refused from its Content-Length, before it is read: the
        // client sees the 413 or, still sending, a closed connection.
        auto large =
            client->Post(path, std::string(services::Service::kVerificationBodyLimit + 1, 'x'), "text/plain");
        // No answer is accepted here because the connection may close while the client is still
        // sending. The 413 itself is made certain by the log check at the end of the test.
        if (large) {
            EXPECT_EQ(large->status, 413);
        }
        // A chunked body is refused before it is read, the same way.
        httplib::ContentProviderWithoutLength chunks = [](size_t offset, httplib::DataSink& sink) {
            // The provider is called until it reports the end: the first call, at offset 0, writes
            // two bytes, and the next, at offset 2, ends the body. With no length known beforehand
            // the client has to send it chunked.
            if (offset == 0)
                sink.write("{}", 2);
            else
                sink.done();
            return true;
        };
        auto chunked = client->Post(path, chunks, "application/json");
        if (chunked) {
            EXPECT_EQ(chunked->status, 411);
        }
    }
    // After all that the service still verifies.
    EXPECT_EQ(verifyResult(verificationBody("d", receipt)), wire::verify::kVerified);
    // Stopping the process before the log is read means that no more lines can follow.
    service->stop();
    const std::string requests = readAll(log);
    // Two paths and three statuses make six lines to find. The status directly follows the path in
    // the searched text, so a longer path that begins the same way cannot be taken for it.
    for (const char* path : {wire::kVerifyReceiptPath, wire::kVerifyReceiptAndroidPath})
        for (const char* status : {" 413", " 411", " 415"})
            EXPECT_NE(requests.find(std::string("POST ") + path + status), std::string::npos)
                << path << status;
}

// The amounts depend on what the device was paid before, so the posts must stay in this order: 0,
// 300, 0, 900, 0, which makes 1200 in all for the first device.
TEST_F(ServiceTest, AnalyticsPaysEachMatchingRuleOncePerDevice) {
    // Returns status and body as a pair so that one comparison covers both; a missing answer
    // becomes -1 with an empty body.
    auto bonus = [&](const std::string& record) {
        auto answer = client->Post(wire::kAnalyticsPath, record, "application/json");
        if (!answer) return std::make_pair(-1, std::string());
        return std::make_pair(answer->status, answer->body);
    };
    const std::string device = freshId("dev");
    // The JSON object is left open on purpose; each post adds its own fields and the closing
    // brace.
    const std::string base =
        std::string(R"({"security_token":")") + kToken + R"(","device_uid":")" + device + "\"";
    EXPECT_EQ(bonus(base + R"(,"app_state":"0"})"), std::make_pair(200, std::string(R"({"bonus_coins":0})")));
    EXPECT_EQ(bonus(base + R"(,"app_state":"1"})"),
              std::make_pair(200, std::string(R"({"bonus_coins":300})")));
    EXPECT_EQ(bonus(base + R"(,"app_state":"1"})"), std::make_pair(200, std::string(R"({"bonus_coins":0})")));
    // A later rule of its own still pays once: games played as text, as the game posts them.
    EXPECT_EQ(bonus(base + R"(,"app_state":"1","total_games_played":"60"})"),
              std::make_pair(200, std::string(R"({"bonus_coins":900})")));
    // The previous post paid 900 and not 1200, so the 300 already paid was not added again. Now
    // both rules are used up for this device.
    EXPECT_EQ(bonus(base + R"(,"app_state":"1","total_games_played":"60"})").second, R"({"bonus_coins":0})");
    // Another device is paid on its own.
    const std::string other = std::string(R"({"security_token":")") + kToken + R"(","device_uid":")" +
                              freshId("dev") + R"(","app_state":"1"})";
    EXPECT_EQ(bonus(other).second, R"({"bonus_coins":300})");

    EXPECT_EQ(bonus(R"({"security_token":"WRONG-TOKEN-14","device_uid":"x","app_state":"1"})").first, 403);
    // An array, an unfinished object, and a well-formed record with the right token but no device.
    for (const std::string& bad :
         {std::string("[]"), std::string("{"),
          std::string(R"({"security_token":")") + kToken + R"(","app_state":"1"})"}) {
        const auto refused = bonus(bad);
        EXPECT_GE(refused.first, 400) << bad;
        EXPECT_LT(refused.first, 500) << bad;
    }
}

TEST_F(ServiceTest, FilesAreRegularFilesInsideTheFilesFolderOnly) {
    // The link lies inside the files folder while its target, the key, lies outside, so a check of
    // the requested name alone would let it through.
    ASSERT_EQ(::symlink((folder.dir + "/store.key").c_str(), (folder.dir + "/files/link.png").c_str()), 0);
    ASSERT_EQ(::mkdir((folder.dir + "/files/sub").c_str(), 0755), 0);
    auto icon = client->Get("/files/icon.png");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->status, 200);
    EXPECT_EQ(icon->body, "PNG-BYTES");
    EXPECT_EQ(icon->get_header_value("Content-Type"), "image/png");
    // %2F decodes to a slash, so "..%2Fstore.key" becomes "../store.key". The last path needs the
    // folder made above: from files/sub two steps up also lead to store.key.
    for (const char* path : {"/files/link.png", "/files/sub", "/files/..%2Fstore.key", "/files/.hidden",
                             "/files/", "/files/missing.png", "/files/sub/..%2F..%2Fstore.key"}) {
        auto refused = client->Get(path);
        ASSERT_TRUE(refused) << path;
        EXPECT_GE(refused->status, 400) << path;
        EXPECT_LT(refused->status, 500) << path;
        // The header line of a PEM private key contains this word, so finding it in a refusal
        // would mean that the key's text was sent.
        EXPECT_EQ(refused->body.find("PRIVATE"), std::string::npos) << path;
    }
}

// verification_delay_ms (for tests that stop the game while its verification is out) holds each
// verification answer back that long, the answer itself unchanged; a value that is not an integer
// from 0 to 10000 stops the service at start with the reason.
TEST_F(ServiceTest, AVerificationDelayHoldsTheAnswerBackAndIsBounded) {
    // The settings are about to be rewritten and other processes started on the same folder, so
    // the one from SetUp has to end first.
    service->stop();
    const std::string settings = readAll(folder.dir + "/services.settings");
    // Cuts the saved settings at their last brace and adds the key, so {"a":1} becomes
    // {"a":1,"verification_delay_ms":1200}. Starting from the saved text each time keeps the key
    // from piling up over the calls.
    auto withDelay = [&](const std::string& value) {
        writeFile(folder.dir + "/services.settings",
                  settings.substr(0, settings.rfind('}')) + ",\"verification_delay_ms\":" + value + "}");
    };
    // -1 and 10001 lie just outside the range, "800" in quotes is text although its number would
    // fit, and 0.5 is not an integer.
    for (const char* bad : {"-1", "10001", "\"800\"", "0.5"}) {
        withDelay(bad);
        ServiceProcess refused(folder.dir, log);
        EXPECT_EQ(refused.port, 0) << bad;
        EXPECT_NE(readAll(log).find("verification_delay_ms must be an integer from 0 to 10000"),
                  std::string::npos)
            << bad;
    }
    withDelay("1200");
    service = std::make_unique<ServiceProcess>(folder.dir, log);
    ASSERT_GT(service->port, 0) << readAll(log);
    // The client from SetUp was made for the stopped process, so a new one is taken from the new
    // process.
    client = service->client(folder.dir + "/tls.crt");
    const std::string receipt = folder.receipt(freshId("slow"), "1_10_thousand");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(verifyResult(verificationBody("dev-slow", receipt)), wire::verify::kVerified);
    // Only a lower bound is checked, since a busy machine may add any amount of time. The steady
    // clock is used because a change of the system time does not move it.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1200));
    // The delayed verification was recorded like any other, so a second device gets a replay.
    EXPECT_EQ(verifyResult(verificationBody("dev-other", receipt)), wire::verify::kReplayed);
}

// Four requests of different kinds are sent and the log must then hold exactly their four lines.
// The answers are not looked at here, as the log shows the statuses.
TEST_F(ServiceTest, LogsOneLinePerRequestWithoutBodiesQueriesOrTheToken) {
    const std::string receipt = folder.receipt(freshId("log"), "1_10_thousand");
    client->Post(wire::kVerifyReceiptPath, verificationBody("d", receipt), "application/json");
    client->Post(wire::kAnalyticsPath,
                 std::string(R"({"security_token":")") + kToken + R"(","device_uid":"d"})",
                 "application/json");
    client->Get((std::string(wire::kMarketingPath) + "?appid=" + kAppId).c_str());
    client->Get((std::string("/files/") + kToken).c_str());
    EXPECT_EQ(service->stop(), 0);
    std::istringstream lines(readAll(log));
    // Method, path and a three-digit status, with nothing before or after. The path class excludes
    // '?' and spaces, so a logged query string would not match.
    const std::regex shape(R"(^(GET|POST) /[^ ?]* [0-9]{3}$)");
    std::vector<std::string> seen;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_TRUE(std::regex_match(line, shape)) << line;
        EXPECT_EQ(line.find(kToken), std::string::npos) << line;
        // The first 20 characters stand for the whole receipt, so a shortened copy of at least
        // that length is caught too.
        EXPECT_EQ(line.find(receipt.substr(0, 20)), std::string::npos) << line;
        seen.push_back(line);
    }
    // Comparing the complete list also fixes the order and leaves no room for other output, such
    // as a start message. The last request had the token as its file name, which is logged as ***.
    const std::vector<std::string> expected = {std::string("POST ") + wire::kVerifyReceiptPath + " 200",
                                               std::string("POST ") + wire::kAnalyticsPath + " 200",
                                               std::string("GET ") + wire::kMarketingPath + " 200",
                                               "GET /files/*** 404"};
    EXPECT_EQ(seen, expected);
}

}  // namespace
