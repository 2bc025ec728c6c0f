#include "commerce/ZRVDeal.h"

#include "player/GameShutdown.h"

namespace {
ZRVDeal* g_instance = nullptr;
}

ZRVDeal* ZRVDeal::getInstance() {
    if (g_instance == nullptr) {
        g_instance = new ZRVDeal();
        GameShutdown::join(GameShutdown::ZRVDeal, &ZRVDeal::destroyInstance);
    }
    return g_instance;
}

void ZRVDeal::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}
