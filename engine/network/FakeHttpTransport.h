#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/network/HttpTransport.h"

namespace engine {
namespace network {

// The transport of game tests: records every request and answers from a table of canned responses
// by URL prefix. It answers inside send(); the callback still waits for the main thread's queue
// (the next frame), exactly as with real traffic. A URL without an answer fails as if nothing
// listened, which is how the game plays offline.
class FakeHttpTransport : public HttpTransport {
public:
    struct Recorded {
        std::string url;
        HttpRequest::Type type = HttpRequest::Type::GET;
        std::string body;
        std::vector<std::string> headers;
        std::string tag;
        bool followRedirects = true;
        const char* method() const { return type == HttpRequest::Type::POST ? "POST" : "GET"; }
    };

    struct Answer {
        long code = 200;
        std::string body;
        // When set, no answer came at all (code 0): the text is the error of the failure.
        std::string failure;

        static Answer status(long code, std::string body = std::string()) {
            return Answer{code, std::move(body), std::string()};
        }
        static Answer failed(std::string error) { return Answer{0, std::string(), std::move(error)}; }
    };

    // Requests whose URL starts with the prefix get this answer (the longest matching prefix wins;
    // the same prefix again replaces the answer).
    void respond(const std::string& urlPrefix, Answer answer);
    // Answer for URLs that match no prefix; by default a failed connection.
    void setFallback(Answer answer) { fallback_ = std::move(answer); }
    void clearAnswers() { answers_.clear(); }

    const std::vector<Recorded>& requests() const { return requests_; }
    void clearRequests() { requests_.clear(); }

    TransportResult perform(const TransportRequest& request, const std::atomic<bool>& abort) override;
    bool blocks() const override { return false; }

private:
    std::vector<std::pair<std::string, Answer>> answers_;
    Answer fallback_ = Answer::failed("Failed to connect: connection refused");
    std::vector<Recorded> requests_;
};

}  // namespace network
}  // namespace engine
