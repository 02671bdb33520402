#include "engine/io/HttpTransfer.h"

#include "engine/CodePages.h"
#include "engine/Log.h"
#include "engine/core/AppInfo.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <curl/curl.h>
#include <dlfcn.h>
#include <optional>
#include <string>

namespace engine {
namespace {

// libcurl is opened on the first transfer, not with the program: a start-up that makes none does
// not pay for loading it and the thirty libraries it brings. Without it, transfers fail.
struct CurlApi {
    // decltype takes the exact signature from curl's header without using the function itself, so
    // these pointers create no link-time need for libcurl.
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_global_cleanup) global_cleanup = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_escape) easy_escape = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_free) free = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

// The pointer type is deduced from the field passed in, so the cast always matches the field that
// dlsym's result is stored in.
template <class Function> bool bind(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

std::optional<CurlApi> openCurl() {
    // Loading curl and its TLS libraries, then setting them up, each make megabytes of their
    // code resident at once: what came before goes first, so the steps do not add up.
    CodePages::release();
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        Log::write(std::string("no HTTP: ") + dlerror());
        return std::nullopt;
    }
    CurlApi api;
    const bool complete = bind(library, "curl_global_init", api.global_init) &&
                          bind(library, "curl_global_cleanup", api.global_cleanup) &&
                          bind(library, "curl_multi_init", api.multi_init) &&
                          bind(library, "curl_multi_cleanup", api.multi_cleanup) &&
                          bind(library, "curl_multi_add_handle", api.multi_add_handle) &&
                          bind(library, "curl_multi_remove_handle", api.multi_remove_handle) &&
                          bind(library, "curl_multi_perform", api.multi_perform) &&
                          bind(library, "curl_multi_info_read", api.multi_info_read) &&
                          bind(library, "curl_easy_init", api.easy_init) &&
                          bind(library, "curl_easy_cleanup", api.easy_cleanup) &&
                          bind(library, "curl_easy_setopt", api.easy_setopt) &&
                          bind(library, "curl_easy_getinfo", api.easy_getinfo) &&
                          bind(library, "curl_easy_escape", api.easy_escape) &&
                          bind(library, "curl_easy_strerror", api.easy_strerror) &&
                          bind(library, "curl_free", api.free) &&
                          bind(library, "curl_slist_append", api.slist_append) &&
                          bind(library, "curl_slist_free_all", api.slist_free_all);
    if (!complete) {
        Log::write("no HTTP: libcurl lacks a function it should have");
        return std::nullopt;
    }
    // Stays open: curl's own clean-up runs at exit.
    return api;
}

// One multi handle for every transfer, so a single poll advances them all.
class CurlMulti {
  public:
    // Null when libcurl could not be opened.
    static CurlMulti* shared() {
        // Both statics are built once, so a failed load is not tried again during the run. The
        // order matters: multi points into api and, being built second, is destroyed first, while
        // the function pointers it needs still exist. The result is also null when curl gave no
        // multi handle.
        static std::optional<CurlApi> api = openCurl();
        static CurlMulti multi(api ? &*api : nullptr);
        return multi.multi ? &multi : nullptr;
    }
    static const CurlApi& lib() { return *shared()->api; }
    static CURLM* handle() { return shared()->multi; }
    CurlMulti(const CurlMulti&) = delete;
    CurlMulti& operator=(const CurlMulti&) = delete;

  private:
    explicit CurlMulti(const CurlApi* opened) : api(opened) {
        if (api) {
            CodePages::release();
            api->global_init(CURL_GLOBAL_DEFAULT);
            CodePages::release();
            multi = api->multi_init();
        }
    }
    ~CurlMulti() {
        if (api) {
            api->multi_cleanup(multi);
            api->global_cleanup();
        }
    }
    const CurlApi* api = nullptr;
    CURLM* multi = nullptr;
};

// curl reads 0 as "no limit", so even a zero or negative setting keeps a limit.
long milliseconds(double seconds) {
    // 0.25 becomes 250, while 0, -3 and 0.0004 all become 1.
    return std::max(1L, static_cast<long>(seconds * 1000.0));
}

// Percent-encodes one name or value. curl takes the length as an int, so longer text is refused
// instead of being cut by the cast. For empty text the length 0 tells curl to measure the string
// itself, which again gives 0 because std::string data ends in a terminator.
std::optional<std::string> escaped(CURL* easy, const std::string& text) {
    if (text.size() > static_cast<std::size_t>(INT_MAX)) {
        return std::nullopt;
    }
    char* raw = CurlMulti::lib().easy_escape(easy, text.data(), static_cast<int>(text.size()));
    if (raw == nullptr) {
        return std::nullopt;
    }
    std::string result(raw);
    // The buffer came from curl's allocator, so it must go back through curl's own free, after the
    // copy is made.
    CurlMulti::lib().free(raw);
    return result;
}

// Joins the fields in their given order as name=value pairs. The fields a = "x y" and b = "1&2"
// give "a=x%20y&b=1%262", so separators inside values cannot split a pair. One field that cannot
// be encoded fails the whole form; no fields give an empty string.
std::optional<std::string> encodedForm(CURL* easy, const HttpForm& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        auto encodedName = escaped(easy, name);
        auto encodedValue = escaped(easy, value);
        if (!encodedName || !encodedValue) {
            return std::nullopt;
        }
        body += (body.empty() ? "" : "&") + *encodedName + "=" + *encodedValue;
    }
    return body;
}

// One request and its easy handle. curl keeps pointers to this object and to errorDetail from the
// constructor on, so it must stay at one address while the handle lives; start() therefore creates
// it on the heap.
struct CurlTransfer : HttpRequest::Transfer {
    CurlTransfer(std::string_view url, const HttpOptions& options);
    ~CurlTransfer() override;

    void poll() override { pumpAll(); }

    void sendForm(const HttpForm& fields);
    void begin();
    void fail(std::string why);
    void finish(CURLcode result);
    std::string failureText(CURLcode result) const;

    static std::size_t receive(char* data, std::size_t size, std::size_t count, void* context);
    static void pumpAll();

    CURL* easy = nullptr;
    // curl does not copy the header list, so it has to stay alive as long as the handle may use
    // it.
    curl_slist* headers = nullptr;
    char errorDetail[CURL_ERROR_SIZE] = {};
    std::size_t maxBody = 0;
    // True while the easy handle is attached to the shared multi handle; tells the destructor
    // whether it still has to be detached.
    bool inMulti = false;
    bool bodyTooLarge = false;
};

CurlTransfer::CurlTransfer(std::string_view url, const HttpOptions& options)
    : easy(CurlMulti::shared() ? CurlMulti::lib().easy_init() : nullptr), maxBody(options.maxBodyBytes) {
    if (easy == nullptr) {
        fail("transfer failed: could not create a transfer");
        return;
    }
    CurlMulti::lib().easy_setopt(easy, CURLOPT_URL, std::string(url).c_str());
    CurlMulti::lib().easy_setopt(easy, CURLOPT_PRIVATE, this);
    CurlMulti::lib().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::receive);
    CurlMulti::lib().easy_setopt(easy, CURLOPT_WRITEDATA, this);
    CurlMulti::lib().easy_setopt(easy, CURLOPT_ERRORBUFFER, errorDetail);
    CurlMulti::lib().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    CurlMulti::lib().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                                 milliseconds(options.connectTimeoutSeconds));
    CurlMulti::lib().easy_setopt(easy, CURLOPT_TIMEOUT_MS, milliseconds(options.totalTimeoutSeconds));
    if (maxBody > 0) {
        CurlMulti::lib().easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBody));
    }
    CurlMulti::lib().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A server may move a file, but it must never send us to the local disk.
    CurlMulti::lib().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    CurlMulti::lib().easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    CurlMulti::lib().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    CurlMulti::lib().easy_setopt(easy, CURLOPT_USERAGENT, AppInfo::current().title.c_str());
    // OpenSSL's own variable: a server with a private certificate authority (a company's, a
    // test's) is trusted when the user names that authority's file, as other programs do.
    if (const char* authorities = std::getenv("SSL_CERT_FILE"); authorities && *authorities) {
        CurlMulti::lib().easy_setopt(easy, CURLOPT_CAINFO, authorities);
    }
}

CurlTransfer::~CurlTransfer() {
    // An easy handle must leave the multi handle before it is cleaned up. This is the path of a
    // transfer dropped before it finished, and it also ensures pumpAll() never meets a message
    // whose owner is gone.
    if (inMulti) {
        CurlMulti::lib().multi_remove_handle(CurlMulti::handle(), easy);
    }
    if (easy != nullptr) {
        CurlMulti::lib().easy_cleanup(easy);
    }
    CurlMulti::lib().slist_free_all(headers);
}

void CurlTransfer::sendForm(const HttpForm& fields) {
    auto form = encodedForm(easy, fields);
    if (!form) {
        fail("transfer failed: could not encode the form");
        return;
    }
    // The size must be set before the copy: curl then copies exactly that many bytes, and the
    // local string may go when this method returns.
    CurlMulti::lib().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(form->size()));
    CurlMulti::lib().easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, form->c_str());
    // Without this curl waits for a "100 Continue" that small game servers never send.
    headers = CurlMulti::lib().slist_append(headers, "Expect:");
    CurlMulti::lib().easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
}

// The first step runs at once, so connecting (and the clocks) start with the request.
void CurlTransfer::begin() {
    if (done) {
        return;
    }
    // A transfer touches a megabyte of curl's and TLS's code again: the pages touched since the
    // last release go first, so the two do not add up.
    CodePages::release();
    if (CurlMulti::lib().multi_add_handle(CurlMulti::handle(), easy) != CURLM_OK) {
        fail("transfer failed: could not start the transfer");
        return;
    }
    inMulti = true;
    pumpAll();
}

// Ends a transfer that never joined the multi handle, so there is nothing to detach here. Once
// curl is running it, the end comes through finish().
void CurlTransfer::fail(std::string why) {
    error = std::move(why);
    done = true;
}

void CurlTransfer::finish(CURLcode result) {
    long code = 0;
    CurlMulti::lib().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    status = static_cast<int>(code);
    CurlMulti::lib().multi_remove_handle(CurlMulti::handle(), easy);
    inMulti = false;
    error = failureText(result);
    if (bodyTooLarge) {
        body.clear();
        body.shrink_to_fit();
    }
    done = true;
    // The TLS stack's pages served this transfer only.
    CodePages::release();
}

std::string CurlTransfer::failureText(CURLcode result) const {
    // Tested first because a refusal in receive() reaches us as a plain write error, which would
    // hide the real reason.
    if (bodyTooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        return "body larger than " + std::to_string(maxBody) + " bytes";
    }
    if (result == CURLE_OK) {
        // An empty text means success. A file URL has no response code, so its status stays 0 and
        // counts as success too.
        return status >= 400 ? "HTTP " + std::to_string(status) : "";
    }
    // curl does not fill the error buffer for every failure; the general text for the code stands
    // in when it is empty.
    std::string detail = errorDetail[0] != '\0' ? errorDetail : CurlMulti::lib().easy_strerror(result);
    switch (result) {
    case CURLE_OPERATION_TIMEDOUT:
        return "timed out: " + detail;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return "connection failed: " + detail;
    default:
        return "transfer failed: " + detail;
    }
}

std::size_t CurlTransfer::receive(char* data, std::size_t size, std::size_t count, void* context) {
    auto* self = static_cast<CurlTransfer*>(context);
    std::size_t length = size * count;
    // The body never grows past maxBody, so the subtraction cannot wrap. With a limit of 1000 and
    // 900 bytes held, a chunk of 100 still fits and one of 101 is refused. Returning fewer bytes
    // than were offered makes curl abort the transfer.
    if (length > self->maxBody - self->body.size()) {
        self->bodyTooLarge = true;
        return 0;
    }
    self->body.append(data, length);
    return length;
}

void CurlTransfer::pumpAll() {
    if (!CurlMulti::shared()) {
        return;
    }
    CURLM* multi = CurlMulti::handle();
    int running = 0;
    // Does whatever can be done now without waiting for the network, so a poll does not block on a
    // slow server.
    CurlMulti::lib().multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* message = CurlMulti::lib().multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        // The message dies with the handle's removal in finish(), so take what we need first.
        CURL* finished = message->easy_handle;
        CURLcode result = message->data.result;
        // curl hands the private pointer back as char*. It went in as a CurlTransfer*, so going
        // through void* to that same type restores it.
        char* owner = nullptr;
        CurlMulti::lib().easy_getinfo(finished, CURLINFO_PRIVATE, &owner);
        static_cast<CurlTransfer*>(static_cast<void*>(owner))->finish(result);
    }
}

} // namespace

std::unique_ptr<HttpRequest::Transfer>
HttpRequest::Transfer::start(std::string_view url, const HttpOptions& options, const HttpForm* form) {
    // A null form means a plain GET, while a form without fields still sends a POST with an empty
    // body. A transfer that failed in its set-up skips the form, and begin() leaves it alone, so
    // the caller gets it back with done and error already set.
    auto transfer = std::make_unique<CurlTransfer>(url, options);
    if (form && !transfer->done) {
        transfer->sendForm(*form);
    }
    transfer->begin();
    return transfer;
}

} // namespace engine
