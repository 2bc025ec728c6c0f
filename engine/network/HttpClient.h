#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/network/HttpTransport.h"

namespace engine {
namespace network {

// Sends the game's HTTP requests. Transfers run on a small pool of worker threads (kMaxWorkers at
// most, started as requests wait), so one stalled transfer (a picture download that hangs until
// its time-out) does not hold the configuration or a receipt behind it. Every response (success or
// failure) reaches its callback on the main thread, from the MainThreadQueue that the Director runs
// at the start of the next frame, in the order the transfers end. A request stays retained until
// its callback ran.
//
// Cancelling: an owner that goes away before its answer (a popup closed, a scene left) clears the
// callback of the request it sent, request->setResponseCallback(nullptr), on the main thread; the
// transfer still runs to its end and the answer is then dropped. A callback must not capture an
// owner that can die before it runs without that.
//
// Tests swap the transport: setTransport(std::make_unique<FakeHttpTransport>()) records requests and
// answers at once; the answers still arrive only when the main thread runs its queue.
class HttpClient {
public:
    // Most transfers carried at the same time.
    static constexpr size_t kMaxWorkers = 3;

    static HttpClient* getInstance();
    // Stops the workers (transfers under way are cut short) and waits for them. Callbacks not yet run
    // are dropped: their requests are released without a call.
    static void destroyInstance();

    // A request without a URL is answered with a failure like any other.
    void send(HttpRequest* request);

    // Seconds to wait for the connection (default 10), and for the whole transfer (default 30); at
    // least 1.
    void setTimeoutForConnect(int seconds);
    int getTimeoutForConnect() const { return static_cast<int>(connectTimeoutMs_ / 1000); }
    void setTimeoutForRead(int seconds);
    int getTimeoutForRead() const { return static_cast<int>(totalTimeoutMs_ / 1000); }
    // Longest body accepted (default 4 MiB); a longer one makes the request fail.
    void setMaxResponseSize(size_t bytes) { maxResponseSize_ = bytes; }
    size_t getMaxResponseSize() const { return maxResponseSize_; }
    // The certificate authorities https answers are checked against (a PEM file); empty (the
    // default) trusts the system's store. Checks are never switched off.
    void setCaFile(const std::string& path) { caFile_ = path; }
    const std::string& getCaFile() const { return caFile_; }

    // Replaces how requests are carried (nullptr: libcurl again). Requests already sent finish on
    // the transport they were sent with.
    void setTransport(std::unique_ptr<HttpTransport> transport);
    HttpTransport* getTransport() const { return transport_.get(); }

    // Requests sent whose callback has not run yet.
    size_t pendingCount() const { return pending_.size(); }
    // Waits at most `seconds` until every transfer sent so far has finished, i.e. its answer is
    // queued for the main thread (headless runs use it so an answer lands on the same frame from
    // run to run). True when none is left in flight.
    bool waitForTransfers(double seconds);

private:
    HttpClient();
    ~HttpClient();

    struct Job {
        unsigned id;
        TransportRequest request;
        std::shared_ptr<HttpTransport> transport;
    };
    void workerLoop();
    void deliverLater(unsigned id, TransportResult result);
    void deliver(unsigned id, TransportResult result);

    std::shared_ptr<HttpTransport> transport_;
    long connectTimeoutMs_ = 10000;
    long totalTimeoutMs_ = 30000;
    size_t maxResponseSize_ = 4 * 1024 * 1024;
    std::string caFile_;

    // Main thread only.
    std::map<unsigned, HttpRequest*> pending_;
    unsigned nextId_ = 1;
    // Expires with the client, so deliveries already queued for the main thread become no-ops.
    std::shared_ptr<HttpClient*> alive_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    int inFlight_ = 0;  // jobs handed to the workers whose answer is not yet queued; under mutex_
    std::deque<Job> jobs_;
    std::atomic<bool> stopping_{false};
    std::vector<std::thread> workers_;  // under mutex_
    size_t idleWorkers_ = 0;            // workers waiting for a job; under mutex_
};

}  // namespace network
}  // namespace engine
