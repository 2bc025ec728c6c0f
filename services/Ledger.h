#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace services {

// The service's records: every verified transaction with the device that first verified it, and
// the analytics bonuses paid per device and rule. Each is taken in one statement that inserts
// only what is not there yet (INSERT ... ON CONFLICT DO NOTHING), so the database's uniqueness,
// not a read before the write, decides who was first, also between two service processes on one
// database. Safe to call from every request thread.
class Ledger {
public:
    enum class Entry {
        First,        // this call recorded the transaction
        SameDevice,   // already recorded, by the same device
        OtherDevice,  // already recorded, by another device
        Failed,       // the database could not be asked
    };
    enum class Grant { Paid, AlreadyPaid, Failed };

    virtual ~Ledger() = default;
    virtual Entry recordTransaction(const std::string& transaction, const std::string& device,
                                    const std::string& product, int64_t unixTime) = 0;
    virtual Grant grantOnce(const std::string& device, const std::string& rule, int64_t coins) = 0;

    // "sqlite:PATH" (the file is created) or a "postgresql://" / "postgres://" URL. Creates the
    // tables when missing. nullptr with the reason in `error`; the reason never quotes a password.
    static std::unique_ptr<Ledger> open(const std::string& url, std::string& error);
};

}  // namespace services
