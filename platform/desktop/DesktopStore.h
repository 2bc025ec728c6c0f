#pragma once
#include <cstdint>
#include <string>

namespace desktop {

// Hex of `bytes` bytes from the system's secure random source (getrandom), never from the game's
// seeded generator: two devices started with the same --seed are two devices. "" when the source
// fails.
std::string secureRandomHex(size_t bytes);

// The desktop store's signing side: Ed25519 receipts in the form the maker's services check
// (services/ServiceWire.h), made with the private key named by the desktop_store_key setting.
class DesktopStoreSigner {
public:
    DesktopStoreSigner() = default;
    ~DesktopStoreSigner();
    DesktopStoreSigner(const DesktopStoreSigner&) = delete;
    DesktopStoreSigner& operator=(const DesktopStoreSigner&) = delete;

    // False with the reason when the file holds no Ed25519 private key in PEM.
    bool loadPrivateKey(const std::string& pemFile, std::string& error);
    bool hasKey() const { return key_ != nullptr; }
    // The receipt for a sale, and the signature alone (base64url) as the store writes it; false
    // without a key.
    bool sign(const std::string& app, const std::string& transaction, const std::string& product,
              int64_t unixTime, std::string& receipt, std::string& signature) const;

private:
    void* key_ = nullptr;  // EVP_PKEY
};

}  // namespace desktop
