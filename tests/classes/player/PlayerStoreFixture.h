#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/GameApp.h"
#include "engine/app/Shutdown.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/storage/UserDefault.h"
#include "player/BonusTimer.h"
#include "player/DataModel.h"
#include "player/UserDefaultsClass.h"

// Every player test starts on an empty store of its own, with a virtual clock at a fixed time
// and no player singleton alive.
class PlayerStoreFixture : public ::testing::Test {
protected:
    // 2024-03-05 10:00:00 UTC.
    static constexpr int64_t kStartTime = 1709632800;

    void SetUp() override {
        destroySingletons();
        GameApp::registerGameParts();
        folder_ = std::filesystem::temp_directory_path() /
                  ("cardoria-player-" + std::to_string(getpid()) + "-" + testName());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        engine::UserDefault::setStorePath((folder_ / "settings.sqlite").string());
        engine::Clock::instance().reset();
        engine::Clock::instance().setVirtual(true);
        engine::Clock::instance().setWallTime(kStartTime);
        engine::random::seed(7);
        UserDefaultsClass::setTaskBannerPresenter(nullptr);
    }

    void TearDown() override {
        UserDefaultsClass::setTaskBannerPresenter(nullptr);
        destroySingletons();
        engine::shutdown();
        engine::Clock::instance().reset();
        std::filesystem::remove_all(folder_);
    }

    // As after a restart of the game: every singleton goes in the one shutdown, the store file stays.
    static void destroySingletons() { engine::shutdown(); }
    static void restart() { destroySingletons(); }

    static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

private:
    static std::string testName() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        return name;
    }

    std::filesystem::path folder_;
};
