#pragma once
#include <string>

#include "engine/nodes/LayerColor.h"

namespace engine {
class Ref;
}

// The about popup, opened from the settings: buttons that open the maker's privacy-policy and
// terms-of-service pages in the browser. Modal; the screen beneath gets its back key back on closing.
class AboutUs : public engine::LayerColor {
public:
    static constexpr int kPrivacyTag = 10;
    static constexpr int kTermsTag = 11;
    static constexpr int kCloseButtonTag = 205;

    static AboutUs* create();
    bool init() override;

    // The page's address on the maker's web site.
    static std::string pageUrl(int tag);

    void menuCB(engine::Ref* sender);
    void removePopUp();

private:
    AboutUs() = default;
    void createComponent();
};
