/*
 * Answers requests from a table without any network traffic and keeps a record of each one.
 * perform() logs the request first, then picks the answer with the longest matching URL prefix or
 * the fallback, and applies the same size limit and 2xx rule as a real transfer.
 */
#include "engine/network/FakeHttpTransport.h"

namespace engine {
namespace network {

void FakeHttpTransport::respond(const std::string& urlPrefix, Answer answer) {
    for (auto& entry : answers_) {
        if (entry.first == urlPrefix) {
            entry.second = std::move(answer);
            return;
        }
    }
    answers_.emplace_back(urlPrefix, std::move(answer));
}

TransportResult FakeHttpTransport::perform(const TransportRequest& request, const std::atomic<bool>&) {
    requests_.push_back(Recorded{request.url, request.type,
                                 std::string(request.body.begin(), request.body.end()), request.headers,
                                 request.tag, request.followRedirects});
    const Answer* answer = &fallback_;
    size_t longest = 0;
    for (const auto& entry : answers_) {
        if (request.url.compare(0, entry.first.size(), entry.first) == 0 && entry.first.size() >= longest) {
            longest = entry.first.size();
            answer = &entry.second;
        }
    }

    TransportResult result;
    // The response code stays 0 here, which tells callers that no answer came.
    if (!answer->failure.empty()) {
        result.error = answer->failure;
        return result;
    }
    result.responseCode = answer->code;
    if (answer->body.size() > request.maxResponseSize) {
        result.error = "response larger than " + std::to_string(request.maxResponseSize) + " bytes";
        return result;
    }
    result.body.assign(answer->body.begin(), answer->body.end());
    if (answer->code < 200 || answer->code > 299) {
        result.error = "HTTP status " + std::to_string(answer->code);
    } else {
        result.succeeded = true;
    }
    return result;
}

}  // namespace network
}  // namespace engine
