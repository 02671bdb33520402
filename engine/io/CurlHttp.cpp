#include "engine/core/AppInfo.h"
#include "engine/io/HttpTransfer.h"

#include <algorithm>
#include <climits>
#include <curl/curl.h>
#include <optional>

namespace engine {
namespace {

// One multi handle for every transfer, so a single poll advances them all.
class CurlMulti {
  public:
    static CURLM* handle() {
        static CurlMulti multi;
        return multi.multi;
    }
    CurlMulti(const CurlMulti&) = delete;
    CurlMulti& operator=(const CurlMulti&) = delete;

  private:
    CurlMulti() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
    }
    ~CurlMulti() {
        curl_multi_cleanup(multi);
        curl_global_cleanup();
    }
    CURLM* multi = nullptr;
};

// curl reads 0 as "no limit", so even a zero or negative setting keeps a limit.
long milliseconds(double seconds) {
    return std::max(1L, static_cast<long>(seconds * 1000.0));
}

std::optional<std::string> escaped(CURL* easy, const std::string& text) {
    if (text.size() > static_cast<std::size_t>(INT_MAX)) {
        return std::nullopt;
    }
    char* raw = curl_easy_escape(easy, text.data(), static_cast<int>(text.size()));
    if (raw == nullptr) {
        return std::nullopt;
    }
    std::string result(raw);
    curl_free(raw);
    return result;
}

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
    curl_slist* headers = nullptr;
    char errorDetail[CURL_ERROR_SIZE] = {};
    std::size_t maxBody = 0;
    bool inMulti = false;
    bool bodyTooLarge = false;
};

CurlTransfer::CurlTransfer(std::string_view url, const HttpOptions& options)
    : easy(curl_easy_init()), maxBody(options.maxBodyBytes) {
    if (easy == nullptr) {
        fail("transfer failed: could not create a transfer");
        return;
    }
    curl_easy_setopt(easy, CURLOPT_URL, std::string(url).c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::receive);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorDetail);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(options.connectTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, milliseconds(options.totalTimeoutSeconds));
    if (maxBody > 0) {
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBody));
    }
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A server may move a file, but it must never send us to the local disk.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, AppInfo::current().title.c_str());
}

CurlTransfer::~CurlTransfer() {
    if (inMulti) {
        curl_multi_remove_handle(CurlMulti::handle(), easy);
    }
    if (easy != nullptr) {
        curl_easy_cleanup(easy);
    }
    curl_slist_free_all(headers);
}

void CurlTransfer::sendForm(const HttpForm& fields) {
    auto form = encodedForm(easy, fields);
    if (!form) {
        fail("transfer failed: could not encode the form");
        return;
    }
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(form->size()));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, form->c_str());
    // Without this curl waits for a "100 Continue" that small game servers never send.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
}

// The first step runs at once, so connecting (and the clocks) start with the request.
void CurlTransfer::begin() {
    if (done) {
        return;
    }
    if (curl_multi_add_handle(CurlMulti::handle(), easy) != CURLM_OK) {
        fail("transfer failed: could not start the transfer");
        return;
    }
    inMulti = true;
    pumpAll();
}

void CurlTransfer::fail(std::string why) {
    error = std::move(why);
    done = true;
}

void CurlTransfer::finish(CURLcode result) {
    long code = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    status = static_cast<int>(code);
    curl_multi_remove_handle(CurlMulti::handle(), easy);
    inMulti = false;
    error = failureText(result);
    if (bodyTooLarge) {
        body.clear();
        body.shrink_to_fit();
    }
    done = true;
}

std::string CurlTransfer::failureText(CURLcode result) const {
    if (bodyTooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        return "body larger than " + std::to_string(maxBody) + " bytes";
    }
    if (result == CURLE_OK) {
        return status >= 400 ? "HTTP " + std::to_string(status) : "";
    }
    std::string detail = errorDetail[0] != '\0' ? errorDetail : curl_easy_strerror(result);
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
    if (length > self->maxBody - self->body.size()) {
        self->bodyTooLarge = true;
        return 0;
    }
    self->body.append(data, length);
    return length;
}

void CurlTransfer::pumpAll() {
    CURLM* multi = CurlMulti::handle();
    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        // The message dies with the handle's removal in finish(), so take what we need first.
        CURL* finished = message->easy_handle;
        CURLcode result = message->data.result;
        char* owner = nullptr;
        curl_easy_getinfo(finished, CURLINFO_PRIVATE, &owner);
        static_cast<CurlTransfer*>(static_cast<void*>(owner))->finish(result);
    }
}

} // namespace

std::unique_ptr<HttpRequest::Transfer>
HttpRequest::Transfer::start(std::string_view url, const HttpOptions& options, const HttpForm* form) {
    auto transfer = std::make_unique<CurlTransfer>(url, options);
    if (form && !transfer->done) {
        transfer->sendForm(*form);
    }
    transfer->begin();
    return transfer;
}

} // namespace engine
