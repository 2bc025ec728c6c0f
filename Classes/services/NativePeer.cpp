/*
 * Stores the pointer given to install and returns it from get.
 */
#include "services/NativePeer.h"

namespace {
NativePeer* g_peer = nullptr;
}

NativePeer* NativePeer::get() {
    return g_peer;
}

void NativePeer::install(NativePeer* peer) {
    g_peer = peer;
}
