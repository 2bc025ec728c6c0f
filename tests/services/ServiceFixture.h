/*
 * Sets up a server to test and builds the requests for it. A ServiceFolder comes first, since its
 * keys and settings must exist before a ServiceProcess is started on its dir. The process
 * constructor waits for the line that announces the port, and client() then connects to that port,
 * trusting the folder's tls.crt. receipt() signs what verificationBody() wraps into a request.
 * Declare the folder before the process, so that the process is stopped before its files are
 * deleted.
 */
#pragma once
// Runs the real cardoria-services program on loopback over TLS against a configuration folder of
// its own (keys made with the openssl tool), and talks to it with cpp-httplib's client.
#include <fcntl.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "services/ServiceWire.h"

namespace service_test {

// These values go both into the settings file and into the default request, so the two sides agree
// unless a test passes something else.
inline constexpr const char* kToken = "TEST-TOKEN-14c";
inline constexpr const char* kAppId = "maker-app";
inline constexpr const char* kStoreAppId = "store-app";
inline constexpr const char* kBundleId = "org.cardoria.blackjack";

// A file that cannot be opened gives an empty string, the same as an empty file.
inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const std::string& path, const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the contents are written out
    // before a program started next reads them. An existing file is replaced.
    std::ofstream(path, std::ios::binary) << text;
}

inline bool run(const std::string& command) {
    // The shell applies the redirection to the last command only, so pass a single command at a
    // time.
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// A fresh id: runs of the tests share a PostgreSQL database.
inline std::string freshId(const std::string& prefix) {
    std::random_device random;
    return prefix + "-" + std::to_string(random()) + std::to_string(random());
}

// A configuration folder: TLS certificate for 127.0.0.1, the store's Ed25519 key pair (the private
// half stays here for signing), the content files and a files/ folder.
class ServiceFolder {
public:
    ServiceFolder() {
        char pattern[] = "/tmp/cardoria-services-test.XXXXXX";
        dir = mkdtemp(pattern);
        ::mkdir((dir + "/files").c_str(), 0755);
        // The && chain stops at the first openssl call that fails and leaves ok false. other.key
        // does not belong to store.pub, so it can sign receipts that do not match. The certificate
        // names the address as an IP alternative name because clients connect by IP, and its key
        // has no passphrase that would have to be typed.
        ok = run("openssl genpkey -algorithm ed25519 -out " + dir + "/store.key") &&
             run("openssl pkey -in " + dir + "/store.key -pubout -out " + dir + "/store.pub") &&
             run("openssl genpkey -algorithm ed25519 -out " + dir + "/other.key") &&
             run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj "
                 "/CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
                 dir + "/tls.key -out " + dir + "/tls.crt");
        // A test can call this again with another database, as long as it does so before starting
        // the process that reads it.
        writeSettings("sqlite:ledger.sqlite");
        writeFile(dir + "/marketing.json",
                  R"([{"server_banner_advertisement":"A","server_deal_nonbuyer_flag":"1"}])");
        writeFile(dir + "/notif_templates.json", R"({"result":1,"templates":[{"text":"Come back"}]})");
        writeFile(dir + "/moreapps.json", R"([{"server_app_title":"Poker","server_app_link":"org.poker"}])");
        writeFile(dir + "/analytics_rules.json",
                  R"({"rules":[{"id":"veteran","bonus_coins":900,"at_least":{"total_games_played":50}},
                               {"id":"welcome","bonus_coins":300,"when":{"app_state":"1"}}]})");
        writeFile(dir + "/files/icon.png", "PNG-BYTES");
    }
    ~ServiceFolder() { run("rm -rf " + dir); }

    void writeSettings(const std::string& database) {
        // Port 0 lets the system choose a free port, so parallel runs do not collide. The
        // arguments are pasted into the JSON unescaped and must not contain quotes or backslashes.
        writeFile(dir + "/services.settings",
                  std::string(R"({"listen":"127.0.0.1:0","tls_certificate":"tls.crt","tls_key":"tls.key",)") +
                      R"("receipt_public_key":"store.pub","database":")" + database + R"(","app_id":")" +
                      kAppId + R"(","store_app_id":")" + kStoreAppId + R"(","bundle_id":")" + kBundleId +
                      R"(","security_token":")" + kToken + "\"}");
    }

    // A receipt signed with `keyFile` (the store's key unless told otherwise).
    std::string receipt(const std::string& transaction, const std::string& product,
                        const std::string& app = kBundleId, const std::string& keyFile = "store.key") const {
        // The time is fixed, so the payload varies only with the arguments.
        return signPayload(wire::receipt::payloadText(app, transaction, product, 1700000000), keyFile);
    }
    // Takes any payload, so a test can also sign text that receipt() would not produce.
    std::string signPayload(const std::string& payload, const std::string& keyFile = "store.key") const {
        FILE* file = std::fopen((dir + "/" + keyFile).c_str(), "rb");
        EVP_PKEY* key = file ? PEM_read_PrivateKey(file, nullptr, nullptr, nullptr) : nullptr;
        if (file) std::fclose(file);
        // An Ed25519 signature is 64 bytes long. length goes in as the room available and comes
        // back as the number of bytes written.
        std::string signature(64, '\0');
        size_t length = signature.size();
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        // The digest is null because Ed25519 does its own hashing, and OpenSSL offers it only
        // through the one-shot EVP_DigestSign().
        EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key);
        EVP_DigestSign(context, reinterpret_cast<unsigned char*>(&signature[0]), &length,
                       reinterpret_cast<const unsigned char*>(payload.data()), payload.size());
        EVP_MD_CTX_free(context);
        EVP_PKEY_free(key);
        signature.resize(length);
        return wire::receipt::join(payload, signature);
    }

    std::string dir;
    bool ok = false;
};

// One cardoria-services process; its standard error (the request log) goes to a file.
class ServiceProcess {
public:
    ServiceProcess(const std::string& configDir, const std::string& logFile) {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            // Standard output becomes the pipe on which the parent waits for the listening line.
            dup2(out[1], 1);
            // Opened for appending, so a second process given the same file keeps the log of the
            // first.
            const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            dup2(log, 2);
            ::close(out[0]);
            execl(CARDORIA_SERVICES_BINARY, CARDORIA_SERVICES_BINARY, "--config-dir", configDir.c_str(),
                  nullptr);
            // Reached only if execl() fails. _exit() skips the exit handlers and buffers inherited
            // from the test program.
            _exit(127);
        }
        ::close(out[1]);
        // Reads byte by byte up to the first newline, which blocks until the service has started.
        // If the child ends early, the pipe reports its end and port stays 0. That works only
        // because the parent has closed its own copy of the write end.
        std::string line;
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
        ::close(out[0]);
        const size_t colon = line.rfind(':');
        if (line.find("listening on https://127.0.0.1:") != std::string::npos && colon != std::string::npos)
            port = std::atoi(line.c_str() + colon + 1);
    }
    ~ServiceProcess() { stop(); }
    // SIGTERM, then the exit status (0 when it stopped cleanly).
    int stop() {
        // Makes a second call harmless, so a test can stop the process and the destructor can run
        // afterwards. The result is the stored status, or -1 if nothing was started.
        if (pid_ <= 0) return status_;
        ::kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        // Once waited for, the number may be reused by the system, so it must not be signalled
        // again.
        pid_ = -1;
        // Death by a signal is reported the way a shell does it: signal 9 gives 137.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return status_;
    }

    std::unique_ptr<httplib::SSLClient> client(const std::string& caFile) const {
        auto c = std::make_unique<httplib::SSLClient>("127.0.0.1", port);
        // The certificate is self-signed, so the file itself serves as the authority to check it
        // against.
        c->set_ca_cert_path(caFile.c_str());
        c->enable_server_certificate_verification(true);
        c->set_connection_timeout(5, 0);
        c->set_read_timeout(10, 0);
        // Leaves a compressed body as it was sent, so tests see the bytes on the wire.
        c->set_decompress(false);
        return c;
    }

    int port = 0;

private:
    pid_t pid_ = -1;
    int status_ = -1;
};

// The JSON verification request of the game for a device and receipt.
inline std::string verificationBody(const std::string& device, const std::string& receipt,
                                    const std::string& product = "1_10_thousand",
                                    const std::string& token = kToken,
                                    const std::string& storeAppId = kStoreAppId) {
    // The device fills both device_uid and unique_id. Values are inserted unescaped, so they must
    // already be fit for a JSON string.
    return std::string("{\"device_uid\":\"") + device + "\",\"unique_id\":\"" + device +
           "\",\"product_id\":\"" + product +
           "\",\"chips_to_credit\":\"10000\",\"product_price\":0.99,\"security_token\":\"" + token +
           "\",\"app_version\":\"1.0\",\"app_id\":\"" + storeAppId +
           "\",\"device_type\":2,\"development\":1,\"receipt\":\"" + receipt +
           "\",\"retry_flag\":1,\"app_store_type\":\"1\",\"transaction_id\":\"t\",\"signature\":\"s\"}";
}

}  // namespace service_test
