/*
 * Runs each HTTP or HTTPS transfer on a libcurl easy handle that is made and freed inside a single
 * perform() call. perform() puts the request's options and limits on the handle, then blocks in
 * curl_easy_perform() while the callbacks append header and body bytes to the result and poll the
 * abort flag, all through one Transfer record. Afterwards the record's flags, the curl code and
 * the HTTP status decide between success and one error text. Calls share only curl's global
 * set-up, so several threads can be inside perform() at once.
 */
#include "engine/network/CurlHttpTransport.h"

#include <curl/curl.h>

#include <mutex>

namespace engine {
namespace network {
namespace {

constexpr long kMaxRedirects = 5;
constexpr size_t kMaxHeaderSize = 64 * 1024;

// Lives on perform()'s stack and reaches the callbacks as their user pointer. The two flags keep
// the reason a callback stopped the transfer, because curl reports the same write error for both.
struct Transfer {
    const TransportRequest* request;
    const std::atomic<bool>* abort;
    TransportResult* result;
    bool bodyTooLarge = false;
    bool headerTooLarge = false;
};

// A chunk that would pass the limit is refused whole: with a limit of 10 and 8 bytes held, 2 more
// are kept but 3 more end the transfer. Returning any count other than the bytes offered is what
// makes curl stop.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    std::vector<char>& body = transfer->result->body;
    if (body.size() + bytes > transfer->request->maxResponseSize) {
        transfer->bodyTooLarge = true;
        return 0;  // stops the transfer with CURLE_WRITE_ERROR
    }
    body.insert(body.end(), data, data + bytes);
    return bytes;
}

// Curl calls this once per complete header line, status line included, which is why looking at the
// first five bytes is enough to spot a new block.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    std::vector<char>& header = transfer->result->header;
    if (header.size() + bytes > kMaxHeaderSize) {
        transfer->headerTooLarge = true;
        return 0;
    }
    // Each redirect brings its own header block: keep only the last answer's.
    if (bytes >= 5 && std::string(data, 5) == "HTTP/") header.clear();
    header.insert(header.end(), data, data + bytes);
    return bytes;
}

// A non-zero return makes curl end the transfer with CURLE_ABORTED_BY_CALLBACK, which perform()
// reports as "cancelled".
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    return transfer->abort->load() ? 1 : 0;
}

std::once_flag g_curlInit;

}  // namespace

CurlHttpTransport::CurlHttpTransport() {
    // The global set-up is done once per process, even when several transports are constructed at
    // the same time.
    std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

TransportResult CurlHttpTransport::perform(const TransportRequest& request, const std::atomic<bool>& abort) {
    TransportResult result;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "cannot start an HTTP transfer";
        return result;
    }
    Transfer transfer{&request, &abort, &result};
    // Zeroed so that an empty first byte later means curl left no detail, and the generic text for
    // the code is used instead.
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    curl_slist* headers = nullptr;
    for (const std::string& line : request.headers) {
        // A header line with a line break would smuggle in further headers.
        if (line.find_first_of("\r\n") != std::string::npos) continue;
        // The list copies each line but the handle only points at the list, so it must stay alive
        // until the transfer has ended.
        headers = curl_slist_append(headers, line.c_str());
    }

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    if (!request.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, request.caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Transfers run on worker threads, where curl's signal-based time-outs must not be used.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.totalTimeoutMs);
    // Refuses early when the server announces a length over the limit; onBody catches answers that
    // announce none.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxResponseSize));
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Cardoria/1.0");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (request.type == HttpRequest::Type::POST) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        // Curl keeps this pointer without copying, so the request must outlive the transfer. The
        // explicit size lets a body hold zero bytes. A null pointer would make curl ask a read
        // callback for the body, hence the literal when there is no data.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.empty() ? "" : request.body.data());
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }

    CURLcode code = curl_easy_perform(curl);
    // Read even after a failure; it stays 0 when no status line arrived.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.responseCode);
    // The flags are tested before the general curl code, otherwise an oversized answer would be
    // reported as a plain write error. The partial body is dropped here, while a status such as
    // 404 keeps its body further down.
    if (transfer.bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "response larger than " + std::to_string(request.maxResponseSize) + " bytes";
        result.body.clear();
    } else if (transfer.headerTooLarge) {
        result.error = "response header too large";
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        result.error = "cancelled";
    } else if (code != CURLE_OK) {
        result.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    } else if (!request.followRedirects && result.responseCode >= 300 && result.responseCode <= 399) {
        result.error = "redirect refused (HTTP status " + std::to_string(result.responseCode) + ")";
    } else if (result.responseCode < 200 || result.responseCode > 299) {
        result.error = "HTTP status " + std::to_string(result.responseCode);
    } else {
        result.succeeded = true;
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

}  // namespace network
}  // namespace engine
