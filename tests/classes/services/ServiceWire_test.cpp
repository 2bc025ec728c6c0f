/*
 * Pins down the text form of receipts: a JSON payload and a signature, joined into one text that
 * split takes apart again. The base64url half is checked in both directions, including spellings
 * the encoder never produces. Splitting does not judge the signature, so made-up bytes come back
 * unchanged.
 */
#include "services/ServiceWire.h"

#include <gtest/gtest.h>

namespace {

TEST(ServiceWire, Base64UrlRoundTripsEveryLengthAndByte) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += char(i);
    for (size_t length = 0; length <= bytes.size(); ++length) {
        // Taking the tail of each length from 0 to 256 covers all three remainders modulo 3, and
        // the full length covers every byte value.
        const std::string part = bytes.substr(bytes.size() - length);
        const std::string text = wire::receipt::base64UrlEncode(part);
        EXPECT_EQ(text.find_first_of("+/="), std::string::npos) << text;
        std::string back;
        ASSERT_TRUE(wire::receipt::base64UrlDecode(text, back)) << text;
        EXPECT_EQ(back, part);
    }
    // The bits 111110 111111 1111, filled up with two zeros, are 62, 63 and 60: "-", "_" and "8".
    EXPECT_EQ(wire::receipt::base64UrlEncode("\xfb\xff"), "-_8");
}

TEST(ServiceWire, Base64UrlRefusesWhatNoEncodingGives) {
    std::string out;
    for (const char* text : {"QQ==", "Q", "QUJD+A", "QU/D", "QR", "a b"})
        EXPECT_FALSE(wire::receipt::base64UrlDecode(text, out)) << text;
    // "QQ" is "A"; "QR" carries stray low bits and would be a second spelling of it.
    ASSERT_TRUE(wire::receipt::base64UrlDecode("QQ", out));
    EXPECT_EQ(out, "A");
}

TEST(ServiceWire, ReceiptSplitsIntoPayloadAndSignatureOnly) {
    const std::string payload = wire::receipt::payloadText("org.app", "tx\"1", "pack", 1700000000);
    EXPECT_EQ(payload, R"({"v":1,"app":"org.app","tx":"tx\"1","product":"pack","t":1700000000})");
    const std::string text = wire::receipt::join(payload, "sig-bytes");
    std::string gotPayload, gotSignature;
    ASSERT_TRUE(wire::receipt::split(text, gotPayload, gotSignature));
    EXPECT_EQ(gotPayload, payload);
    EXPECT_EQ(gotSignature, "sig-bytes");
    // Refused are a text without a dot, one with a second dot, and an empty half on either side.
    for (const std::string& bad : {std::string(""), std::string("abc"), text + ".x", std::string(".QQ"),
                                   std::string("QQ."), std::string(wire::receipt::kMaxLength + 1, 'Q')})
        EXPECT_FALSE(wire::receipt::split(bad, gotPayload, gotSignature)) << bad.substr(0, 20);
}

TEST(ServiceWire, JsonStringEscapesQuotesBackslashesAndControls) {
    EXPECT_EQ(wire::receipt::jsonString("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\u000a\\u0001\"");
}

}  // namespace
