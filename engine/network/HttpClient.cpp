/*
 * Takes requests on the main thread, has them carried by a transport and brings each answer back
 * to the main thread. send() retains the request in pending_ under a fresh id and copies its data
 * into a Job, which a worker performs, or send() itself when the transport does not block.
 * deliverLater() posts the result to the MainThreadQueue, and deliver() looks the id up, runs the
 * callback and releases the request. Workers touch only jobs, never the request objects, and
 * mutex_ guards the job queue and the counters.
 */
#include "engine/network/HttpClient.h"

#include <chrono>

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/network/CurlHttpTransport.h"

namespace engine {
namespace network {
namespace {

HttpClient* g_instance = nullptr;

// Scheme, host and path only: queries may carry ids and tokens that have no place in the log.
std::string loggableUrl(const std::string& url) {
    return url.substr(0, url.find_first_of("?#"));
}

}  // namespace

HttpClient* HttpClient::getInstance() {
    if (!g_instance) g_instance = new HttpClient();
    return g_instance;
}

void HttpClient::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

HttpClient::HttpClient()
    : transport_(std::make_shared<CurlHttpTransport>()), alive_(std::make_shared<HttpClient*>(this)) {}

// The order matters: stop and wake the workers, join them, then cut the weak link and release what
// is left. Joining happens outside the lock because a waking worker needs mutex_ to leave its
// wait. alive_ is reset only after the join, since workers copy it in deliverLater().
HttpClient::~HttpClient() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        workers.swap(workers_);
    }
    for (std::thread& worker : workers)
        if (worker.joinable()) worker.join();
    alive_.reset();
    for (auto& entry : pending_) entry.second->release();
    pending_.clear();
}

void HttpClient::setTimeoutForConnect(int seconds) {
    // Zero or less becomes 1 ms, because libcurl reads a connect time-out of 0 as its own default.
    connectTimeoutMs_ = seconds > 0 ? seconds * 1000L : 1L;
}

void HttpClient::setTimeoutForRead(int seconds) {
    totalTimeoutMs_ = seconds > 0 ? seconds * 1000L : 1L;
}

// Only the client's own reference changes; each queued or running Job shares ownership of its
// transport, so the old one lives until its last job is finished.
void HttpClient::setTransport(std::unique_ptr<HttpTransport> transport) {
    if (transport) {
        transport_ = std::shared_ptr<HttpTransport>(std::move(transport));
    } else {
        transport_ = std::make_shared<CurlHttpTransport>();
    }
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    // This reference belongs to the entry in pending_; deliver() or the destructor gives it back.
    request->retain();
    unsigned id = nextId_++;
    pending_[id] = request;

    Job job{id, TransportRequest{}, transport_};
    job.request.url = request->getUrl();
    job.request.type = request->getRequestType();
    job.request.body = request->getRequestData();
    job.request.headers = request->getHeaders();
    job.request.tag = request->getTag();
    job.request.connectTimeoutMs = connectTimeoutMs_;
    job.request.totalTimeoutMs = totalTimeoutMs_;
    job.request.maxResponseSize = maxResponseSize_;
    job.request.followRedirects = request->getFollowRedirects();
    job.request.caFile = caFile_;

    if (job.request.url.empty()) {
        TransportResult result;
        result.error = "no URL";
        // Goes through the queue too, so the callback does not run inside send().
        deliverLater(id, std::move(result));
        return;
    }
    if (!job.transport->blocks()) {
        std::atomic<bool> never{false};
        deliverLater(id, job.transport->perform(job.request, never));
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Queued before the worker count is checked: with no idle worker, 0 < 1 starts a thread,
        // while one idle worker and one job (1 < 1) starts none.
        jobs_.push_back(std::move(job));
        ++inFlight_;
        // Another worker only when none is free for this job.
        if (idleWorkers_ < jobs_.size() && workers_.size() < kMaxWorkers)
            workers_.emplace_back([this] { workerLoop(); });
    }
    wake_.notify_one();
}

void HttpClient::workerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            ++idleWorkers_;
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            --idleWorkers_;
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs without the lock, so transfers proceed side by side; stopping_ serves as the abort
        // flag that cuts them short.
        TransportResult result = job.transport->perform(job.request, stopping_);
        if (stopping_) return;
        // Must come before the count drops: waitForTransfers() takes zero in flight to mean that
        // each answer is already queued.
        deliverLater(job.id, std::move(result));
        {
            std::lock_guard<std::mutex> lock(mutex_);
            --inFlight_;
        }
        idle_.notify_all();
    }
}

bool HttpClient::waitForTransfers(double seconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    return idle_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return inFlight_ == 0; });
}

void HttpClient::deliverLater(unsigned id, TransportResult result) {
    // Only plain data and a weak link cross to the main thread: if the client is gone by then, the
    // task does nothing.
    std::weak_ptr<HttpClient*> alive = alive_;
    MainThreadQueue::getInstance().post([alive, id, result = std::move(result)]() mutable {
        if (std::shared_ptr<HttpClient*> client = alive.lock()) (*client)->deliver(id, std::move(result));
    });
}

void HttpClient::deliver(unsigned id, TransportResult result) {
    auto found = pending_.find(id);
    if (found == pending_.end()) return;
    HttpRequest* request = found->second;
    // Erased before the callback runs, so pendingCount() seen from inside it no longer includes
    // this request.
    pending_.erase(found);

    // A status line such as "HTTP/2444444444 10" is no answer at all, whatever the transfer said
    // (libcurl reports it as a finished transfer with the code it managed to read, even -1).
    if (result.responseCode != 0 && (result.responseCode < 100 || result.responseCode > 599)) {
        result.error = "invalid HTTP status " + std::to_string(result.responseCode);
        result.succeeded = false;
        result.responseCode = 0;
        result.body.clear();
    }
    if (!result.succeeded) {
        engine::log("HttpClient: %s failed: %s", loggableUrl(request->getUrl()).c_str(),
                    result.error.c_str());
    }
    auto* response = new HttpResponse(request);
    response->setSucceed(result.succeeded);
    response->setResponseCode(result.responseCode);
    response->setResponseData(std::move(result.body));
    response->setResponseHeader(std::move(result.header));
    response->setErrorBuffer(result.error);
    if (const HttpResponseCallback& callback = request->getResponseCallback()) callback(this, response);
    // The response holds its own reference to the request and drops it when it is destroyed; the
    // release after it returns the one taken in send().
    response->release();
    request->release();
}

}  // namespace network
}  // namespace engine
