#include "common/BuildSettings.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "engine/app/Shutdown.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/json/Json.h"

namespace {
BuildSettings* g_instance = nullptr;

enum class Kind { Text, Url };

struct Field {
    const char* key;
    Kind kind;
    std::string* value;
};

// An http or https URL with a host after the scheme ("https:///" has none) and no spaces or control
// characters.
bool isHttpUrl(const std::string& text) {
    for (const char* scheme : {"http://", "https://"}) {
        std::string prefix(scheme);
        if (text.compare(0, prefix.size(), prefix) != 0) continue;
        if (text.size() == prefix.size() || text[prefix.size()] == '/') return false;
        for (unsigned char c : text) {
            if (c <= 0x20 || c == 0x7F) return false;
        }
        return true;
    }
    return false;
}
}  // namespace

BuildSettings* BuildSettings::getInstance() {
    if (!g_instance) {
        g_instance = new BuildSettings();
        engine::addShutdownStep("BuildSettings", &BuildSettings::destroyInstance);
    }
    return g_instance;
}

void BuildSettings::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

bool BuildSettings::loadFromFile(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (!loadFromText(text.str(), error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool BuildSettings::loadFromText(const std::string& json, std::string& error) {
    engine::Value root;
    std::string parseError;
    if (!engine::json::parse(json, root, &parseError)) {
        // Only the place ("line 3, column 7"): the parser's own text quotes the file ("near '...'"),
        // and the file holds the token.
        error = parseError.substr(0, parseError.find(':')) + ": not valid JSON";
        return false;
    }
    if (root.getType() != engine::Value::Type::MAP) {
        error = "the settings must be a JSON object";
        return false;
    }
    const engine::ValueMap& members = root.asValueMap();

    // Read into a copy so that a bad file leaves the settings held before untouched.
    BuildSettings next;
    // The token is a secret from the moment it is read, even if a later check refuses the file.
    auto token = members.find("security_token");
    if (token != members.end() && token->second.getType() == engine::Value::Type::STRING &&
        token->second.asString().size() == kSecurityTokenLength) {
        engine::logging::addSecret(token->second.asString());
    }
    const Field fields[] = {
        {"config_service_url", Kind::Url, &next.configServiceUrl_},
        {"analytics_service_url", Kind::Url, &next.analyticsServiceUrl_},
        {"maker_app_id", Kind::Text, &next.makerAppId_},
        {"store_app_id", Kind::Text, &next.storeAppId_},
        {"app_name", Kind::Text, &next.appName_},
        {"bundle_id", Kind::Text, &next.bundleId_},
        {"security_token", Kind::Text, &next.securityToken_},
        {"reachability_probe_url", Kind::Url, &next.reachabilityProbeUrl_},
        {"web_site", Kind::Url, &next.webSite_},
        {"google_play_base_url", Kind::Url, &next.googlePlayBaseUrl_},
        {"main_activity_class", Kind::Text, &next.mainActivityClass_},
        {"ad_app_id", Kind::Text, &next.adAppId_},
        {"ad_app_signature", Kind::Text, &next.adAppSignature_},
    };
    for (const Field& field : fields) {
        auto member = members.find(field.key);
        if (member == members.end() || member->second.getType() != engine::Value::Type::STRING) {
            error = std::string("\"") + field.key + "\" is missing or not text";
            return false;
        }
        *field.value = member->second.asString();
        if (field.kind == Kind::Url) {
            // The game appends its paths ("/appconfig/...") to the base addresses. Checked after the
            // cut, so that "https:////" does not come out as "https:".
            while (field.value->size() > 1 && field.value->back() == '/') field.value->pop_back();
            if (!isHttpUrl(*field.value)) {
                error = std::string("\"") + field.key + "\" is not an http or https URL";
                return false;
            }
        }
    }
    // The one optional key: a build for the stores trusts the system's authorities.
    auto caFile = members.find("ca_file");
    if (caFile != members.end()) {
        if (caFile->second.getType() != engine::Value::Type::STRING || caFile->second.asString().empty()) {
            error = "\"ca_file\" is not the name of a file";
            return false;
        }
        next.caFile_ = caFile->second.asString();
    }
    // The desktop stand-in's settings, optional like ca_file; the two choices take only their words.
    struct Optional {
        const char* key;
        std::string* value;
        std::vector<std::string> choices;  // empty: any file name
    };
    const Optional optionals[] = {
        {"desktop_peer", &next.desktopPeer_, {"silent", "auto"}},
        {"desktop_store_key", &next.desktopStoreKey_, {}},
        {"desktop_store_answer", &next.desktopStoreAnswer_, {"buy", "cancel"}},
        {"desktop_friends_file", &next.desktopFriendsFile_, {}},
    };
    for (const Optional& optional : optionals) {
        auto member = members.find(optional.key);
        if (member == members.end()) continue;
        const bool text =
            member->second.getType() == engine::Value::Type::STRING && !member->second.asString().empty();
        bool chosen = text && optional.choices.empty();
        for (const std::string& choice : optional.choices)
            chosen = chosen || (text && member->second.asString() == choice);
        if (!chosen) {
            error = std::string("\"") + optional.key + "\" is " +
                    (optional.choices.empty()
                         ? std::string("not the name of a file")
                         : "neither \"" + optional.choices[0] + "\" nor \"" + optional.choices[1] + "\"");
            return false;
        }
        *optional.value = member->second.asString();
    }
    if (next.securityToken_.size() != kSecurityTokenLength) {
        error = "\"security_token\" must be " + std::to_string(kSecurityTokenLength) + " characters long";
        return false;
    }

    next.loaded_ = true;
    *this = next;
    engine::logging::addSecret(securityToken_);
    return true;
}
