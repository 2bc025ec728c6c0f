#pragma once
#include <string>

// The settings a build of the game ships with: where the maker's services live, the application
// ids, the shared security token and the ad account. They come from the settings file that ships
// with the game (cardoria.settings, JSON); no value is compiled in. The token is registered as a
// log secret as soon as it is read (even from a file refused later), so no log line ever shows it,
// and no error quotes the file's text.
class BuildSettings {
public:
    static BuildSettings* getInstance();
    static void destroyInstance();

    // Reads the settings file. On failure returns false with the reason in `error` and keeps the
    // values held before. Every key but "ca_file" and the desktop_* ones must be present as text
    // ("ca_file", when present, must be text naming a file); the service, probe, web site and store
    // addresses must be http or https URLs (a trailing '/' is dropped) and the token must be 14
    // characters long.
    bool loadFromFile(const std::string& path, std::string& error);
    bool loadFromText(const std::string& json, std::string& error);
    bool isLoaded() const { return loaded_; }

    // Base URL (scheme and host) of the configuration service.
    const std::string& getConfigServiceUrl() const { return configServiceUrl_; }
    // Base URL of the analytics service (also receives purchase verification).
    const std::string& getAnalyticsServiceUrl() const { return analyticsServiceUrl_; }
    // The maker's application id used in the configuration queries.
    const std::string& getMakerAppId() const { return makerAppId_; }
    // The store application id and application name reported to analytics and verification.
    const std::string& getStoreAppId() const { return storeAppId_; }
    const std::string& getAppName() const { return appName_; }
    const std::string& getBundleId() const { return bundleId_; }
    // The fixed shared token sent with purchase verification and analytics; never log it.
    const std::string& getSecurityToken() const { return securityToken_; }
    // The public page fetched to learn whether the network is reachable.
    const std::string& getReachabilityProbeUrl() const { return reachabilityProbeUrl_; }
    // The maker's web site (privacy and terms pages).
    const std::string& getWebSite() const { return webSite_; }
    // Base address of Google Play, for the details page of a package.
    const std::string& getGooglePlayBaseUrl() const { return googlePlayBaseUrl_; }
    // Class path of the main activity, e.g. "org/example/cardoria/AppActivity".
    const std::string& getMainActivityClass() const { return mainActivityClass_; }
    // The ad network's account.
    const std::string& getAdAppId() const { return adAppId_; }
    const std::string& getAdAppSignature() const { return adAppSignature_; }
    // The certificate authorities (a PEM file) https answers are checked against; optional, empty
    // when the settings name none (the system's store is used then).
    const std::string& getCaFile() const { return caFile_; }
    // The desktop build's stand-in of the Java side (all optional): "silent" or "auto" ("" lets the
    // run choose: silent under a script, auto in the window), the desktop store's Ed25519 private
    // key (PEM file), "buy" or "cancel" to answer its confirmation by itself, and the Facebook
    // stand-in's friends file.
    const std::string& getDesktopPeer() const { return desktopPeer_; }
    const std::string& getDesktopStoreKey() const { return desktopStoreKey_; }
    const std::string& getDesktopStoreAnswer() const { return desktopStoreAnswer_; }
    const std::string& getDesktopFriendsFile() const { return desktopFriendsFile_; }

    static constexpr size_t kSecurityTokenLength = 14;

private:
    BuildSettings() = default;

    bool loaded_ = false;
    std::string configServiceUrl_;
    std::string analyticsServiceUrl_;
    std::string makerAppId_;
    std::string storeAppId_;
    std::string appName_;
    std::string bundleId_;
    std::string securityToken_;
    std::string reachabilityProbeUrl_;
    std::string webSite_;
    std::string googlePlayBaseUrl_;
    std::string mainActivityClass_;
    std::string adAppId_;
    std::string adAppSignature_;
    std::string caFile_;
    std::string desktopPeer_;
    std::string desktopStoreKey_;
    std::string desktopStoreAnswer_;
    std::string desktopFriendsFile_;
};
