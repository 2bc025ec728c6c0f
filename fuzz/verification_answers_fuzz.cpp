// Both receipt-verification endpoints answer from the maker's services, or from whoever answers in
// their place; the request carries text the store and the device wrote. The first byte of an input
// picks what is tried:
// - even: the rest is an answer, read as both endpoints read theirs. Only a JSON object whose
//   "result" is the integer 1, or a body starting with the digits of 1, credits; no answer faults.
// - odd: the rest, cut at 0x1F bytes, fills the request's fields from outside. The form body then
//   splits back into exactly its fourteen fields, each decoding to what was put in (no value can add
//   a field), the JSON body reads back with the same receipt, and the body as logged never holds the
//   security token.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "commerce/ReceiptVerification.h"
#include "engine/base/JsonString.h"
#include "engine/base/Log.h"
#include "engine/json/Json.h"

namespace rv = receipt_verification;
using engine::Value;

namespace {

std::vector<std::string> cut(const std::string& text, char separator) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool formDecode(const std::string& text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return false;
        const int high = hexDigit(text[i + 1]), low = hexDigit(text[i + 2]);
        if (high < 0 || low < 0) return false;
        out += char(high * 16 + low);
        i += 2;
    }
    return true;
}

void checkAnswer(const std::string& body) {
    const long long first = rv::firstEndpointResult(body);
    Value parsed;
    if (first != 0) {
        if (!engine::json::parse(body, parsed) || parsed.getType() != Value::Type::MAP) std::abort();
        auto result = parsed.asValueMap().find("result");
        if (result == parsed.asValueMap().end() || result->second.getType() != Value::Type::INTEGER ||
            result->second.asInt() != first)
            std::abort();
    }
    const long long second = rv::secondEndpointResult(body);
    if (second < 0) std::abort();
    if (second == rv::kVerified && (body.empty() || body[0] < '0' || body[0] > '9')) std::abort();
    if (!body.empty() && (body[0] < '0' || body[0] > '9') && second != 0) std::abort();
}

void checkBodies(const std::string& text) {
    std::vector<std::string> parts = cut(text, '\x1f');
    parts.resize(11);
    rv::Fields fields;
    fields.deviceUid = parts[0];
    fields.productId = parts[1];
    fields.chipsToCredit = int(parts[2].size() * 977);
    fields.productPrice = double(parts[3].size()) * 0.99;
    fields.securityToken = "FUZZ-TOKEN-14c";
    fields.appVersion = parts[4];
    fields.appId = parts[5];
    fields.receipt = parts[6];
    fields.retryFlag = parts[7].empty() ? 1 : 2;
    fields.appStoreType = parts[7];
    fields.transactionId = parts[8];
    fields.signature = parts[9];
    fields.userId = parts[10];

    const std::string body = rv::buildBody(fields);
    const std::string logged = rv::loggableBody(fields);
    bool tokenElsewhere = false;
    for (const std::string& part : parts) tokenElsewhere |= part.find("TOKEN") != std::string::npos;
    if (!tokenElsewhere && logged.find(fields.securityToken) != std::string::npos) std::abort();

    if (rv::usesFormBody(fields.appStoreType)) {
        const std::vector<std::string> pairs = cut(body, '&');
        if (pairs.size() != 14) std::abort();
        const std::string expected[14][2] = {{"device_uid", fields.deviceUid},
                                             {"unique_id", fields.deviceUid},
                                             {"product_id", fields.productId},
                                             {"chips_to_credit", std::to_string(fields.chipsToCredit)},
                                             {"product_price", ""},
                                             {"security_token", fields.securityToken},
                                             {"app_version", fields.appVersion},
                                             {"app_id", fields.appId},
                                             {"device_type", "2"},
                                             {"development", "1"},
                                             {"receipt", fields.receipt},
                                             {"retry_flag", std::to_string(fields.retryFlag)},
                                             {"app_store_type", fields.appStoreType},
                                             {"user_id", fields.userId}};
        for (size_t i = 0; i < pairs.size(); ++i) {
            const size_t equals = pairs[i].find('=');
            if (equals == std::string::npos || pairs[i].find('=', equals + 1) != std::string::npos)
                std::abort();
            if (pairs[i].substr(0, equals) != expected[i][0]) std::abort();
            std::string value;
            if (!formDecode(pairs[i].substr(equals + 1), value)) std::abort();
            if (i != 4 && value != expected[i][1]) std::abort();
        }
    } else {
        Value parsed;
        // Text that is not UTF-8 cannot be JSON; the writer leaves such a value out.
        if (!engine::json::parse(body, parsed) || parsed.getType() != Value::Type::MAP) std::abort();
        auto receipt = parsed.asValueMap().find("receipt");
        if (engine::isValidUtf8(fields.receipt) &&
            (receipt == parsed.asValueMap().end() || receipt->second != Value(fields.receipt)))
            std::abort();
        if (parsed.asValueMap().count("user_id")) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::logging::setSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1)
        checkBodies(rest);
    else
        checkAnswer(rest);
    return 0;
}
