#pragma once
#include <functional>
#include <string>

namespace engine {

// The one teardown of everything the engine (and whatever sits above it) keeps in singletons.
// The desktop exit and every test fixture end with shutdown(); afterwards any singleton can be
// created again, so a process may set up and shut down many times.

// Adds the teardown of a singleton that lives above the engine (build settings, the game's
// services). Steps run at the start of shutdown(), newest first, while the engine is still whole;
// registering a key again replaces its step and makes it the newest. Call it where the singleton
// is created:
//
//     if (!g_instance) { g_instance = new Bridge(); engine::addShutdownStep("Bridge",
//     &Bridge::destroyInstance); }
void addShutdownStep(const std::string& key, std::function<void()> step);

// Runs the registered steps, then takes the engine down in this order: the director (scenes leave,
// the scheduler and the event dispatcher go), the frame's autorelease pool, the HTTP client (its
// workers are stopped and joined; callbacks not run are dropped), audio, the animation, sprite
// frame, texture and font caches, the stored settings, the device handlers, the file lookup, and
// last the main-thread queue and the pool again. Calling it again does nothing harmful.
void shutdown();

}  // namespace engine
