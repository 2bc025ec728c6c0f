#pragma once
// The game as the fuzz targets of outside input see it: the headless director on the virtual clock
// with a plain running scene, the stored settings in a folder of their own (in memory where the
// machine has /dev/shm), the shipped build settings, a Java side that keeps what it is sent, no
// network (every request fails at once unless a target answers it), and the service singletons a
// bridge message or an answer reaches.
//
// Every log line passes a check: the shared security token's value never shows in the log, so it
// never shows in a crash report either.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "common/BuildSettings.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/network/FakeHttpTransport.h"
#include "engine/network/HttpClient.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Device.h"
#include "engine/storage/UserDefault.h"
#include "player/DataModel.h"
#include "services/AppAnalyticsHandler.h"
#include "services/NDKManager.h"
#include "services/NativePeer.h"
#include "services/ServerData.h"

namespace fuzz_game {

// The Java side: keeps every message text it is sent.
class KeepingPeer : public NativePeer {
public:
    bool callStaticStringMethod(const std::string&, const std::string& method,
                                const std::string& text) override {
        sent.push_back({method, text});
        return true;
    }
    struct Call {
        std::string method, text;
    };
    std::vector<Call> sent;
};

inline KeepingPeer& peer() {
    static KeepingPeer kept;
    return kept;
}

inline engine::network::FakeHttpTransport*& http() {
    static engine::network::FakeHttpTransport* transport = nullptr;
    return transport;
}

inline std::string& folder() {
    static std::string path;
    return path;
}

inline void removeFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder(), ignored);
}

// Sets the game up once per fuzzing process; `name` names the store folder.
inline void setUp(const char* name) {
    std::error_code error;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                     ? "/dev/shm"
                                     : std::filesystem::temp_directory_path();
    folder() = (base / (std::string("cardoria-fuzz-") + name + "-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(folder(), error);
    std::atexit(removeFolder);

    std::string settingsError;
    if (!BuildSettings::getInstance()->loadFromFile(CARDORIA_SOURCE_DIR "/config/cardoria.settings",
                                                    settingsError))
        std::abort();
    static const std::string token = BuildSettings::getInstance()->getSecurityToken();
    if (token.empty()) std::abort();
    engine::logging::setSink([](const std::string& line) {
        if (line.find(token) != std::string::npos) std::abort();
    });

    GameApp::registerGameParts();
    engine::Clock::instance().setVirtual(true);
    engine::UserDefault::setStorePath(folder() + "/settings.sqlite");
    engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::RecordingAudioBackend>());
    NativePeer::install(&peer());
    auto transport = std::make_unique<engine::network::FakeHttpTransport>();
    transport->setFallback(engine::network::FakeHttpTransport::Answer::failed("no network in the fuzzer"));
    http() = transport.get();
    engine::network::HttpClient::getInstance()->setTransport(std::move(transport));

    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    NDKManager::getInstance();
    DataModel::sharedDataModel()->initiateVariables();
    AppAnalyticsHandler::getInstance();
    ServerData::getInstance();
    engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
}

inline void runFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
}

// Text the token must not be found in: what the game logged, sent or opened.
inline bool holdsToken(const std::string& text) {
    return text.find(BuildSettings::getInstance()->getSecurityToken()) != std::string::npos;
}

}  // namespace fuzz_game
