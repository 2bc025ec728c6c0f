#include <gtest/gtest.h>

#include <thread>

#include "services/JsonText.h"
#include "services/ServiceFixture.h"

using namespace service_test;

namespace {

// Two service processes on one database; 16 devices send the same receipt at once, half to each.
// The database alone decides: exactly one is verified, every other one is a replay.
void raceOneReceipt(ServiceFolder& folder, const std::string& database) {
    ASSERT_TRUE(folder.ok);
    std::signal(SIGPIPE, SIG_IGN);
    folder.writeSettings(database);
    ServiceProcess first(folder.dir, folder.dir + "/first.log");
    ServiceProcess second(folder.dir, folder.dir + "/second.log");
    ASSERT_GT(first.port, 0) << readAll(folder.dir + "/first.log");
    ASSERT_GT(second.port, 0) << readAll(folder.dir + "/second.log");
    const std::string receipt = folder.receipt(freshId("race"), "1_10_thousand");

    constexpr int kRacers = 16;
    std::vector<int> results(kRacers, -1);
    std::vector<std::thread> racers;
    for (int i = 0; i < kRacers; ++i) {
        racers.emplace_back([&, i] {
            auto client = (i % 2 ? second : first).client(folder.dir + "/tls.crt");
            auto answer =
                client->Post(wire::kVerifyReceiptPath,
                             verificationBody("racer-" + std::to_string(i), receipt), "application/json");
            services::JsonValue value;
            std::string error;
            if (answer && answer->status == 200 && services::JsonValue::parse(answer->body, value, error) &&
                value.find(wire::verify::kResultKey))
                results[i] = int(value.find(wire::verify::kResultKey)->integer());
        });
    }
    for (std::thread& racer : racers) racer.join();
    int verified = 0, replayed = 0;
    for (int result : results) {
        verified += result == wire::verify::kVerified;
        replayed += result == wire::verify::kReplayed;
    }
    EXPECT_EQ(verified, 1);
    EXPECT_EQ(replayed, kRacers - 1);
    EXPECT_EQ(first.stop(), 0);
    EXPECT_EQ(second.stop(), 0);
}

TEST(ServiceRace, TwoProcessesOnOneSqliteFileVerifyAReceiptOnce) {
    ServiceFolder folder;
    raceOneReceipt(folder, "sqlite:" + folder.dir + "/shared.sqlite");
}

// scripts/test.sh starts a PostgreSQL server of its own and names it in CARDORIA_TEST_POSTGRES_URL;
// under CI (CI set) a missing server fails, elsewhere the case is skipped.
TEST(ServiceRace, TwoProcessesOnOnePostgresDatabaseVerifyAReceiptOnce) {
    const char* url = std::getenv("CARDORIA_TEST_POSTGRES_URL");
    if (url == nullptr || *url == '\0') {
        if (std::getenv("CI") != nullptr)
            FAIL() << "CARDORIA_TEST_POSTGRES_URL is not set: no PostgreSQL to race on";
        GTEST_SKIP() << "CARDORIA_TEST_POSTGRES_URL is not set (scripts/test.sh starts a PostgreSQL server)";
    }
    ServiceFolder folder;
    raceOneReceipt(folder, url);
}

}  // namespace
