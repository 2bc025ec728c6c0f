#pragma once
#include <string>

#include "services/ServiceWire.h"

// The receipt-verification exchange with the maker's services, without any screen: the request body
// a purchase sends and what the two endpoints' answers mean.
namespace receipt_verification {

// The first endpoint (on the analytics service) and, when it answers 404, the second one (on the
// configuration service); both receive the same body.
constexpr const char* kFirstPath = wire::kVerifyReceiptPath;
constexpr const char* kSecondPath = wire::kVerifyReceiptAndroidPath;

// Results of a verification: 1 credits, 2 is a network error on the service's side, anything else
// refuses.
constexpr long long kVerified = wire::verify::kVerified;
constexpr long long kNetworkError = wire::verify::kNetworkError;

// Everything the body carries. Only the receipt comes from the store's callback; the rest from the
// analytics record, the stored keys the store writes and the build settings.
struct Fields {
    std::string deviceUid;  // the stored "uniqueId", sent as "device_uid" and "unique_id"
    std::string productId;
    int chipsToCredit = 0;
    double productPrice = 0;
    std::string securityToken;
    std::string appVersion;
    std::string appId;
    std::string receipt;
    int retryFlag = 1;  // 1 a fresh receipt from the store, 2 a pending one sent again
    std::string appStoreType;
    std::string transactionId;  // JSON body only
    std::string signature;      // JSON body only
    std::string userId;         // form body only
};

// Store type "2" (its decimal value) sends a form body, any other JSON.
bool usesFormBody(const std::string& appStoreType);
// The body: for store type 2 the form "device_uid=...&...&user_id=..." in its fixed field order,
// every value percent-encoded and the price printed with six decimals; otherwise a compact JSON
// object (written by the engine's JSON writer) with "transaction_id" and "signature" and without
// "user_id".
std::string buildBody(const Fields& fields);
// The body as a log line may show it: the same text with the security token's value left out.
std::string loggableBody(const Fields& fields);
// Percent-encoding of one form value: everything but letters, digits and "-._~".
std::string formEncode(const std::string& value);

// The first endpoint's answer: its JSON member "result" when it is a JSON integer; 0 for anything
// else (no JSON, no member, text, a real number, a number that does not fit).
long long firstEndpointResult(const std::string& body);
// The second endpoint's answer: the decimal number its leading ASCII digits make ("1abc" is 1); 0
// when it does not start with a digit or the number does not fit.
long long secondEndpointResult(const std::string& body);

}  // namespace receipt_verification
