// Certificate checks stay on in every build and every request: no source of the game, the engine,
// the platform layers or the services may turn peer or host verification off, for the HTTP client
// (libcurl), the services' own client and server (cpp-httplib) or OpenSSL directly. This reads the
// sources as they are built; the client's own check at run time is in HttpClient_test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Finding {
    std::string file;
    std::string text;
};

// Every place in the text that turns a check off; the empty list when there is none.
std::vector<std::string> verificationTurnedOff(const std::string& text) {
    std::vector<std::string> found;
    // libcurl: only the literal values that check (1 for the peer, 2 for the host) are allowed.
    static const std::regex curlOption(R"(CURLOPT_(PROXY_)?SSL_VERIFY(PEER|HOST|STATUS)\s*,\s*([^)]*)\))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), curlOption); it != std::sregex_iterator();
         ++it) {
        const std::string what = (*it)[2];
        const std::string value = std::regex_replace((*it)[3].str(), std::regex(R"(\s+)"), "");
        const bool checks = what == "PEER"   ? (value == "1L" || value == "1")
                            : what == "HOST" ? (value == "2L" || value == "2")
                                             : true;
        if (!checks) found.push_back(it->str());
    }
    static const std::regex others(
        R"((enable_server_certificate_verification|enable_server_hostname_verification)\s*\(\s*false\s*\))"
        R"(|SSL_VERIFY_NONE|X509_V_FLAG_NO_CHECK_TIME|CURLSSLOPT_NO_REVOKE|--insecure\b)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), others); it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    return found;
}

std::vector<Finding> scanSources() {
    std::vector<Finding> findings;
    const fs::path root = CARDORIA_SOURCE_DIR;
    for (const char* folder : {"engine", "Classes", "platform", "services", "tools", "scripts", "config"}) {
        std::error_code error;
        if (!fs::is_directory(root / folder, error)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder, error)) {
            if (!entry.is_regular_file()) continue;
            const std::string extension = entry.path().extension().string();
            if (extension != ".cpp" && extension != ".h" && extension != ".hpp" && extension != ".sh" &&
                extension != ".java" && extension != ".settings")
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Only files that name a check at all are read closely.
            bool namesACheck = false;
            for (const char* word : {"SSL_VERIFY", "_verification", "insecure", "X509_V_FLAG", "CURLSSLOPT"})
                namesACheck = namesACheck || text.find(word) != std::string::npos;
            if (!namesACheck) continue;
            for (const std::string& place : verificationTurnedOff(text))
                findings.push_back({fs::relative(entry.path(), root).string(), place});
        }
    }
    return findings;
}

}  // namespace

TEST(CertificateChecks, TheScanFindsEveryWayOfTurningThemOff) {
    const struct {
        const char* text;
        bool off;
    } cases[] = {
        {"curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);", false},
        {"curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);", false},
        {"curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);", true},
        {"curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0);", true},
        {"curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 1L);", true},  // 1 no longer checks the name
        {"curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, verify ? 1L : 0L);", true},
        {"curl_easy_setopt(c, CURLOPT_PROXY_SSL_VERIFYPEER,  0L );", true},
        {"client.enable_server_certificate_verification(false);", true},
        {"client.enable_server_certificate_verification(true);", false},
        {"cli.enable_server_hostname_verification( false );", true},
        {"SSL_CTX_set_verify(ctx, SSL_VERIFY_NONE, nullptr);", true},
        {"curl --insecure https://127.0.0.1/", true},
    };
    for (const auto& c : cases) EXPECT_EQ(!verificationTurnedOff(c.text).empty(), c.off) << c.text;
}

TEST(CertificateChecks, NoSourceTurnsPeerOrHostVerificationOff) {
    const std::vector<Finding> findings = scanSources();
    for (const Finding& finding : findings) ADD_FAILURE() << finding.file << ": " << finding.text;
    // The scan saw the client that sets them on.
    std::ifstream client(std::string(CARDORIA_SOURCE_DIR) + "/engine/network/CurlHttpTransport.cpp");
    const std::string text((std::istreambuf_iterator<char>(client)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("CURLOPT_SSL_VERIFYPEER, 1L"), std::string::npos);
    EXPECT_NE(text.find("CURLOPT_SSL_VERIFYHOST, 2L"), std::string::npos);
}
