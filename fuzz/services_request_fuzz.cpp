// cardoria-services answers whoever reaches its port. Any request to any of its paths, headers and
// body alike, sent over its TLS connection (the certificate checked as the game checks it), must get
// an HTTP answer with a status below 500 (or, for a request its HTTP layer cannot read, the
// connection closed), and neither the answer nor the service's request log may
// ever hold the shared security token.
//
// An input is: one byte choosing the path (each path of the service and one it does not have), one
// byte choosing GET or POST, then header lines up to an empty line, then the body. In headers and
// body "@TOKEN@" stands for the real token and "@RECEIPT@" followed by a digit for a receipt the
// store signed for transaction number DIGIT, so the fuzzer reaches what lies past those checks
// (replays included).
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "services/Service.h"
#include "services/ServiceWire.h"

namespace {

constexpr const char* kToken = "FUZZ-TOKEN-14c";
constexpr const char* kBundleId = "org.cardoria.blackjack";
std::string g_dir;
services::Service* g_service = nullptr;
std::thread* g_serving = nullptr;
SSL_CTX* g_client = nullptr;
EVP_PKEY* g_storeKey = nullptr;
int g_realStderr = -1;
int g_log = -1;

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

bool run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

[[noreturn]] void fault(const char* what) {
    dup2(g_realStderr, 2);
    std::fprintf(stderr, "services fuzz: %s\n", what);
    std::abort();
}

std::string signedReceipt(int transaction) {
    const std::string payload = wire::receipt::payloadText(
        kBundleId, "fuzz-tx-" + std::to_string(transaction), "1_10_thousand", 1700000000);
    std::string signature(64, '\0');
    size_t length = signature.size();
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestSignInit(context, nullptr, nullptr, nullptr, g_storeKey);
    EVP_DigestSign(context, reinterpret_cast<unsigned char*>(&signature[0]), &length,
                   reinterpret_cast<const unsigned char*>(payload.data()), payload.size());
    EVP_MD_CTX_free(context);
    signature.resize(length);
    return wire::receipt::join(payload, signature);
}

std::string expanded(std::string text) {
    for (size_t at; (at = text.find("@TOKEN@")) != std::string::npos;) text.replace(at, 7, kToken);
    for (size_t at; (at = text.find("@RECEIPT@")) != std::string::npos;) {
        const int transaction = at + 9 < text.size() ? (text[at + 9] & 3) : 0;
        text.replace(at, at + 9 < text.size() ? 10 : 9, signedReceipt(transaction));
    }
    return text;
}

// Sends the request over TLS and reads the whole answer (the service closes after one request).
bool exchange(const std::string& request, std::string& answer) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    timeval limit{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(g_service->boundPort()));
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return false;
    }
    SSL* ssl = SSL_new(g_client);
    X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), "127.0.0.1");
    SSL_set_fd(ssl, fd);
    const bool ok = SSL_connect(ssl) == 1 && SSL_get_verify_result(ssl) == X509_V_OK;
    if (!ok) {
        // On a loaded machine a handshake can run past the service's read time-out: the caller
        // tries once more before it calls that a fault.
        SSL_free(ssl);
        close(fd);
        return false;
    }
    size_t sent = 0;
    while (sent < request.size()) {
        int put = SSL_write(ssl, request.data() + sent, int(request.size() - sent));
        if (put <= 0) break;  // the service may refuse before reading the whole body
        sent += size_t(put);
    }
    char buffer[16384];
    for (;;) {
        int got = SSL_read(ssl, buffer, sizeof buffer);
        if (got <= 0) break;
        answer.append(buffer, size_t(got));
    }
    SSL_free(ssl);
    close(fd);
    return true;
}

const char* const kPaths[] = {wire::kMarketingPath,
                              wire::kNotificationTemplatesPath,
                              wire::kMoreAppsPath,
                              wire::kVerifyReceiptPath,
                              wire::kVerifyReceiptAndroidPath,
                              wire::kAnalyticsPath,
                              wire::kProbePath,
                              "/files/icon.png",
                              "/no/such/path"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::signal(SIGPIPE, SIG_IGN);
    std::error_code error;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                           ? "/dev/shm"
                                           : std::filesystem::temp_directory_path();
    g_dir = (base / ("cardoria-services-fuzz-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(g_dir + "/files", error);
    if (!run("openssl genpkey -algorithm ed25519 -out " + g_dir + "/store.key") ||
        !run("openssl pkey -in " + g_dir + "/store.key -pubout -out " + g_dir + "/store.pub") ||
        !run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj "
             "/CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
             g_dir + "/tls.key -out " + g_dir + "/tls.crt"))
        std::abort();
    writeFile(
        g_dir + "/services.settings",
        std::string(R"({"listen":"127.0.0.1:0","tls_certificate":"tls.crt","tls_key":"tls.key",)") +
            R"("receipt_public_key":"store.pub","database":"sqlite:ledger.sqlite","app_id":"maker-app",)" +
            R"("store_app_id":"store-app","bundle_id":")" + kBundleId + R"(","security_token":")" + kToken +
            "\"}");
    writeFile(g_dir + "/marketing.json", R"([{"server_banner_advertisement":"A"}])");
    writeFile(g_dir + "/notif_templates.json", R"({"result":1,"templates":[{"text":"Come back"}]})");
    writeFile(g_dir + "/moreapps.json", R"([{"server_app_title":"Poker","server_app_link":"org.poker"}])");
    writeFile(g_dir + "/analytics_rules.json",
              R"({"rules":[{"id":"veteran","bonus_coins":900,"at_least":{"total_games_played":50}},)"
              R"({"id":"welcome","bonus_coins":300,"when":{"app_state":"1"}}]})");
    writeFile(g_dir + "/files/icon.png", "PNG-BYTES");

    FILE* key = std::fopen((g_dir + "/store.key").c_str(), "rb");
    g_storeKey = key ? PEM_read_PrivateKey(key, nullptr, nullptr, nullptr) : nullptr;
    if (key) std::fclose(key);
    if (!g_storeKey) std::abort();

    // The service's request log goes to a file while a request is under way (see logTo).
    g_realStderr = dup(2);
    g_log = ::open((g_dir + "/requests.log").c_str(), O_RDWR | O_CREAT | O_TRUNC | O_APPEND, 0600);
    if (g_realStderr < 0 || g_log < 0) std::abort();

    g_service = new services::Service();
    std::string problem;
    if (!g_service->load(g_dir, "", "", problem) || !g_service->bind(problem)) fault(problem.c_str());
    g_serving = new std::thread([] { g_service->serve(); });
    g_client = SSL_CTX_new(TLS_client_method());
    if (SSL_CTX_load_verify_locations(g_client, (g_dir + "/tls.crt").c_str(), nullptr) != 1) std::abort();
    SSL_CTX_set_verify(g_client, SSL_VERIFY_PEER, nullptr);
    std::atexit([] {
        g_service->stop();
        g_serving->join();
        std::error_code ignored;
        std::filesystem::remove_all(g_dir, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const char* path = kPaths[data[0] % (sizeof kPaths / sizeof kPaths[0])];
    const char* method = (data[1] & 1) ? "POST" : "GET";
    const std::string rest(reinterpret_cast<const char*>(data) + 2, size - 2);
    const size_t split = rest.find("\n\n");
    std::string headers = split == std::string::npos ? rest : rest.substr(0, split);
    const std::string body = expanded(split == std::string::npos ? std::string() : rest.substr(split + 2));
    headers = expanded(headers);

    std::string request =
        std::string(method) + " " + path + "?appid=maker-app HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    bool statedLength = false;
    size_t start = 0;
    while (start < headers.size()) {
        size_t end = headers.find('\n', start);
        if (end == std::string::npos) end = headers.size();
        std::string line = headers.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line.find('\r') != std::string::npos) continue;
        if (line.rfind("Content-Length:", 0) == 0 || line.rfind("content-length:", 0) == 0)
            statedLength = true;
        request += line + "\r\n";
    }
    if (!statedLength) request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    request += "Connection: close\r\n\r\n" + body;

    // The request's log line is written once its answer is out: the log file takes standard error
    // until that line has come (or a moment has passed), and the fuzzer's own output goes on as usual.
    ftruncate(g_log, 0);
    dup2(g_log, 2);
    std::string answer;
    bool exchanged = exchange(request, answer);
    if (!exchanged) {
        usleep(200000);
        answer.clear();
        exchanged = exchange(request, answer);
    }
    for (int waited = 0; waited < 200; ++waited) {
        struct stat info {};
        if (fstat(g_log, &info) == 0 && info.st_size > 0) break;
        usleep(1000);
    }
    dup2(g_realStderr, 2);
    if (!exchanged) fault("no TLS connection to the service, with its certificate checked, twice");
    // A request the HTTP layer cannot read at all (a header of bytes it refuses) may be closed
    // without an answer; anything answered is a whole status line.
    if (answer.empty()) return 0;
    if (answer.rfind("HTTP/1.1 ", 0) != 0 || answer.size() < 12) fault("no HTTP answer");
    const int status = std::atoi(answer.c_str() + 9);
    if (status < 100 || status >= 500) fault("a status of 500 or more");
    if (answer.find(kToken) != std::string::npos) fault("the answer holds the token");

    struct stat info {};
    if (fstat(g_log, &info) == 0 && info.st_size > 0) {
        std::string logged(size_t(info.st_size), '\0');
        if (pread(g_log, &logged[0], logged.size(), 0) > 0 && logged.find(kToken) != std::string::npos)
            fault("the service's log holds the token");
    }
    return 0;
}
