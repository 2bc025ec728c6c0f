#pragma once
#include "app/GameApp.h"
#include "commerce/ZRVDeal.h"
#include "common/GameManager.h"
#include "engine/resources/FileUtils.h"
#include "player/BonusTimer.h"
#include "player/DataModel.h"
#include "player/UserDefaultsClass.h"
#include "services/AppAnalyticsHandler.h"
#include "services/NDKManager.h"
#include "services/ServerData.h"
#include "support/HeadlessFixture.h"

// Headless engine plus the game's search paths; every game singleton the shell may have created
// ends in the one shutdown.
class AppFixture : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        GameApp::registerGameParts();
        engine::FileUtils::getInstance()->setSearchPaths(GameApp::resourceSearchPaths());
    }
};
