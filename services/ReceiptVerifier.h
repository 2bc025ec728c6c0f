#pragma once
#include <cstdint>
#include <string>

namespace services {

// What a desktop-store receipt says once its signature checks against the store's public key.
struct ReceiptPayload {
    std::string app;
    std::string transaction;
    std::string product;
    int64_t time = 0;
};

// Checks receipts (see services/ServiceWire.h) against one Ed25519 public key (PEM).
class ReceiptVerifier {
public:
    ReceiptVerifier() = default;
    ~ReceiptVerifier();
    ReceiptVerifier(const ReceiptVerifier&) = delete;
    ReceiptVerifier& operator=(const ReceiptVerifier&) = delete;

    // False with the reason when the file holds no Ed25519 public key.
    bool loadPublicKey(const std::string& pemFile, std::string& error);
    // True only for a receipt in the wire form whose signature checks and whose payload is a
    // version-1 object with texts "app", "tx" (not empty), "product" and an integer "t".
    bool verify(const std::string& receipt, ReceiptPayload& payload) const;

private:
    void* key_ = nullptr;  // EVP_PKEY
};

}  // namespace services
