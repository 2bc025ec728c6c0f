/*
 * Loads settings from JSON text and from files and checks what is accepted, what is refused and
 * what the error texts reveal. The tests take a copy of kGood, add, change or remove a key, turn
 * the map into text with toJson and hand it to loadFromText. They all work on one shared instance
 * and on the process-wide list of secrets that redact consults, so the fixture clears both after
 * each test. Several tests load more than once into the same instance on purpose, to see what a
 * later load resets and what a refused one leaves alone.
 */
#include "common/BuildSettings.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/base/Log.h"

namespace {
// Holds the required keys only, so loading it also shows what the optional ones read as when
// absent. The token must have exactly 14 characters, and the first URL ends in '/' because a test
// checks that the slash is dropped.
const std::map<std::string, std::string> kGood = {
    {"config_service_url", "http://127.0.0.1:8080/"},
    {"analytics_service_url", "https://analytics.example"},
    {"maker_app_id", "12"},
    {"store_app_id", "34"},
    {"app_name", "Cardoria"},
    {"bundle_id", "org.example.cardoria"},
    {"security_token", "abcdefghij1234"},
    {"reachability_probe_url", "http://127.0.0.1:8080/probe"},
    {"web_site", "https://www.example.org"},
    {"google_play_base_url", "https://play.google.com"},
    {"main_activity_class", "org/example/cardoria/AppActivity"},
    {"ad_app_id", "ad-id"},
    {"ad_app_signature", "ad-signature"},
};

// Values are pasted in without escaping. A quote or a backslash in a value therefore reaches the
// parser as JSON syntax, which the line-break case in the refusal table relies on.
std::string toJson(const std::map<std::string, std::string>& fields) {
    std::string json = "{";
    for (const auto& field : fields) {
        // Only the opening brace is there before the first field, so the size is 1 and no comma is
        // written; an empty map gives "{}".
        if (json.size() > 1) json += ",";
        json += "\"" + field.first + "\":\"" + field.second + "\"";
    }
    return json + "}";
}

class BuildSettingsTest : public ::testing::Test {
protected:
    void TearDown() override {
        BuildSettings::destroyInstance();
        // Loading registers the token as a secret for the whole process. Left in place, it would
        // let a later redaction check pass without its own load having registered anything.
        engine::logging::clearSecrets();
    }
};
}  // namespace

TEST_F(BuildSettingsTest, LoadsEveryKeyAndHidesTheToken) {
    BuildSettings* settings = BuildSettings::getInstance();
    std::string error;
    ASSERT_TRUE(settings->loadFromText(toJson(kGood), error)) << error;
    EXPECT_TRUE(settings->isLoaded());
    EXPECT_EQ(settings->getConfigServiceUrl(), "http://127.0.0.1:8080");  // trailing '/' dropped
    EXPECT_EQ(settings->getAnalyticsServiceUrl(), "https://analytics.example");
    EXPECT_EQ(settings->getMakerAppId(), "12");
    EXPECT_EQ(settings->getStoreAppId(), "34");
    EXPECT_EQ(settings->getAppName(), "Cardoria");
    EXPECT_EQ(settings->getBundleId(), "org.example.cardoria");
    EXPECT_EQ(settings->getSecurityToken(), "abcdefghij1234");
    EXPECT_EQ(settings->getReachabilityProbeUrl(), "http://127.0.0.1:8080/probe");
    EXPECT_EQ(settings->getWebSite(), "https://www.example.org");
    EXPECT_EQ(settings->getGooglePlayBaseUrl(), "https://play.google.com");
    EXPECT_EQ(settings->getMainActivityClass(), "org/example/cardoria/AppActivity");
    EXPECT_EQ(settings->getAdAppId(), "ad-id");
    EXPECT_EQ(settings->getAdAppSignature(), "ad-signature");
    // The load alone made the token a secret; redact cuts out the value and leaves the text around
    // it as it was.
    EXPECT_EQ(engine::logging::redact("token=abcdefghij1234&x=1"), "token=&x=1");
    EXPECT_EQ(settings->getCaFile(), "") << "no authority file named: the system's store";
}

// The authority file is the one key a settings file may leave out; named, it must be text.
TEST_F(BuildSettingsTest, TheCertificateAuthorityFileIsOptional) {
    BuildSettings* settings = BuildSettings::getInstance();
    std::string error;
    auto fields = kGood;
    fields["ca_file"] = "/etc/cardoria/test-ca.pem";
    ASSERT_TRUE(settings->loadFromText(toJson(fields), error)) << error;
    EXPECT_EQ(settings->getCaFile(), "/etc/cardoria/test-ca.pem");
    ASSERT_TRUE(settings->loadFromText(toJson(kGood), error)) << error;
    EXPECT_EQ(settings->getCaFile(), "") << "a file without it trusts the system's store again";
    std::string json = toJson(kGood);
    // toJson can only write text values, so the number is spliced in just before the closing
    // brace, giving ...,"ca_file":5}.
    json.insert(json.size() - 1, ",\"ca_file\":5");
    EXPECT_FALSE(settings->loadFromText(json, error));
    EXPECT_NE(error.find("\"ca_file\" is not the name of a file"), std::string::npos) << error;
    // An empty name is refused, although leaving the key out is accepted and reads back as empty.
    fields["ca_file"] = "";
    EXPECT_FALSE(settings->loadFromText(toJson(fields), error));
}

// The desktop stand-in's settings are optional too; the two choices take only their words.
TEST_F(BuildSettingsTest, TheDesktopPeerSettingsAreOptionalAndChecked) {
    BuildSettings* settings = BuildSettings::getInstance();
    std::string error;
    auto fields = kGood;
    fields["desktop_peer"] = "auto";
    fields["desktop_store_key"] = "keys/store.key";
    fields["desktop_store_answer"] = "cancel";
    fields["desktop_friends_file"] = "friends.json";
    ASSERT_TRUE(settings->loadFromText(toJson(fields), error)) << error;
    EXPECT_EQ(settings->getDesktopPeer(), "auto");
    EXPECT_EQ(settings->getDesktopStoreKey(), "keys/store.key");
    EXPECT_EQ(settings->getDesktopStoreAnswer(), "cancel");
    EXPECT_EQ(settings->getDesktopFriendsFile(), "friends.json");
    // The same instance is loaded again without the optional keys: the earlier "auto" and "cancel"
    // must be cleared, not carried over.
    ASSERT_TRUE(settings->loadFromText(toJson(kGood), error)) << error;
    EXPECT_EQ(settings->getDesktopPeer(), "") << "the run chooses";
    EXPECT_EQ(settings->getDesktopStoreAnswer(), "");
    // Holds unknown words, a word in capitals and empty values. An empty value is an error for
    // these keys, while a missing key is not.
    const std::pair<const char*, const char*> refused[] = {
        {"desktop_peer", "loud"},        {"desktop_peer", ""},      {"desktop_store_answer", "maybe"},
        {"desktop_store_answer", "BUY"}, {"desktop_store_key", ""}, {"desktop_friends_file", ""},
    };
    for (const auto& [key, value] : refused) {
        // A fresh copy for each pair keeps the bad values from piling up, so the error can only be
        // about the key under test.
        auto bad = kGood;
        bad[key] = value;
        EXPECT_FALSE(settings->loadFromText(toJson(bad), error)) << key << "=" << value;
        EXPECT_NE(error.find(key), std::string::npos) << error;
    }
}

TEST_F(BuildSettingsTest, RefusesBadFilesAndKeepsWhatItHad) {
    BuildSettings* settings = BuildSettings::getInstance();
    std::string error;
    // This load supplies the values that must survive each refusal below.
    ASSERT_TRUE(settings->loadFromText(toJson(kGood), error)) << error;

    // Both helpers edit a copy, so each case differs from a good file in one key only.
    auto with = [](const std::string& key, const std::string& value) {
        auto fields = kGood;
        fields[key] = value;
        return toJson(fields);
    };
    auto without = [](const std::string& key) {
        auto fields = kGood;
        fields.erase(key);
        return toJson(fields);
    };
    struct Case {
        std::string json;
        // Only a fragment of the message is compared, so the wording around it may change freely.
        const char* messagePart;
    };
    // The cases run from broken JSON and a wrong top-level type to missing keys, bad URLs and bad
    // tokens. The file holding just a number for config_service_url must name that key even though
    // the others are missing too. The "\\r\\n" case reaches the parser as JSON escapes, so the URL
    // check sees a real line break inside the value. The last two tokens have 5 and 15 characters,
    // the latter one too many.
    const Case cases[] = {
        {"{\"app_name\": ", "line 1"},
        {"[1, 2]", "JSON object"},
        {without("bundle_id"), "\"bundle_id\" is missing"},
        {without("ad_app_signature"), "\"ad_app_signature\" is missing"},
        {"{\"config_service_url\": 7}", "\"config_service_url\" is missing or not text"},
        {with("config_service_url", "ftp://example.org"), "not an http or https URL"},
        {with("reachability_probe_url", "http://"), "not an http or https URL"},
        // No host left once the trailing slashes go, no host at all, or not one URL.
        {with("web_site", "https:////"), "\"web_site\" is not an http or https URL"},
        {with("analytics_service_url", "http:///analytics"), "not an http or https URL"},
        {with("google_play_base_url", "https://play.google.com details"), "not an http or https URL"},
        {with("config_service_url", "http://127.0.0.1\\r\\nHost: other"), "not an http or https URL"},
        {with("security_token", "short"), "14 characters"},
        {with("security_token", "abcdefghij12345"), "14 characters"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(settings->loadFromText(c.json, error)) << c.json;
        EXPECT_NE(error.find(c.messagePart), std::string::npos) << c.json << " -> " << error;
        // The file is refused as a whole. If values were stored while later keys were still
        // unchecked, the cases with a missing bundle_id or a bad token could show up here.
        EXPECT_EQ(settings->getBundleId(), "org.example.cardoria");
        EXPECT_EQ(settings->getSecurityToken(), "abcdefghij1234");
    }
    EXPECT_FALSE(settings->loadFromFile("/nonexistent/cardoria.settings", error));
    EXPECT_NE(error.find("cannot read /nonexistent/cardoria.settings"), std::string::npos);
}

// A broken file must not echo its own text: the token sits in it.
TEST_F(BuildSettingsTest, ErrorsNeverQuoteTheFileAndTheTokenIsASecretOnceRead) {
    BuildSettings* settings = BuildSettings::getInstance();
    // Has the required 14 characters, so the last part of this test is refused for its web_site
    // and not for the token.
    const std::string token = "OFFLINE-TOKEN1";
    // The texts break at or just after the token: a raw line break inside the string, a missing
    // comma, a missing colon and quotes, no JSON at all, and an unknown escape. That is where a
    // parser message quoting its surroundings would give the token away.
    const std::string brokenFiles[] = {
        "{\"security_token\": \"" + token + "\n\"}",
        "{\"security_token\": \"" + token + "\" \"app_name\": 1}",
        "{\"security_token\" " + token + "}",
        token,
        "{\"security_token\": \"" + token + "\\x\"}",
    };
    for (const std::string& text : brokenFiles) {
        std::string error;
        EXPECT_FALSE(settings->loadFromText(text, error)) << text;
        EXPECT_NE(error.find("line 1, column "), std::string::npos) << error;
        // Looking for the first half of the token also catches a message that quotes only part of
        // it.
        EXPECT_EQ(error.find("OFFLINE"), std::string::npos) << error;
        EXPECT_EQ(error.find("near"), std::string::npos) << error;
    }

    // Well-formed but refused for another key: the token it carried is still kept out of the log.
    auto fields = kGood;
    fields["security_token"] = token;
    fields["web_site"] = "ftp://example.org";
    std::string error;
    EXPECT_FALSE(settings->loadFromText(toJson(fields), error));
    // No load in this test succeeded, so the instance must not count as loaded even though it has
    // already seen a token.
    EXPECT_FALSE(settings->isLoaded());
    EXPECT_EQ(engine::logging::redact("t=" + token), "t=");
}

TEST_F(BuildSettingsTest, ShippedFileWorksOffline) {
    BuildSettings* settings = BuildSettings::getInstance();
    std::string error;
    // The macro must be a string literal, since it is joined to the path at compile time.
    ASSERT_TRUE(settings->loadFromFile(CARDORIA_SOURCE_DIR "/config/cardoria.settings", error)) << error;
    // Users play offline by default: the services point at the loopback where nothing listens.
    for (const std::string& url : {settings->getConfigServiceUrl(), settings->getAnalyticsServiceUrl(),
                                   settings->getReachabilityProbeUrl()}) {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test; the port may be any.
        EXPECT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;
    }
    EXPECT_EQ(settings->getSecurityToken().size(), BuildSettings::kSecurityTokenLength);
}
