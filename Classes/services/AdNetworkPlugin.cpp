/*
 * Holds the single plug-in pointer that install() replaces and get() returns.
 */
#include "services/AdNetworkPlugin.h"

namespace {
AdNetworkPlugin* g_plugin = nullptr;
}

AdNetworkPlugin* AdNetworkPlugin::get() {
    return g_plugin;
}

void AdNetworkPlugin::install(AdNetworkPlugin* plugin) {
    g_plugin = plugin;
}
