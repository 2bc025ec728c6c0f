#include "commerce/ZRVDeal.h"

#include "engine/app/Shutdown.h"

namespace {
ZRVDeal* g_instance = nullptr;
}

ZRVDeal* ZRVDeal::getInstance() {
    if (g_instance == nullptr) {
        g_instance = new ZRVDeal();
        engine::addShutdownStep("ZRVDeal", &ZRVDeal::destroyInstance);
    }
    return g_instance;
}

void ZRVDeal::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}
