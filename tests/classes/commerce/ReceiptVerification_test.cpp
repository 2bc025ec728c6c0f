#include "commerce/ReceiptVerification.h"

#include <gtest/gtest.h>

#include "commerce/CoinPacks.h"
#include "engine/base/Value.h"
#include "engine/json/Json.h"

namespace rv = receipt_verification;

namespace {
rv::Fields sampleFields(const std::string& storeType) {
    rv::Fields f;
    f.deviceUid = "dev-42";
    f.productId = "4_5_lakh";
    f.chipsToCredit = 1000000;
    f.productPrice = 19.99;
    f.securityToken = "abcdefghij1234";
    f.appVersion = "1.4";
    f.appId = "cardoria-desktop";
    f.receipt = "GPA.1234";
    f.retryFlag = 2;
    f.appStoreType = storeType;
    f.transactionId = "T-77";
    f.signature = "sig==";
    f.userId = "amzn-user";
    return f;
}
}  // namespace

// Store type 2 posts the form in its fixed field order, the price with six decimals and the user id
// last; every other type posts JSON with the transaction and the signature and without the user.
TEST(ReceiptVerificationTest, StoreTypeTwoPostsTheFormAnyOtherJson) {
    EXPECT_EQ(rv::buildBody(sampleFields("2")),
              "device_uid=dev-42&unique_id=dev-42&product_id=4_5_lakh&chips_to_credit=1000000&"
              "product_price=19.990000&security_token=abcdefghij1234&app_version=1.4&app_id=cardoria-desktop&"
              "device_type=2&development=1&receipt=GPA.1234&retry_flag=2&app_store_type=2&user_id=amzn-user");
    for (const char* type : {"1", "", "amazon", "02x"}) {
        SCOPED_TRACE(type);
        const bool form = rv::usesFormBody(type);
        EXPECT_EQ(form, std::string(type) == "02x") << "the decimal value of the type counts";
        if (form) continue;
        engine::Value body;
        ASSERT_TRUE(engine::json::parse(rv::buildBody(sampleFields(type)), body));
        const engine::ValueMap& m = body.asValueMap();
        EXPECT_EQ(m.count("user_id"), 0u);
        EXPECT_EQ(m.at("transaction_id").asString(), "T-77");
        EXPECT_EQ(m.at("signature").asString(), "sig==");
        EXPECT_EQ(m.at("chips_to_credit").getType(), engine::Value::Type::STRING);
        EXPECT_EQ(m.at("chips_to_credit").asString(), "1000000");
        EXPECT_EQ(m.at("product_price").getType(), engine::Value::Type::DOUBLE);
        EXPECT_DOUBLE_EQ(m.at("product_price").asDouble(), 19.99);
        EXPECT_EQ(m.at("device_uid").asString(), "dev-42");
        EXPECT_EQ(m.at("unique_id").asString(), "dev-42");
        EXPECT_EQ(m.at("device_type").asInt(), 2);
        EXPECT_EQ(m.at("development").asInt(), 1);
        EXPECT_EQ(m.at("retry_flag").asInt(), 2);
        EXPECT_EQ(m.at("security_token").asString(), "abcdefghij1234");
        EXPECT_EQ(m.at("app_store_type").asString(), type);
    }
}

// A value holding form syntax stays inside its own field, and the logged body never holds the token.
TEST(ReceiptVerificationTest, FormValuesCannotAddFieldsAndTheLogLeavesTheTokenOut) {
    rv::Fields f = sampleFields("2");
    f.receipt = "R&retry_flag=1+x y";
    f.userId = "u=1&app_id=other";
    const std::string body = rv::buildBody(f);
    EXPECT_NE(body.find("&receipt=R%26retry_flag%3D1%2Bx%20y&"), std::string::npos) << body;
    EXPECT_NE(body.find("&user_id=u%3D1%26app_id%3Dother"), std::string::npos) << body;
    size_t fields = 1;
    for (char c : body) fields += c == '&';
    EXPECT_EQ(fields, 14u);
    for (const char* type : {"2", "1"}) {
        const std::string logged = rv::loggableBody(sampleFields(type));
        EXPECT_EQ(logged.find("abcdefghij1234"), std::string::npos) << logged;
        EXPECT_NE(logged.find("security_token"), std::string::npos) << "the field stays, its value goes";
    }
}

// Only a JSON integer "result" counts for the first endpoint, the leading digits for the second;
// a number too large for its type is no result at all (4294967297 must not read as 1).
TEST(ReceiptVerificationTest, AnswersReadWholeValuesOnly) {
    const struct {
        const char* body;
        long long first;
        long long second;
    } cases[] = {
        {"{\"result\":1}", 1, 0},
        {"{\"result\":2}", 2, 0},
        {"{\"result\":\"1\"}", 0, 0},
        {"{\"result\":1.0}", 0, 0},
        {"{\"result\":4294967297}", 0, 0},
        {"{}", 0, 0},
        {"not json", 0, 0},
        {"1", 0, 1},
        {"1abc", 0, 1},
        {"", 0, 0},
        {" 1", 0, 0},
        {"2\n", 0, 2},
        {"18446744073709551617", 0, 0},
        {"4294967297", 0, 4294967297LL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(rv::firstEndpointResult(c.body), c.first);
        EXPECT_EQ(rv::secondEndpointResult(c.body), c.second);
    }
}

// The pack table: prices and ids in every style, coins by style, images by style, the style chosen
// by the store-page setting and the local weekday.
TEST(CoinPacksTest, PacksStylesAndTheStorePage) {
    EXPECT_STREQ(coin_packs::productId(104), "4_5_lakh");
    EXPECT_STREQ(coin_packs::productId(106), "7_2_Million");
    EXPECT_STREQ(coin_packs::productId(99), "1_10_thousand");
    EXPECT_DOUBLE_EQ(coin_packs::price(101), 0.99);
    EXPECT_DOUBLE_EQ(coin_packs::price(105), 49.99);
    EXPECT_DOUBLE_EQ(coin_packs::price(107), 0.0);
    EXPECT_EQ(coin_packs::coins(101, buyPageRegular), 10000);
    EXPECT_EQ(coin_packs::coins(102, buyPageOfferExpire), 120000);
    EXPECT_EQ(coin_packs::coins(106, buyPageDoubleBonanza), 4000000);
    EXPECT_EQ(coin_packs::coins(103, buyPageFirstTimeUser), 300000);
    EXPECT_EQ(coin_packs::coins(103, buyPageDeal), 0);
    EXPECT_EQ(coin_packs::image(104, buyPageOfferExpire), "15lakh_bar_offerexpire.png");
    EXPECT_EQ(coin_packs::image(101, buyPageDoubleBonanza), "20thousand_bar_firsttime.png");
    EXPECT_EQ(coin_packs::image(106, buyPageRegular), "2million_bar.png");
    const int saturday = 6, sunday = 0, monday = 1;
    EXPECT_EQ(coin_packs::styleForBuyPage(4, saturday), buyPageOfferExpire);
    EXPECT_EQ(coin_packs::styleForBuyPage(4, sunday), buyPageOfferExpire);
    EXPECT_EQ(coin_packs::styleForBuyPage(4, monday), buyPageDoubleBonanza);
    EXPECT_EQ(coin_packs::styleForBuyPage(1, saturday), buyPageRegular);
    EXPECT_EQ(coin_packs::styleForBuyPage(2, monday), buyPageFirstTimeUser);
    EXPECT_EQ(coin_packs::styleForBuyPage(3, monday), buyPageDoubleBonanza);
    for (long other : {0L, 5L, -1L, 151L})
        EXPECT_EQ(coin_packs::styleForBuyPage(other, saturday), buyPageRegular);
}
