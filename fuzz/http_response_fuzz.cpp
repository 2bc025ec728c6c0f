// Answers come from servers the game does not control. Any bytes a server sends back, read through
// the game's HTTP client, must give one response on the main thread: a success only with a 2xx
// status, a body within the size limit, and a reason whenever it failed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"

using engine::network::HttpClient;
using engine::network::HttpRequest;
using engine::network::HttpResponse;

namespace {
constexpr size_t kMaxBody = 64 * 1024;
int g_listener = -1;
std::string g_url;

// Serves one connection: reads the request's head, sends the input as the whole answer, closes.
void answerOnce(const std::string& answer) {
    int connection = accept(g_listener, nullptr, nullptr);
    if (connection < 0) return;
    std::string head;
    char buffer[1024];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
        ssize_t got = recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        head.append(buffer, size_t(got));
    }
    size_t sent = 0;
    while (sent < answer.size()) {
        ssize_t put = send(connection, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (put <= 0) break;
        sent += size_t(put);
    }
    shutdown(connection, SHUT_RDWR);
    close(connection);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::logging::setSink([](const std::string&) {});
    g_listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (g_listener < 0 || bind(g_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(g_listener, 4) != 0 ||
        getsockname(g_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        std::abort();
    g_url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/appconfig/fuzz";
    HttpClient* client = HttpClient::getInstance();
    client->setTimeoutForConnect(1);
    client->setTimeoutForRead(2);
    client->setMaxResponseSize(kMaxBody);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string answer(reinterpret_cast<const char*>(data), size);
    std::thread server(answerOnce, answer);

    int calls = 0;
    auto* request = new HttpRequest();
    request->setUrl(g_url);
    request->setResponseCallback([&calls](HttpClient*, HttpResponse* response) {
        ++calls;
        long code = response->getResponseCode();
        const std::string error = response->getErrorBuffer();
        if (response->isSucceed() && (code < 200 || code > 299 || !error.empty())) std::abort();
        if (!response->isSucceed() && error.empty()) std::abort();
        if (code < 0 || code > 999) std::abort();
        if (response->getResponseData()->size() > kMaxBody) std::abort();
    });
    HttpClient* client = HttpClient::getInstance();
    client->send(request);
    request->release();
    if (!client->waitForTransfers(10)) std::abort();
    engine::MainThreadQueue::getInstance().runPending();
    server.join();
    if (calls != 1) std::abort();
    return 0;
}
