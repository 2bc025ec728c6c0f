#pragma once
#include "app/GameApp.h"
#include "app/GameManager.h"
#include "engine/resources/FileUtils.h"
#include "player/BonusTimer.h"
#include "player/DataModel.h"
#include "player/UserDefaultsClass.h"
#include "support/HeadlessFixture.h"

// Headless engine plus the game's search paths; tears down every game singleton the shell may
// have created.
class AppFixture : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths(GameApp::resourceSearchPaths());
    }
    void destroyGameSingletons() override {
        GameManager::destroyInstance();
        DataModel::destroyInstance();
        UserDefaultsClass::destroyInstance();
        BonusTimer::destroyInstance();
    }
};
