#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/JsonText.h"
#include "services/Ledger.h"
#include "services/ReceiptVerifier.h"

namespace httplib {
class Request;
class Response;
class SSLServer;
}  // namespace httplib

namespace services {

// services.settings of the configuration folder, with the command line's overrides applied.
struct ServiceSettings {
    std::string listenHost = "127.0.0.1";
    int listenPort = 8443;
    std::string tlsCertificate;    // PEM file
    std::string tlsKey;            // PEM file
    std::string receiptPublicKey;  // PEM file of the store's Ed25519 key
    std::string database;          // sqlite:PATH or a postgresql:// URL
    std::string appId;             // the maker's application id of the configuration queries
    std::string storeAppId;        // the store application id the verification carries
    std::string bundleId;          // the app a receipt must name
    std::string securityToken;     // the shared token; never logged
    int verificationDelayMs = 0;   // tests only: each verification answer waits this long
};

// "HOST:PORT" (IPv6 hosts in brackets); false when it is not one.
bool parseListen(const std::string& text, std::string& host, int& port);

// One analytics rule: a bonus paid once per device when every "when" member of the posted record
// equals its value and every "at_least" member is a number at least as large.
struct AnalyticsRule {
    std::string id;
    int64_t bonusCoins = 0;
    std::vector<std::pair<std::string, std::string>> equals;
    std::vector<std::pair<std::string, int64_t>> atLeast;
    bool matches(const JsonValue& record) const;
};

// The fields of a verification request, from its JSON object or its form.
struct VerificationRequest {
    std::map<std::string, std::string> fields;
    std::string field(const char* key) const;
};
// Reads a verification body: a JSON object (values of any scalar kind) or key=value pairs joined
// by '&'. False with a reason a client can act on.
bool parseVerificationRequest(const std::string& body, VerificationRequest& request, std::string& reason);

// The maker's services stand-in: configuration, notification templates, more apps, both receipt
// verification endpoints, the probe, the analytics intake and a folder of files, over HTTPS.
class Service {
public:
    Service();
    ~Service();

    // Reads DIR/services.settings and the content files; listen and database replace the
    // settings' values when not empty. False with the reason (never quoting the token).
    bool load(const std::string& configDir, const std::string& listen, const std::string& database,
              std::string& error);
    // Binds the listening socket; the port is the one bound (useful with port 0).
    bool bind(std::string& error);
    int boundPort() const { return boundPort_; }
    const ServiceSettings& settings() const { return settings_; }
    // Serves until stop(); returns false when the server failed.
    bool serve();
    void stop();

    // The verification answer for a request (a wire::verify::Result).
    int verify(const VerificationRequest& request);

    // Body limits per path, in bytes.
    static constexpr size_t kVerificationBodyLimit = 16 * 1024;
    static constexpr size_t kAnalyticsBodyLimit = 64 * 1024;
    static constexpr size_t kTemplatesBodyLimit = 4 * 1024;
    static constexpr size_t kLargestFile = 8 * 1024 * 1024;
    // The longest verification_delay_ms the settings may ask for.
    static constexpr int kLongestVerificationDelayMs = 10000;

private:
    struct Route;
    void installRoutes();
    const Route* findRoute(const std::string& path) const;
    // The refusal of a request before its body is read, or 0 when it may go on.
    int refuseEarly(const httplib::Request& request, std::string& reason) const;
    bool checkAppId(const httplib::Request& request, httplib::Response& response) const;
    void handleVerification(const httplib::Request& request, httplib::Response& response, bool plainText);
    void handleAnalytics(const httplib::Request& request, httplib::Response& response);
    void handleFile(const httplib::Request& request, httplib::Response& response) const;
    bool tokenMatches(const std::string& token) const;
    std::string loggedPath(const std::string& path) const;

    ServiceSettings settings_;
    std::string configDir_;
    std::string filesDir_;
    std::string marketing_;
    std::string templates_;
    std::string moreApps_;
    std::vector<AnalyticsRule> rules_;
    std::unique_ptr<Ledger> ledger_;
    ReceiptVerifier verifier_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::vector<Route> routes_;
    int boundPort_ = 0;
};

// Sets a plain-text 4xx answer with its reason.
void refuse(httplib::Response& response, int status, const std::string& reason);

}  // namespace services
