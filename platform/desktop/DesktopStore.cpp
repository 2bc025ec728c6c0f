/*
 * Makes random hex identifiers and signs sale receipts with an Ed25519 key through OpenSSL. A
 * signer starts without a key; loadPrivateKey has to succeed once before sign gives anything but
 * false. The signer owns the key and frees it when it is replaced or destroyed.
 */
#include "platform/desktop/DesktopStore.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "services/ServiceWire.h"

namespace desktop {

std::string secureRandomHex(size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    size_t done = 0;
    while (done < bytes) {
        // getrandom may return fewer bytes than asked or be interrupted by a signal, so the loop
        // goes on from done until the buffer is full.
        const ssize_t got = getrandom(buffer.data() + done, bytes - done, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return "";
        }
        done += size_t(got);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : buffer) {
        // High half first: byte 167 becomes "a7", so the text is twice as long as bytes.
        text += kHex[byte >> 4];
        text += kHex[byte & 15];
    }
    return text;
}

DesktopStoreSigner::~DesktopStoreSigner() {
    EVP_PKEY_free(static_cast<EVP_PKEY*>(key_));
}

bool DesktopStoreSigner::loadPrivateKey(const std::string& pemFile, std::string& error) {
    FILE* file = std::fopen(pemFile.c_str(), "rb");
    if (!file) {
        error = "cannot read the store key " + pemFile;
        return false;
    }
    EVP_PKEY* key = PEM_read_PrivateKey(file, nullptr, nullptr, nullptr);
    std::fclose(file);
    if (!key || EVP_PKEY_get_id(key) != EVP_PKEY_ED25519) {
        EVP_PKEY_free(key);
        error = "the store key " + pemFile + " is not an Ed25519 private key in PEM";
        return false;
    }
    // The old key is released once the new one has passed the check, so a failed load leaves the
    // earlier key in use.
    EVP_PKEY_free(static_cast<EVP_PKEY*>(key_));
    key_ = key;
    return true;
}

bool DesktopStoreSigner::sign(const std::string& app, const std::string& transaction,
                              const std::string& product, int64_t unixTime, std::string& receipt,
                              std::string& signature) const {
    if (!key_) return false;
    const std::string payload = wire::receipt::payloadText(app, transaction, product, unixTime);
    std::string raw(64, '\0');
    size_t length = raw.size();
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    const bool signed_ =
        context &&
        EVP_DigestSignInit(context, nullptr, nullptr, nullptr, static_cast<EVP_PKEY*>(key_)) == 1 &&
        EVP_DigestSign(context, reinterpret_cast<unsigned char*>(&raw[0]), &length,
                       reinterpret_cast<const unsigned char*>(payload.data()), payload.size()) == 1;
    EVP_MD_CTX_free(context);
    if (!signed_) return false;
    raw.resize(length);
    receipt = wire::receipt::join(payload, raw);
    signature = wire::receipt::base64UrlEncode(raw);
    return true;
}

}  // namespace desktop
