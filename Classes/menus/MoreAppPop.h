#pragma once
#include <memory>
#include <string>

#include "engine/nodes/LayerColor.h"

namespace engine {
class Ref;
namespace network {
class HttpClient;
class HttpResponse;
}  // namespace network
}  // namespace engine

// The maker's other apps, fetched from the more-apps service: one row per app with its icon, title
// and a download button that opens the app's store page. Modal, closable from the start (the answer
// may take a while); the lobby gets its back key back on closing.
class MoreAppPop : public engine::LayerColor {
public:
    static constexpr int kCloseButtonTag = 205;
    static constexpr const char* kNoConnectionText = "Check Your Internet Connection!!";
    static constexpr const char* kNoServerText = "Cannot contact the server. Please try again later.";
    static constexpr const char* kSorryTitle = "Sorry!";

    static MoreAppPop* create();
    bool init() override;

    // The more-apps request's address, and the store page of an app's package.
    static std::string requestUrl();
    static std::string storePageUrl(const std::string& packageId);

    void moreAppsDataCB(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    // Reads the app at the button's index from the kept answer, opens its page, then closes.
    void moreAppsmenuCB(engine::Ref* sender);
    void menuCB(engine::Ref* sender);
    void removePopUp();

    int getAppRowCount() const { return appRows_; }

protected:
    ~MoreAppPop() override;

private:
    MoreAppPop() = default;
    void createComponent();
    void showApps(const std::string& body);

    engine::Node* content_ = nullptr;
    engine::Node* loader_ = nullptr;
    std::string response_;
    int appRows_ = 0;
    // Cleared when the popup goes, so an answer arriving later finds no popup to fill.
    std::shared_ptr<MoreAppPop*> self_;
};
