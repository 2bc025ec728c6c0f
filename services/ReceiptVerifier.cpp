/*
 * Checks the Ed25519 signature of a receipt and reads its payload. loadPublicKey sets key_, and
 * verify then splits the receipt, checks the signature over the raw payload text, and only then
 * parses that text as JSON. Nothing locks key_, so loading has to finish before other threads
 * verify.
 */
#include "services/ReceiptVerifier.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>

#include "services/JsonText.h"
#include "services/ServiceWire.h"

namespace services {

ReceiptVerifier::~ReceiptVerifier() {
    EVP_PKEY_free(static_cast<EVP_PKEY*>(key_));
}

bool ReceiptVerifier::loadPublicKey(const std::string& pemFile, std::string& error) {
    FILE* file = std::fopen(pemFile.c_str(), "rb");
    if (!file) {
        error = "cannot read the receipt public key " + pemFile;
        return false;
    }
    EVP_PKEY* key = PEM_read_PUBKEY(file, nullptr, nullptr, nullptr);
    std::fclose(file);
    // A key of another type is freed and refused here; EVP_PKEY_free accepts the nullptr of a
    // failed read.
    if (!key || EVP_PKEY_get_id(key) != EVP_PKEY_ED25519) {
        EVP_PKEY_free(key);
        error = "the receipt public key " + pemFile + " is not an Ed25519 public key in PEM";
        return false;
    }
    // The former key goes only once the new one has passed, so a failed load leaves it in use.
    EVP_PKEY_free(static_cast<EVP_PKEY*>(key_));
    key_ = key;
    return true;
}

bool ReceiptVerifier::verify(const std::string& receipt, ReceiptPayload& payload) const {
    if (!key_) return false;
    std::string payloadText, signature;
    if (!wire::receipt::split(receipt, payloadText, signature)) return false;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    if (!context) return false;
    // Ed25519 does its own hashing, so no digest is named and the whole text is passed in one
    // call.
    const bool signed_ =
        EVP_DigestVerifyInit(context, nullptr, nullptr, nullptr, static_cast<EVP_PKEY*>(key_)) == 1 &&
        EVP_DigestVerify(context, reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                         reinterpret_cast<const unsigned char*>(payloadText.data()), payloadText.size()) == 1;
    EVP_MD_CTX_free(context);
    if (!signed_) return false;

    JsonValue object;
    std::string error;
    if (!JsonValue::parse(payloadText, object, error) || !object.isObject()) return false;
    const JsonValue* version = object.find(wire::receipt::kVersionKey);
    const JsonValue* app = object.find(wire::receipt::kAppKey);
    const JsonValue* transaction = object.find(wire::receipt::kTransactionKey);
    const JsonValue* product = object.find(wire::receipt::kProductKey);
    const JsonValue* time = object.find(wire::receipt::kTimeKey);
    if (!version || !version->isInteger() || version->integer() != wire::receipt::kVersion) return false;
    if (!app || !app->isString() || !transaction || !transaction->isString() || transaction->text().empty() ||
        !product || !product->isString() || !time || !time->isInteger())
        return false;
    // Written only after every check, so a false return leaves the caller's payload untouched.
    payload.app = app->text();
    payload.transaction = transaction->text();
    payload.product = product->text();
    payload.time = time->integer();
    return true;
}

}  // namespace services
