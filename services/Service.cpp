/*
 * Runs the game's HTTPS service: it sends fixed JSON texts and files, verifies purchase receipts
 * and pays analytics bonuses. The calls go load, bind, serve, with stop ending serve. Each request
 * is first held against routes_ by refuseEarly and then reaches the handler that bind registered
 * for its path. A verification passes through parseVerificationRequest, the receipt verifier and
 * the ledger; an analytics record is matched against rules_ and paid through the ledger. Handlers
 * run on several threads and read the settings, rules and texts without a lock, which holds
 * because nothing changes them after load.
 */
#include "services/Service.h"

#include <fcntl.h>
#include <httplib.h>
#include <openssl/crypto.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "services/ServiceWire.h"

namespace services {

// One row of the table that refuseEarly consults before a body is read. A handler registered in
// bind() also needs a row here, or its path is answered 404. With bodyLimit 0 a request may
// announce no body: a Content-Length of 1 already gets 413.
struct Service::Route {
    std::string method;
    std::string path;  // exact, or a prefix when `prefix`
    bool prefix = false;
    size_t bodyLimit = 0;
};

namespace {

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return true;
}

// An absolute path is kept and a relative one is taken from `dir`. An empty name stays empty, so a
// later check can still see that nothing was named.
std::string inFolder(const std::string& dir, const std::string& name) {
    if (name.empty() || name[0] == '/') return name;
    return dir + "/" + name;
}

// A whole decimal integer, optionally signed ("12", "-3"); false for anything else.
bool wholeNumber(const std::string& text, int64_t& value) {
    // At most 19 characters, the digits of the largest int64_t. A 19-digit number above
    // 9223372036854775807 is clamped to it by strtoll.
    if (text.empty() || text.size() > 19) return false;
    size_t i = text[0] == '-' ? 1 : 0;
    // A lone "-" has no digits.
    if (i == text.size()) return false;
    for (size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9') return false;
    value = std::strtoll(text.c_str(), nullptr, 10);
    return true;
}

// Goes by the name's ending, case included: "a.png" is image/png, "a.PNG" is
// application/octet-stream.
const char* contentTypeOf(const std::string& name) {
    auto endsWith = [&name](const char* suffix) {
        const std::string s(suffix);
        return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
    };
    if (endsWith(".png")) return "image/png";
    if (endsWith(".jpg") || endsWith(".jpeg")) return "image/jpeg";
    if (endsWith(".json")) return "application/json";
    if (endsWith(".txt")) return "text/plain";
    return "application/octet-stream";
}

// Gives back both the raw text and the parsed value, as some callers send the text on unchanged
// and others read the value.
bool loadJsonFile(const std::string& path, std::string& text, JsonValue& value, std::string& error) {
    if (!readFile(path, text)) {
        error = "cannot read " + path;
        return false;
    }
    std::string why;
    if (!JsonValue::parse(text, value, why)) {
        error = path + " is not JSON: " + why;
        return false;
    }
    return true;
}

// Appends the rules in file order, which matters later: handleAnalytics pays the first one that
// matches and is not yet paid.
bool loadRules(const JsonValue& root, std::vector<AnalyticsRule>& rules, std::string& error) {
    const JsonValue* list = root.isObject() ? root.find("rules") : nullptr;
    if (!list || list->kind() != JsonValue::Kind::Array) {
        error = "analytics_rules.json must be an object with an array \"rules\"";
        return false;
    }
    std::set<std::string> ids;
    for (const JsonValue& item : list->items()) {
        AnalyticsRule rule;
        const JsonValue* coins = item.find(wire::analytics::kBonusCoinsKey);
        rule.id = item.textOf("id");
        // insert().second is false for an id seen before. The ledger keys its payments by device
        // and rule id, so two rules with one id would share a single payment.
        if (!item.isObject() || rule.id.empty() || !ids.insert(rule.id).second) {
            error = "every analytics rule needs an \"id\" of its own";
            return false;
        }
        if (!coins || !coins->isInteger() || coins->integer() < 1 || coins->integer() > INT_MAX) {
            error = "analytics rule " + rule.id + ": \"bonus_coins\" must be a whole number from 1";
            return false;
        }
        rule.bonusCoins = coins->integer();
        if (const JsonValue* when = item.find("when")) {
            if (!when->isObject()) {
                error = "analytics rule " + rule.id + ": \"when\" must be an object";
                return false;
            }
            // Expected values are kept as text, the form in which matches() compares them.
            for (const auto& member : when->members())
                rule.equals.emplace_back(member.first, member.second.scalarText());
        }
        if (const JsonValue* least = item.find("at_least")) {
            if (!least->isObject()) {
                error = "analytics rule " + rule.id + ": \"at_least\" must be an object";
                return false;
            }
            for (const auto& member : least->members()) {
                if (!member.second.isInteger()) {
                    error = "analytics rule " + rule.id + ": \"at_least\" values must be whole numbers";
                    return false;
                }
                // Thresholds are kept as integers because they are compared by size: as text, "9"
                // would sort after "10".
                rule.atLeast.emplace_back(member.first, member.second.integer());
            }
        }
        rules.push_back(std::move(rule));
    }
    return true;
}

}  // namespace

// Fills the body as well as the status; the error handler set in bind() rewrites only answers
// whose body is empty.
void refuse(httplib::Response& response, int status, const std::string& reason) {
    response.status = status;
    response.set_content(reason + "\n", "text/plain");
}

// Splits at the last colon, so an IPv6 host keeps its own: "[::1]:8443" gives host "::1" and port
// 8443. The host may already be overwritten when this returns false.
bool parseListen(const std::string& text, std::string& host, int& port) {
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    host = text.substr(0, colon);
    // The brackets only mark off an IPv6 address and are dropped; "[]" leaves an empty host, which
    // is refused below.
    if (host.front() == '[') {
        if (host.back() != ']') return false;
        host = host.substr(1, host.size() - 2);
    }
    int64_t value = 0;
    // Port 0 is allowed and makes bind() take any free port.
    if (!wholeNumber(text.substr(colon + 1), value) || value < 0 || value > 65535 || host.empty())
        return false;
    port = int(value);
    return true;
}

// Every condition must hold and a missing key fails the rule. A rule without conditions matches
// any record.
bool AnalyticsRule::matches(const JsonValue& record) const {
    for (const auto& [key, expected] : equals) {
        const JsonValue* value = record.find(key);
        if (!value || value->scalarText() != expected) return false;
    }
    for (const auto& [key, least] : atLeast) {
        const JsonValue* value = record.find(key);
        int64_t number = 0;
        if (!value) return false;
        // The number may come as a JSON integer or as text: with a least value of 5, both 5 and
        // "5" pass, while 4 and "5.0" do not.
        if (value->isInteger())
            number = value->integer();
        else if (!value->isString() || !wholeNumber(value->text(), number))
            return false;
        if (number < least) return false;
    }
    return true;
}

// A missing field and an empty one look the same to the caller.
std::string VerificationRequest::field(const char* key) const {
    auto found = fields.find(key);
    return found == fields.end() ? std::string() : found->second;
}

// Reads either a JSON object or a form into request.fields, then insists on a receipt and a
// device. The other fields are left to Service::verify, which compares them with its settings and
// the receipt.
bool parseVerificationRequest(const std::string& body, VerificationRequest& request, std::string& reason) {
    request.fields.clear();
    const size_t first = body.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        reason = "the body is empty";
        return false;
    }
    // The first character that is not blank decides the format. '[' counts as JSON too, so an
    // array is told that it must be an object and not that it is a bad form.
    if (body[first] == '{' || body[first] == '[') {
        JsonValue root;
        std::string why;
        if (!JsonValue::parse(body, root, why)) {
            reason = "the body is not JSON: " + why;
            return false;
        }
        if (!root.isObject()) {
            reason = "the body must be a JSON object";
            return false;
        }
        for (const auto& [key, value] : root.members()) {
            // Fields are flat texts, so nested values have no place in them.
            if (value.kind() == JsonValue::Kind::Array || value.kind() == JsonValue::Kind::Object) {
                reason = "the field " + key + " must be a single value";
                return false;
            }
            // Reals become text with six decimals, 1.5 giving "1.500000"; other values use
            // scalarText().
            request.fields[key] =
                value.kind() == JsonValue::Kind::Real ? std::to_string(value.real()) : value.scalarText();
        }
    } else {
        // The game percent-encodes the form's values; "%XX" is decoded and everything else kept as
        // it stands (a receipt holds no '&', '=' or '%').
        auto decode = [](const std::string& text, std::string& out) {
            out.clear();
            for (size_t i = 0; i < text.size(); ++i) {
                if (text[i] != '%') {
                    out += text[i];
                    continue;
                }
                // Both digits must be there: in "%4" the index i + 2 is 2, equal to the size, and
                // the escape is refused; "%41" gives 'A'. Checking the digits first matters
                // because stoi would read "4g" as 4 and throw on "zz".
                if (i + 2 >= text.size() || !std::isxdigit(uint8_t(text[i + 1])) ||
                    !std::isxdigit(uint8_t(text[i + 2])))
                    return false;
                out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
                i += 2;
            }
            return true;
        };
        size_t start = 0;
        // Running while start equals the size lets a trailing '&' be seen: "a=1&" has size 4,
        // start becomes 4, and the empty last part is refused. After a proper last part start is
        // size + 1 and the loop ends.
        while (start <= body.size()) {
            size_t end = body.find('&', start);
            if (end == std::string::npos) end = body.size();
            const std::string pair = body.substr(start, end - start);
            const size_t equals = pair.find('=');
            if (equals == std::string::npos || equals == 0) {
                reason = "the form holds a part that is not key=value";
                return false;
            }
            std::string key, value;
            // Decoding comes after splitting, so "%26" or "%3D" inside a value is data and not a
            // separator.
            if (!decode(pair.substr(0, equals), key) || !decode(pair.substr(equals + 1), value)) {
                reason = "the form holds a broken %-escape";
                return false;
            }
            // emplace does not overwrite, so a second field with the same decoded key is noticed
            // and refused.
            if (!request.fields.emplace(key, value).second) {
                reason = "the form gives " + key + " twice";
                return false;
            }
            start = end + 1;
        }
    }
    if (request.field(wire::verify::kReceipt).empty()) {
        reason = "the request holds no receipt";
        return false;
    }
    if (request.field(wire::verify::kDeviceUid).empty()) {
        reason = "the request names no device (device_uid)";
        return false;
    }
    return true;
}

// Defined here, where Route and httplib::SSLServer are complete types, as destroying routes_ and
// server_ requires.
Service::Service() = default;
Service::~Service() = default;

// Reads the settings and content files, the key and the ledger, stopping at the first problem with
// its reason in `error`. The service may go on to bind() only when this returns true.
bool Service::load(const std::string& configDir, const std::string& listen, const std::string& database,
                   std::string& error) {
    configDir_ = configDir;
    std::string text;
    JsonValue root;
    if (!loadJsonFile(configDir + "/services.settings", text, root, error)) return false;
    if (!root.isObject()) {
        error = "services.settings must be a JSON object";
        return false;
    }
    const char* required[] = {"tls_certificate", "tls_key",      "receipt_public_key", "database",
                              "app_id",          "store_app_id", "bundle_id",          "security_token"};
    // Empty texts are refused along with missing ones, so the token and ids that requests are
    // compared with are never empty.
    for (const char* key : required) {
        const JsonValue* value = root.find(key);
        if (!value || !value->isString() || value->text().empty()) {
            error = std::string("services.settings needs the text ") + key;
            return false;
        }
    }
    ServiceSettings s;
    if (const JsonValue* value = root.find("listen")) {
        if (!value->isString() || !parseListen(value->text(), s.listenHost, s.listenPort)) {
            error = "services.settings: listen must be HOST:PORT";
            return false;
        }
    }
    // The command line's address replaces the one in the file, but a malformed "listen" in the
    // file is still an error.
    if (!listen.empty() && !parseListen(listen, s.listenHost, s.listenPort)) {
        error = "--listen must be HOST:PORT";
        return false;
    }
    s.tlsCertificate = inFolder(configDir, root.textOf("tls_certificate"));
    s.tlsKey = inFolder(configDir, root.textOf("tls_key"));
    s.receiptPublicKey = inFolder(configDir, root.textOf("receipt_public_key"));
    // A relative SQLite path is taken from the configuration folder, also when it comes from the
    // command line: "sqlite:l.db" with folder "conf" becomes "sqlite:conf/l.db". An empty path
    // stays empty, and Ledger::open reports it.
    s.database = database.empty() ? root.textOf("database") : database;
    if (s.database.rfind("sqlite:", 0) == 0)
        s.database = "sqlite:" + inFolder(configDir, s.database.substr(7));
    s.appId = root.textOf("app_id");
    s.storeAppId = root.textOf("store_app_id");
    s.bundleId = root.textOf("bundle_id");
    s.securityToken = root.textOf("security_token");
    if (const JsonValue* value = root.find("verification_delay_ms")) {
        if (!value->isInteger() || value->integer() < 0 || value->integer() > kLongestVerificationDelayMs) {
            error = "services.settings: verification_delay_ms must be an integer from 0 to " +
                    std::to_string(kLongestVerificationDelayMs);
            return false;
        }
        s.verificationDelayMs = int(value->integer());
    }
    // Settings are gathered in `s` and stored in one go, after all of them have passed.
    settings_ = s;

    JsonValue ignored;
    // These three files are parsed only to prove that they are JSON; clients get the text exactly
    // as it stands in the file.
    if (!loadJsonFile(configDir + "/marketing.json", marketing_, ignored, error)) return false;
    if (!loadJsonFile(configDir + "/notif_templates.json", templates_, ignored, error)) return false;
    if (!loadJsonFile(configDir + "/moreapps.json", moreApps_, ignored, error)) return false;
    JsonValue rules;
    if (!loadJsonFile(configDir + "/analytics_rules.json", text, rules, error)) return false;
    if (!loadRules(rules, rules_, error)) return false;
    filesDir_ = configDir + "/files";
    if (!verifier_.loadPublicKey(s.receiptPublicKey, error)) return false;
    // Opened after the other inputs have been read, so a mistake in one of them creates no
    // database file or tables.
    ledger_ = Ledger::open(s.database, error);
    if (!ledger_) return false;
    installRoutes();
    return true;
}

// Each method and path here must agree with a handler registered in bind(), because refuseEarly
// turns away whatever this table does not list.
void Service::installRoutes() {
    routes_ = {
        {"GET", wire::kMarketingPath, false, 0},
        {"POST", wire::kNotificationTemplatesPath, false, kTemplatesBodyLimit},
        {"GET", wire::kMoreAppsPath, false, 0},
        {"POST", wire::kVerifyReceiptPath, false, kVerificationBodyLimit},
        {"POST", wire::kVerifyReceiptAndroidPath, false, kVerificationBodyLimit},
        {"POST", wire::kAnalyticsPath, false, kAnalyticsBodyLimit},
        {"GET", wire::kProbePath, false, 0},
        {"GET", wire::kFilesPrefix, true, 0},
    };
}

// The first match wins. The pointer leads into routes_ and is good until that vector is filled
// anew.
const Service::Route* Service::findRoute(const std::string& path) const {
    for (const Route& route : routes_)
        if (route.prefix ? path.rfind(route.path, 0) == 0 : path == route.path) return &route;
    return nullptr;
}

// Judges a request by its path, method and headers alone; returns 0 to let it through, or the
// status to refuse it with. Both the routing hook and the "Expect: 100-continue" hook call it, so
// a client that waits for permission is judged by the same rules.
int Service::refuseEarly(const httplib::Request& request, std::string& reason) const {
    const Route* route = findRoute(request.path);
    if (!route) {
        reason = "no such path";
        return 404;
    }
    if (request.method != route->method) {
        reason = "use " + route->method + " on this path";
        return 405;
    }
    // Body limits are measured on the bytes announced, which for a compressed body says nothing
    // about its unpacked size.
    if (request.has_header("Content-Encoding")) {
        reason = "compressed request bodies are refused";
        return 415;
    }
    // A chunked body announces no total length, so there would be nothing to hold against the
    // path's limit.
    if (request.has_header("Transfer-Encoding")) {
        reason = "chunked request bodies are refused; send Content-Length";
        return 411;
    }
    if (request.has_header("Content-Length")) {
        int64_t length = 0;
        // Repeated headers could disagree on the length, so exactly one is accepted. wholeNumber
        // reads a minus sign, hence the separate test for negative values.
        if (request.get_header_value_count("Content-Length") != 1 ||
            !wholeNumber(request.get_header_value("Content-Length"), length) || length < 0) {
            reason = "the Content-Length is not a number";
            return 400;
        }
        if (uint64_t(length) > route->bodyLimit) {
            reason =
                "the body is larger than this path takes (" + std::to_string(route->bodyLimit) + " bytes)";
            return 413;
        }
    }
    return 0;
}

// Sets up the TLS server and takes the port, but answers nothing until serve(). Needs a successful
// load(), whose settings it uses. The handlers capture `this`, so the Service must stay in place
// while the server runs.
bool Service::bind(std::string& error) {
    server_ =
        std::make_unique<httplib::SSLServer>(settings_.tlsCertificate.c_str(), settings_.tlsKey.c_str());
    if (!server_->is_valid()) {
        error = "cannot use the TLS certificate and key";
        return false;
    }
    httplib::SSLServer& server = *server_;
    // Up to 16 requests are handled at once; httplib owns and deletes the pool.
    server.new_task_queue = [] { return new httplib::ThreadPool(16); };
    server.set_read_timeout(5, 0);
    server.set_write_timeout(5, 0);
    // One limit for the whole server, enforced by httplib while reading; the narrower limits per
    // path come from refuseEarly.
    server.set_payload_max_length(kAnalyticsBodyLimit);
    // One request per connection: a refused request's unread body can never be taken for the next
    // request on the same connection.
    server.set_keep_alive_max_count(1);
    server.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        // One line per request: never a body, a query or the token.
        std::fprintf(stderr, "%s %s %d\n", request.method.c_str(), loggedPath(request.path).c_str(),
                     response.status);
    });
    // Everything refused before its body is read: the body is left unread and the connection closed.
    // Bodies are bounded per path here, before a byte of them is read.
    server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        std::string reason;
        const int status = refuseEarly(request, reason);
        // Unhandled passes the request on to the handlers below; Handled sends the refusal as it
        // is.
        if (status == 0) return httplib::Server::HandlerResponse::Unhandled;
        refuse(response, status, reason);
        response.set_header("Connection", "close");
        return httplib::Server::HandlerResponse::Handled;
    });
    server.set_expect_100_continue_handler(
        [this](const httplib::Request& request, httplib::Response& response) {
            std::string reason;
            const int status = refuseEarly(request, reason);
            // 100 tells the client to send its body; any other status goes out as the final
            // answer.
            if (status == 0) return 100;
            refuse(response, status, reason);
            response.set_header("Connection", "close");
            return status;
        });
    // Covers whatever a handler throws, so the client gets an ordinary refusal without the
    // exception's text.
    server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            refuse(response, 400, "the request could not be handled");
        });
    server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        // Refusals made by this service already carry a reason and pass unchanged. Only errors
        // that httplib raised itself have an empty body; they get a plain text, and a status of
        // 500 or more becomes 400.
        if (response.body.empty()) {
            if (response.status >= 500) response.status = 400;
            refuse(response, response.status, "the request is not one this service reads");
        }
    });

    server.Get(wire::kMarketingPath, [this](const httplib::Request& request, httplib::Response& response) {
        if (checkAppId(request, response)) response.set_content(marketing_, "application/json");
    });
    server.Post(wire::kNotificationTemplatesPath,
                [this](const httplib::Request& request, httplib::Response& response) {
                    if (checkAppId(request, response)) response.set_content(templates_, "application/json");
                });
    server.Get(wire::kMoreAppsPath, [this](const httplib::Request& request, httplib::Response& response) {
        if (checkAppId(request, response)) response.set_content(moreApps_, "application/json");
    });
    // The two verification paths share one handler and differ only in the form of the answer: JSON
    // here, a bare number on the Android path.
    server.Post(wire::kVerifyReceiptPath,
                [this](const httplib::Request& request, httplib::Response& response) {
                    handleVerification(request, response, false);
                });
    server.Post(wire::kVerifyReceiptAndroidPath,
                [this](const httplib::Request& request, httplib::Response& response) {
                    handleVerification(request, response, true);
                });
    server.Post(wire::kAnalyticsPath, [this](const httplib::Request& request, httplib::Response& response) {
        handleAnalytics(request, response);
    });
    server.Get(wire::kProbePath, [](const httplib::Request&, httplib::Response& response) {
        response.set_content("ok\n", "text/plain");
    });
    // httplib reads this as a regular expression, so whatever follows the prefix arrives here and
    // handleFile has to judge the name.
    server.Get(std::string(wire::kFilesPrefix) + ".*",
               [this](const httplib::Request& request, httplib::Response& response) {
                   handleFile(request, response);
               });

    // Port 0 asks the system for a free one, and boundPort_ then holds the port really taken.
    // Failure is -1 in both branches, which the check below relies on.
    if (settings_.listenPort == 0) {
        boundPort_ = server.bind_to_any_port(settings_.listenHost.c_str());
    } else {
        boundPort_ = server.bind_to_port(settings_.listenHost.c_str(), settings_.listenPort)
                         ? settings_.listenPort
                         : -1;
    }
    if (boundPort_ <= 0) {
        error = "cannot listen on " + settings_.listenHost + ":" + std::to_string(settings_.listenPort);
        return false;
    }
    return true;
}

// Blocks until stop() is called or the server fails; false at once if bind() has not created a
// server.
bool Service::serve() {
    return server_ && server_->listen_after_bind();
}

// Meant to be called while another thread is inside serve(); does nothing before bind().
void Service::stop() {
    if (server_) server_->stop();
}

// On false the refusal is already written, so the caller just returns.
bool Service::checkAppId(const httplib::Request& request, httplib::Response& response) const {
    const size_t count = request.get_param_value_count(wire::kAppIdQueryKey);
    if (count == 0) {
        refuse(response, 400, "the query names no appid");
        return false;
    }
    // With two values, get_param_value would pick one and hide the other.
    if (count > 1) {
        refuse(response, 400, "the query gives appid twice");
        return false;
    }
    if (request.get_param_value(wire::kAppIdQueryKey) != settings_.appId) {
        refuse(response, 404, "no such appid");
        return false;
    }
    return true;
}

// The lengths are compared first because CRYPTO_memcmp reads the same number of bytes from both.
// Its running time does not depend on where the texts differ.
bool Service::tokenMatches(const std::string& token) const {
    const std::string& expected = settings_.securityToken;
    return token.size() == expected.size() && CRYPTO_memcmp(token.data(), expected.data(), token.size()) == 0;
}

// Returns the result code for the game. The ledger comes last, so a request that fails an earlier
// check leaves no transaction behind.
int Service::verify(const VerificationRequest& request) {
    using namespace wire::verify;
    // A wrong token, app, receipt or product is simply not a purchase of this app: nothing recorded.
    if (!tokenMatches(request.field(kSecurityToken))) return kInvalid;
    if (request.field(kAppId) != settings_.storeAppId) return kInvalid;
    ReceiptPayload payload;
    if (!verifier_.verify(request.field(kReceipt), payload)) return kInvalid;
    // The app and product come from the signed payload. Comparing them with the settings and the
    // request keeps a valid receipt for one product from confirming another.
    if (payload.app != settings_.bundleId || payload.product != request.field(kProductId)) return kInvalid;
    // The time stored is this machine's clock, not the receipt's own. SameDevice counts as
    // verified so that a game whose answer got lost can ask again and still receive its purchase.
    switch (ledger_->recordTransaction(payload.transaction, request.field(kDeviceUid), payload.product,
                                       int64_t(std::time(nullptr)))) {
        case Ledger::Entry::First:
        case Ledger::Entry::SameDevice:
            return kVerified;
        case Ledger::Entry::OtherDevice:
            return kReplayed;
        case Ledger::Entry::Failed:
            break;
    }
    // The ledger could not be asked: the game keeps the receipt and sends it again later.
    return kNetworkError;
}

// Only an unreadable request gets status 400. Every verdict, including invalid and replayed, goes
// out as a normal answer with the code in its body.
void Service::handleVerification(const httplib::Request& request, httplib::Response& response,
                                 bool plainText) {
    VerificationRequest fields;
    std::string reason;
    if (!parseVerificationRequest(request.body, fields, reason)) {
        refuse(response, 400, reason);
        return;
    }
    // The delay comes after this line, once the ledger has been written, and holds one of the
    // pool's threads while it lasts.
    const int result = verify(fields);
    // Tests that stop the game while its verification is out widen that moment: the transaction is
    // recorded, the answer not yet sent.
    if (settings_.verificationDelayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(settings_.verificationDelayMs));
    if (plainText)
        response.set_content(std::to_string(result), "text/plain");
    else
        response.set_content(jsonObjectWithInteger(wire::verify::kResultKey, result), "application/json");
}

// Checks the record's token and device, then pays at most one rule. A record that earns nothing is
// still answered normally, with 0 coins.
void Service::handleAnalytics(const httplib::Request& request, httplib::Response& response) {
    JsonValue record;
    std::string why;
    if (!JsonValue::parse(request.body, record, why)) {
        refuse(response, 400, "the record is not JSON: " + why);
        return;
    }
    if (!record.isObject()) {
        refuse(response, 400, "the record must be a JSON object");
        return;
    }
    if (!tokenMatches(record.textOf(wire::analytics::kSecurityTokenKey))) {
        refuse(response, 403, "the record's security_token is wrong");
        return;
    }
    const std::string device = record.textOf(wire::analytics::kDeviceKey);
    if (device.empty()) {
        refuse(response, 400, "the record names no device (device_uid)");
        return;
    }
    int64_t bonus = 0;
    // A matching rule that was already paid, or whose payment failed, gives way to the next. With
    // rules of 10 and 20 coins that both match, a device's first record earns 10, its second 20
    // and its third 0.
    for (const AnalyticsRule& rule : rules_) {
        if (!rule.matches(record)) continue;
        if (ledger_->grantOnce(device, rule.id, rule.bonusCoins) == Ledger::Grant::Paid) {
            bonus = rule.bonusCoins;
            break;
        }
    }
    response.set_content(jsonObjectWithInteger(wire::analytics::kBonusCoinsKey, bonus), "application/json");
}

// Sends one regular file from the files folder, read whole into memory, hence the size limit.
void Service::handleFile(const httplib::Request& request, httplib::Response& response) const {
    const std::string name = request.path.substr(std::string(wire::kFilesPrefix).size());
    // Refusing a leading '.' covers "..", and refusing '/' keeps to the folder itself. A NUL would
    // end the name early in openat, so the file opened would not be the one named.
    if (name.empty() || name[0] == '.' || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos) {
        refuse(response, 400, "a file is named by one plain name inside files/");
        return;
    }
    const int dir = ::open(filesDir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // O_NOFOLLOW makes a symbolic link fail instead of leading out of the folder. O_NONBLOCK keeps
    // a named pipe from blocking the thread until a writer comes; the S_ISREG test then refuses
    // it.
    const int fd = dir < 0 ? -1 : ::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // The folder is needed only for openat; the file's descriptor stays valid without it.
    if (dir >= 0) ::close(dir);
    struct stat info {};
    // The type and size are asked of the open descriptor, so they belong to the very file that is
    // read, even if the name is replaced meanwhile.
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0) ::close(fd);
        refuse(response, 404, "no such file");
        return;
    }
    if (uint64_t(info.st_size) > kLargestFile) {
        ::close(fd);
        refuse(response, 403, "the file is too large to serve");
        return;
    }
    std::string content(size_t(info.st_size), '\0');
    size_t done = 0;
    // read may return fewer bytes than asked for, so it repeats until the measured size is
    // reached.
    while (done < content.size()) {
        const ssize_t got = ::read(fd, &content[done], content.size() - done);
        if (got <= 0) break;
        done += size_t(got);
    }
    ::close(fd);
    // If the file shrank or a read failed, only the bytes obtained are sent, not the zero filling
    // behind them.
    content.resize(done);
    response.set_content(content, contentTypeOf(name));
}

// Makes a path fit for the log: one line, with the security token masked.
std::string Service::loggedPath(const std::string& path) const {
    std::string out;
    // Control characters such as line breaks become '?', so a path cannot start a log line of its
    // own.
    for (char c : path) out += (uint8_t(c) < 0x20 || c == 0x7f) ? '?' : c;
    const std::string& token = settings_.securityToken;
    // The search goes on behind the three stars just written, so a token made of stars is not
    // found again in its own mask. An empty token skips the loop, since an empty text would be
    // found at every position.
    for (size_t at = token.empty() ? std::string::npos : out.find(token); at != std::string::npos;
         at = out.find(token, at + 3))
        out.replace(at, token.size(), "***");
    return out;
}

}  // namespace services
