/*
 * Turns the fields of one purchase into the text that is posted, and the endpoints' replies into a
 * number. Nothing here keeps state. The sent body and its log version come out of the same
 * builder, so they differ only in the security token, and the store type alone picks form or JSON.
 * Both reply readers turn whatever they cannot read into 0, which counts as a refusal.
 */
#include "commerce/ReceiptVerification.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/base/Value.h"
#include "engine/json/Json.h"
#include "services/ServiceWire.h"

namespace receipt_verification {
namespace {

std::string formBody(const Fields& f, const std::string& token) {
    char price[64];
    // "%f" gives six decimals, so 4.99 is sent as "4.990000"; the JSON body sends the price as a
    // number instead.
    std::snprintf(price, sizeof price, "%f", f.productPrice);
    const std::pair<const char*, std::string> fields[] = {
        {wire::verify::kDeviceUid, f.deviceUid},
        {wire::verify::kUniqueId, f.deviceUid},
        {wire::verify::kProductId, f.productId},
        {wire::verify::kChipsToCredit, std::to_string(f.chipsToCredit)},
        {wire::verify::kProductPrice, price},
        {wire::verify::kSecurityToken, token},
        {wire::verify::kAppVersion, f.appVersion},
        {wire::verify::kAppId, f.appId},
        {wire::verify::kDeviceType, "2"},
        {wire::verify::kDevelopment, "1"},
        {wire::verify::kReceipt, f.receipt},
        {wire::verify::kRetryFlag, std::to_string(f.retryFlag)},
        {wire::verify::kAppStoreType, f.appStoreType},
        {wire::verify::kUserId, f.userId},
    };
    std::string body;
    for (const auto& field : fields) {
        if (!body.empty()) body += '&';
        body += field.first;
        body += '=';
        // Only the values are encoded; the keys go out as they stand, so a new key must need no
        // encoding.
        body += formEncode(field.second);
    }
    return body;
}

std::string jsonBody(const Fields& f, const std::string& token) {
    engine::ValueMap map;
    map[wire::verify::kDeviceUid] = f.deviceUid;
    map[wire::verify::kUniqueId] = f.deviceUid;
    map[wire::verify::kProductId] = f.productId;
    // The coins travel as text in this body too, while device type, development and retry flag are
    // JSON numbers here.
    map[wire::verify::kChipsToCredit] = std::to_string(f.chipsToCredit);
    map[wire::verify::kProductPrice] = f.productPrice;
    map[wire::verify::kSecurityToken] = token;
    map[wire::verify::kAppVersion] = f.appVersion;
    map[wire::verify::kAppId] = f.appId;
    map[wire::verify::kDeviceType] = 2;
    map[wire::verify::kDevelopment] = 1;
    map[wire::verify::kReceipt] = f.receipt;
    map[wire::verify::kRetryFlag] = f.retryFlag;
    map[wire::verify::kAppStoreType] = f.appStoreType;
    map[wire::verify::kTransactionId] = f.transactionId;
    map[wire::verify::kSignature] = f.signature;
    return engine::json::write(engine::Value(std::move(map)));
}

std::string body(const Fields& f, const std::string& token) {
    return usesFormBody(f.appStoreType) ? formBody(f, token) : jsonBody(f, token);
}

}  // namespace

bool usesFormBody(const std::string& appStoreType) {
    // Empty or non-numeric text reads as 0, and trailing characters are ignored, so "2abc" counts
    // as 2.
    return std::atol(appStoreType.c_str()) == wire::verify::kFormStoreType;
}

std::string buildBody(const Fields& fields) {
    return body(fields, fields.securityToken);
}

std::string loggableBody(const Fields& fields) {
    // The token's key stays, with an empty value.
    return body(fields, std::string());
}

std::string formEncode(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The byte must be unsigned: a signed 0xC3 would be negative and index before the hex table.
    // Here it gives hex[12] and hex[3], so "%C3"; a '+' in a receipt becomes "%2B".
    for (unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

long long firstEndpointResult(const std::string& text) {
    engine::Value root;
    if (!engine::json::parse(text, root) || root.getType() != engine::Value::Type::MAP) return 0;
    const engine::ValueMap& members = root.asValueMap();
    auto result = members.find(wire::verify::kResultKey);
    // Integers beyond the int range arrive as reals and count, like every real, as no result.
    if (result == members.end() || result->second.getType() != engine::Value::Type::INTEGER) return 0;
    return result->second.asInt();
}

long long secondEndpointResult(const std::string& text) {
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        const int digit = c - '0';
        // Tests before multiplying, since signed overflow is undefined. With value
        // 922337203685477580 a next digit 7 still fits, while 8 lowers the limit to ...579 and
        // returns 0.
        if (value > (std::numeric_limits<long long>::max() - digit) / 10) return 0;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace receipt_verification
