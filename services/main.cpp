// cardoria-services --config-dir DIR [--listen HOST:PORT] [--database URL]
// Serves the maker's services from DIR over HTTPS until SIGINT or SIGTERM. Prints
// "cardoria-services: listening on https://HOST:PORT" on standard output once it listens (so a
// caller that asked for port 0 learns the port), then one line per request on standard error.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "services/Service.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: cardoria-services --config-dir DIR [--listen HOST:PORT] [--database URL]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string configDir, listen, database;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        }
        if (i + 1 >= argc) return usage();
        if (arg == "--config-dir")
            configDir = argv[++i];
        else if (arg == "--listen")
            listen = argv[++i];
        else if (arg == "--database")
            database = argv[++i];
        else
            return usage();
    }
    if (configDir.empty()) return usage();

    // The stop signals are taken by one thread of their own, never inside a request.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    services::Service service;
    std::string error;
    if (!service.load(configDir, listen, database, error) || !service.bind(error)) {
        std::fprintf(stderr, "cardoria-services: %s\n", error.c_str());
        return 1;
    }
    std::printf("cardoria-services: listening on https://%s:%d\n", service.settings().listenHost.c_str(),
                service.boundPort());
    std::fflush(stdout);

    std::thread stopper([&service, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        service.stop();
    });
    const bool served = service.serve();
    if (!served) {
        std::fprintf(stderr, "cardoria-services: the server stopped on an error\n");
        // Wake the signal thread so it can be joined.
        pthread_kill(stopper.native_handle(), SIGTERM);
    }
    stopper.join();
    return served ? 0 : 1;
}
