#pragma once
// What the game and the maker's services (cardoria-services) say to each other over HTTP: the
// paths, the configuration keys, the purchase verification's fields and answers, the receipt and
// the analytics answer. Header only and on the standard library alone, so the game, the desktop
// stand-in of the Java side and the service include the same words without linking each other.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace wire {

// Paths of the services. The configuration queries carry the maker's application id as "appid".
inline constexpr const char* kAppIdQueryKey = "appid";
inline constexpr const char* kMarketingPath = "/appconfig/marketing.php";
inline constexpr const char* kNotificationTemplatesPath = "/appconfig/get_notif_templates.php";
inline constexpr const char* kMoreAppsPath = "/appconfig/moreapps.php";
// First verification endpoint (analytics service, JSON answer {"result": N}); the game goes to the
// second (configuration service, plain-text answer) only when the first answers 404.
inline constexpr const char* kVerifyReceiptPath = "/velmoro_service/transaction/verify_receipt";
inline constexpr const char* kVerifyReceiptAndroidPath =
    "/inappservice/index.php/transaction/verify_receipt_android";
// The analytics intake: the analytics record as JSON, answered with {"bonus_coins": N}.
inline constexpr const char* kAnalyticsPath = "/velmoro_service/analytics";
inline constexpr const char* kProbePath = "/probe";
// Files served by name under this prefix (icons, pictures).
inline constexpr const char* kFilesPrefix = "/files/";

// Keys of the marketing configuration (every value is sent as text).
namespace config {
inline constexpr const char* kShowSpecialPopup = "server_show_special_popup";
inline constexpr const char* kShowSpecialPopup2 = "server_show_special_popup_2";
inline constexpr const char* kBuyPage = "server_buy_page";
inline constexpr const char* kRealMoneyShow = "server_real_money_show";
inline constexpr const char* kAfterXGamesShowSpecialPopup = "server_after_xgames_show_specialpopup";
inline constexpr const char* kMachineOrder = "server_machine_order";
inline constexpr const char* kMachineTunningLevel = "server_machine_tunning_level";
inline constexpr const char* kMachineTunningBuyer = "server_machine_tunning_buyer";
inline constexpr const char* kMachineTunningLoyalUser = "server_machine_tunning_loyal_user";
inline constexpr const char* kBuyPopupFrequency = "server_buypopup_frequency";
inline constexpr const char* kFrequencyOfAds = "server_frequency_of_ads";
inline constexpr const char* kRealMoneyUrl = "server_real_money_url";
inline constexpr const char* kCountry = "server_country";
inline constexpr const char* kDealNonBuyerFlag = "server_deal_nonbuyer_flag";
inline constexpr const char* kDealNonBuyerImage = "server_deal_nonbuyer_image";
inline constexpr const char* kDealNonBuyerCoins = "server_deal_nonbuyer_coins";
inline constexpr const char* kDealNonBuyerProduct = "server_deal_nonbuyer_product";
inline constexpr const char* kDealBuyerFlag = "server_deal_buyer_flag";
inline constexpr const char* kDealBuyerImage = "server_deal_buyer_image";
inline constexpr const char* kDealBuyerCoins = "server_deal_buyer_coins";
inline constexpr const char* kDealBuyerProduct = "server_deal_buyer_product";
inline constexpr const char* kBannerAdvertisement = "server_banner_advertisement";
inline constexpr const char* kCoverAdvertisement = "server_cover_advertisement";
inline constexpr const char* kInsideAdvertisement = "server_inside_advertisement";
// Singular on the wire, though the game's field is server_happy_hours.
inline constexpr const char* kHappyHour = "server_happy_hour";
inline constexpr const char* kFalseWin = "server_false_win";
}  // namespace config

// The purchase verification request: a JSON object, or for store type 2 a form of key=value pairs
// joined by '&' (each value percent-encoded), with these fields.
namespace verify {
inline constexpr const char* kDeviceUid = "device_uid";
inline constexpr const char* kUniqueId = "unique_id";
inline constexpr const char* kProductId = "product_id";
inline constexpr const char* kChipsToCredit = "chips_to_credit";
inline constexpr const char* kProductPrice = "product_price";
inline constexpr const char* kSecurityToken = "security_token";
inline constexpr const char* kAppVersion = "app_version";
inline constexpr const char* kAppId = "app_id";
inline constexpr const char* kDeviceType = "device_type";
inline constexpr const char* kDevelopment = "development";
inline constexpr const char* kReceipt = "receipt";
inline constexpr const char* kRetryFlag = "retry_flag";
inline constexpr const char* kAppStoreType = "app_store_type";
inline constexpr const char* kTransactionId = "transaction_id";  // JSON only
inline constexpr const char* kSignature = "signature";           // JSON only
inline constexpr const char* kUserId = "user_id";                // form only

// The store type whose request is the form.
inline constexpr int kFormStoreType = 2;
// The form's fields in their order, as printf takes them once each value is percent-encoded:
// device_uid, unique_id, product_id, chips_to_credit, product_price (six
// decimals), security_token, app_version, app_id, device_type, development, receipt, retry_flag,
// app_store_type, user_id.
inline constexpr const char* kFormFormat =
    "device_uid=%s&unique_id=%s&product_id=%s&chips_to_credit=%s&product_price=%f&security_token=%s"
    "&app_version=%s&app_id=%s&device_type=%1d&development=%1d&receipt=%s&retry_flag=%1d"
    "&app_store_type=%s&user_id=%s";
// retry_flag: 1 for a receipt the store has just returned, 2 for a pending one sent again.
inline constexpr int kFreshReceipt = 1;
inline constexpr int kResentReceipt = 2;

// The first endpoint answers {"result": N}; the second answers N as plain text.
inline constexpr const char* kResultKey = "result";
enum Result : int {
    kInvalid = 0,       // not a receipt of this app's store for that product, or a wrong token
    kVerified = 1,      // credit the coins (also for the same device sending it again)
    kNetworkError = 2,  // the store could not be asked; the receipt stays pending
    kReplayed = 3,      // the transaction was already verified for another device
};
}  // namespace verify

// The receipt of the desktop store: base64url(payload) "." base64url(signature), where the payload
// is {"v":1,"app":BUNDLE,"tx":ID,"product":PROD,"t":UNIX} and the signature is Ed25519 over the
// payload's bytes. No padding in either part.
namespace receipt {
inline constexpr int kVersion = 1;
inline constexpr const char* kVersionKey = "v";
inline constexpr const char* kAppKey = "app";
inline constexpr const char* kTransactionKey = "tx";
inline constexpr const char* kProductKey = "product";
inline constexpr const char* kTimeKey = "t";
// Longest receipt the service reads.
inline constexpr size_t kMaxLength = 4096;

inline std::string base64UrlEncode(std::string_view bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t n = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 |
                           uint32_t(uint8_t(bytes[i + 2]));
        out += kAlphabet[n >> 18 & 63];
        out += kAlphabet[n >> 12 & 63];
        out += kAlphabet[n >> 6 & 63];
        out += kAlphabet[n & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
        if (rest == 2) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out += kAlphabet[n >> 18 & 63];
        out += kAlphabet[n >> 12 & 63];
        if (rest == 2) out += kAlphabet[n >> 6 & 63];
    }
    return out;
}

// False for any character outside the alphabet, padding, or a length no encoding gives.
inline bool base64UrlDecode(std::string_view text, std::string& bytes) {
    auto digit = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '-') return 62;
        if (c == '_') return 63;
        return -1;
    };
    if (text.size() % 4 == 1) return false;
    bytes.clear();
    uint32_t n = 0;
    int bits = 0;
    for (char c : text) {
        const int d = digit(c);
        if (d < 0) return false;
        n = (n << 6 | uint32_t(d)) & 0xFFFFFF;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += char(uint8_t(n >> bits));
        }
    }
    // Bits left over must be zero, so every receipt has exactly one spelling.
    return (n & ((1u << bits) - 1)) == 0;
}

// A JSON string literal of plain text (quotes, backslashes and control characters escaped).
inline std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (uint8_t(c) < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[uint8_t(c) >> 4];
            out += kHex[uint8_t(c) & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The payload text the store signs.
inline std::string payloadText(std::string_view app, std::string_view transaction, std::string_view product,
                               int64_t unixTime) {
    return std::string("{\"") + kVersionKey + "\":" + std::to_string(kVersion) + ",\"" + kAppKey +
           "\":" + jsonString(app) + ",\"" + kTransactionKey + "\":" + jsonString(transaction) + ",\"" +
           kProductKey + "\":" + jsonString(product) + ",\"" + kTimeKey + "\":" + std::to_string(unixTime) +
           "}";
}

inline std::string join(std::string_view payload, std::string_view signature) {
    return base64UrlEncode(payload) + "." + base64UrlEncode(signature);
}

// Splits and decodes a receipt; false when it is not two base64url parts around one '.'.
inline bool split(std::string_view text, std::string& payload, std::string& signature) {
    if (text.empty() || text.size() > kMaxLength) return false;
    const size_t dot = text.find('.');
    if (dot == std::string_view::npos || text.find('.', dot + 1) != std::string_view::npos) return false;
    return base64UrlDecode(text.substr(0, dot), payload) &&
           base64UrlDecode(text.substr(dot + 1), signature) && !payload.empty() && !signature.empty();
}
}  // namespace receipt

// The analytics answer: {"bonus_coins": N}, N coins granted (0 for none).
namespace analytics {
inline constexpr const char* kBonusCoinsKey = "bonus_coins";
// The record field the service pays its rules per device by.
inline constexpr const char* kDeviceKey = "device_uid";
inline constexpr const char* kSecurityTokenKey = "security_token";
}  // namespace analytics

}  // namespace wire
