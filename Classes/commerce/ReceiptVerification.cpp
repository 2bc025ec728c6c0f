#include "commerce/ReceiptVerification.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/base/Value.h"
#include "engine/json/Json.h"

namespace receipt_verification {
namespace {

std::string formBody(const Fields& f, const std::string& token) {
    char price[64];
    std::snprintf(price, sizeof price, "%f", f.productPrice);
    const std::pair<const char*, std::string> fields[] = {
        {"device_uid", f.deviceUid},
        {"unique_id", f.deviceUid},
        {"product_id", f.productId},
        {"chips_to_credit", std::to_string(f.chipsToCredit)},
        {"product_price", price},
        {"security_token", token},
        {"app_version", f.appVersion},
        {"app_id", f.appId},
        {"device_type", "2"},
        {"development", "1"},
        {"receipt", f.receipt},
        {"retry_flag", std::to_string(f.retryFlag)},
        {"app_store_type", f.appStoreType},
        {"user_id", f.userId},
    };
    std::string body;
    for (const auto& field : fields) {
        if (!body.empty()) body += '&';
        body += field.first;
        body += '=';
        body += formEncode(field.second);
    }
    return body;
}

std::string jsonBody(const Fields& f, const std::string& token) {
    engine::ValueMap map;
    map["device_uid"] = f.deviceUid;
    map["unique_id"] = f.deviceUid;
    map["product_id"] = f.productId;
    map["chips_to_credit"] = std::to_string(f.chipsToCredit);
    map["product_price"] = f.productPrice;
    map["security_token"] = token;
    map["app_version"] = f.appVersion;
    map["app_id"] = f.appId;
    map["device_type"] = 2;
    map["development"] = 1;
    map["receipt"] = f.receipt;
    map["retry_flag"] = f.retryFlag;
    map["app_store_type"] = f.appStoreType;
    map["transaction_id"] = f.transactionId;
    map["signature"] = f.signature;
    return engine::json::write(engine::Value(std::move(map)));
}

std::string body(const Fields& f, const std::string& token) {
    return usesFormBody(f.appStoreType) ? formBody(f, token) : jsonBody(f, token);
}

}  // namespace

bool usesFormBody(const std::string& appStoreType) {
    return std::atol(appStoreType.c_str()) == 2;
}

std::string buildBody(const Fields& fields) {
    return body(fields, fields.securityToken);
}

std::string loggableBody(const Fields& fields) {
    return body(fields, std::string());
}

std::string formEncode(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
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
    auto result = members.find("result");
    // Integers beyond the int range arrive as reals and count, like every real, as no result.
    if (result == members.end() || result->second.getType() != engine::Value::Type::INTEGER) return 0;
    return result->second.asInt();
}

long long secondEndpointResult(const std::string& text) {
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        const int digit = c - '0';
        if (value > (std::numeric_limits<long long>::max() - digit) / 10) return 0;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace receipt_verification
