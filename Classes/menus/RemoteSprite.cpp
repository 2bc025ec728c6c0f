/*
 * Shows a placeholder at once and swaps in a picture fetched over HTTP. Creation looks in the
 * texture cache under the URL first and starts a request when nothing is there; the answer comes
 * back to onResponse, which either shows the decoded texture or counts a failure and asks again.
 * The request in flight is held in a member, so a new download or the sprite's destruction can
 * detach it.
 */
#include "menus/RemoteSprite.h"

#include <algorithm>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/renderer/Texture.h"
#include "engine/resources/TextureCache.h"

using namespace engine;
using engine::network::HttpClient;
using engine::network::HttpRequest;
using engine::network::HttpResponse;

int RemoteSprite::retryLimit_ = 3;

RemoteSprite* RemoteSprite::createWithURL(const std::string& url, const std::string& placeholder) {
    return finishCreateWith(new RemoteSprite(),
                            [&](RemoteSprite* sprite) { return sprite->initWithURL(url, placeholder); });
}

RemoteSprite::~RemoteSprite() {
    abandonRequest();
}

bool RemoteSprite::initWithURL(const std::string& url, const std::string& placeholder) {
    if (!initWithFile(placeholder)) return false;
    url_ = url;
    if (Texture* cached = TextureCache::getInstance()->getTextureForKey(url_)) {
        setTexture(cached);
        return true;
    }
    download();
    return true;
}

void RemoteSprite::setRetryLimit(int limit) {
    retryLimit_ = limit;
}

int RemoteSprite::getRetryLimit() {
    return retryLimit_;
}

bool RemoteSprite::isDownloaded() const {
    return TextureCache::getInstance()->getTextureForKey(url_) != nullptr;
}

void RemoteSprite::setDisplaySize(const Size& size) {
    displaySize_ = size;
    fitToDisplaySize();
}

void RemoteSprite::fitToDisplaySize() {
    const Size& own = getContentSize();
    // Nothing is scaled while either size has a zero or negative side, which also keeps the
    // division valid. A 200 by 100 picture in a 50 by 50 display size gets min(0.25, 0.5) = 0.25
    // and is drawn 50 by 25.
    if (displaySize_.width <= 0 || displaySize_.height <= 0 || own.width <= 0 || own.height <= 0) return;
    setScale(std::min(displaySize_.width / own.width, displaySize_.height / own.height));
}

void RemoteSprite::reDownload() {
    failures_ = 0;
    download();
}

void RemoteSprite::abandonRequest() {
    if (request_ == nullptr) return;
    // The callback captures this sprite as a bare pointer and the client holds its own reference
    // to the request, so the callback is cleared before ours is dropped; a late answer then
    // reaches no sprite.
    request_->setResponseCallback(nullptr);
    request_.reset();
}

void RemoteSprite::download() {
    abandonRequest();
    auto* request = new HttpRequest();
    request->setUrl(url_);
    request->setRequestType(HttpRequest::Type::GET);
    request->setTag(url_);
    request->setResponseCallback([this](HttpClient*, HttpResponse* response) { onResponse(response); });
    request_ = request;
    request->release();  // the maker's reference: request_ and the client hold their own
    HttpClient::getInstance()->send(request);
}

void RemoteSprite::onResponse(HttpResponse* response) {
    // This request is done; its callback is running, so it is let go without touching the callback.
    if (request_ && response->getHttpRequest() == request_.get()) request_.reset();
    Texture* picture = nullptr;
    if (response->isSucceed()) {
        const std::vector<char>& body = *response->getResponseData();
        const std::vector<uint8_t> bytes(body.begin(), body.end());
        picture = TextureCache::getInstance()->addImageFromData(url_, bytes);
    }
    if (picture != nullptr) {
        failures_ = 0;
        textures_.emplace_back(picture);
        setTexture(picture);
        fitToDisplaySize();
        return;
    }
    ++failures_;
    log("RemoteSprite: download %d of a picture failed", failures_);
    // With the limit at 3, failures 1, 2 and 3 each start another download and the fourth stops.
    if (failures_ <= retryLimit_) download();
}
