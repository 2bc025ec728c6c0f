#pragma once
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/network/HttpRequest.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Texture.h"

namespace engine {
namespace network {
class HttpResponse;
}
}  // namespace engine

// A sprite whose picture is downloaded from a URL (friends' pictures, more-apps icons). It shows a
// placeholder image until the picture arrives; the picture is kept in the engine's texture cache
// under its URL, so a second sprite of the same URL shows it at once. A failed download (no
// answer, an error status, a body over the HTTP client's size limit, bytes that are not an image)
// is tried again up to the retry limit; then the placeholder stays.
class RemoteSprite : public engine::Sprite {
public:
    // nullptr when the placeholder image does not load.
    static RemoteSprite* createWithURL(const std::string& url, const std::string& placeholder);
    std::string getClassName() const override { return "RemoteSprite"; }

    // Shows the placeholder and the picture scaled to fit into the size (pictures come in any size).
    void setDisplaySize(const engine::Size& size);

    // Downloads again from a failure count of 0.
    void reDownload();
    // The texture cache holds a picture under the URL.
    bool isDownloaded() const;
    // Retries after the first failed download, for every remote sprite (3 at start: four tries).
    static void setRetryLimit(int limit);
    static int getRetryLimit();

    const std::string& getURL() const { return url_; }
    int getFailureCount() const { return failures_; }
    // A request is under way.
    bool isDownloading() const { return request_ != nullptr; }

protected:
    RemoteSprite() = default;
    ~RemoteSprite() override;
    bool initWithURL(const std::string& url, const std::string& placeholder);
    void download();
    void abandonRequest();
    void onResponse(engine::network::HttpResponse* response);
    void fitToDisplaySize();

    std::string url_;
    engine::RefPtr<engine::network::HttpRequest> request_;  // while in flight
    int failures_ = 0;
    engine::Size displaySize_;                               // zero: drawn at the picture's own size
    std::vector<engine::RefPtr<engine::Texture>> textures_;  // made by this sprite
    static int retryLimit_;
};
