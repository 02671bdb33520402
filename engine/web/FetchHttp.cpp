/*
 * Carries out one HTTP request in a web page and leaves its outcome in the transfer's done,
 * status, error and body. The start function picks a file read, finished on construction, or a
 * browser fetch, which goes on in the background. The fetch reports through static callbacks that
 * find their object in userData, so the object must stay at its address until the fetch is closed.
 * The owner calls poll to have the limits enforced, and destroying the transfer cancels a fetch
 * still under way.
 */
#include "engine/io/Files.h"
#include "engine/io/HttpTransfer.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace engine {
namespace {

constexpr std::string_view FileScheme = "file://";

std::string encodedForm(const HttpForm& fields) {
    std::string body;
    for (const auto& field : fields) {
        // Fields a = 1 and b = 2 give "a=1&b=2". Even an empty first field adds its "=", so the
        // body is empty only before the first one.
        body += (body.empty() ? "" : "&") + percentEncoded(field.first) + "=" + percentEncoded(field.second);
    }
    return body;
}

// A file address reads the page's own file system, as curl reads the disk.
struct FileTransfer : HttpRequest::Transfer {
    FileTransfer(std::string_view url, const HttpOptions& options) {
        const auto bytes = Files::readBytes(std::string(url.substr(FileScheme.size())), options.maxBodyBytes);
        if (!bytes) {
            error = "transfer failed: could not read " + std::string(url);
        } else {
            body.assign(bytes->begin(), bytes->end());
        }
        done = true;
    }
    void poll() override {}
};

// The browser's fetch. Its own timeout is the total one; the connect limit and the body cap are
// checked as it goes, and a transfer over either is cancelled.
struct FetchTransfer : HttpRequest::Transfer {
    FetchTransfer(std::string_view url, const HttpOptions& options, const HttpForm* form)
        : limits(options), startedAt(emscripten_get_now()) {
        emscripten_fetch_attr_t attributes;
        emscripten_fetch_attr_init(&attributes);
        std::strcpy(attributes.requestMethod, form ? "POST" : "GET");
        attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        // Seconds become whole milliseconds, at least 1, because a browser takes a timeout of 0 as
        // no timeout. So 0.5 gives 500 and 0.0002 gives 1.
        attributes.timeoutMSecs = static_cast<unsigned>(std::max(1.0, options.totalTimeoutSeconds * 1000.0));
        attributes.userData = this;
        attributes.onsuccess = &FetchTransfer::finished;
        attributes.onerror = &FetchTransfer::finished;
        attributes.onprogress = &FetchTransfer::progressed;
        if (form) {
            // Held in a member, not a local, because the request is given a pointer into it and
            // goes on after the constructor returns.
            formBody = encodedForm(*form);
            attributes.requestHeaders = FormHeaders.data();
            attributes.requestData = formBody.data();
            attributes.requestDataSize = formBody.size();
        }
        fetch = emscripten_fetch(&attributes, std::string(url).c_str());
        if (!fetch) {
            error = "transfer failed: the browser refused the request";
            done = true;
        }
    }
    ~FetchTransfer() override { cancel(); }

    // While done is false the fetch pointer is set, so it can be used here without a null test.
    // The connect limit applies until the state reaches 2, when the headers have arrived.
    void poll() override {
        if (done) {
            return;
        }
        const double seconds = (emscripten_get_now() - startedAt) / 1000.0;
        if (tooLarge) {
            cancel("body larger than " + std::to_string(limits.maxBodyBytes) + " bytes");
        } else if (fetch->readyState < 2 && seconds > limits.connectTimeoutSeconds) {
            cancel("connection failed: no answer within " + std::to_string(limits.connectTimeoutSeconds) +
                   " s");
        }
    }

  private:
    // Names and values alternate, and the null marks the end of the list.
    static constexpr std::array<const char*, 3> FormHeaders{"Content-Type",
                                                            "application/x-www-form-urlencoded", nullptr};

    static void progressed(emscripten_fetch_t* fetch) {
        auto* self = static_cast<FetchTransfer*>(fetch->userData);
        // The announced size can be 0 when the server gives none, so the bytes received are
        // counted as well. This only sets a flag; poll does the cancelling.
        const std::uint64_t announced = fetch->totalBytes, received = fetch->dataOffset + fetch->numBytes;
        self->tooLarge =
            self->tooLarge || announced > self->limits.maxBodyBytes || received > self->limits.maxBodyBytes;
    }

    static void finished(emscripten_fetch_t* fetch) {
        auto* self = static_cast<FetchTransfer*>(fetch->userData);
        // Closing an unfinished fetch calls the error callback. That close comes from cancel, so
        // nothing may be taken or closed a second time here.
        if (self->closing) {
            return;
        }
        // The data belongs to the fetch and goes when it is closed, so it is copied first.
        // Clearing the pointer makes a later cancel do nothing.
        self->take(fetch);
        self->fetch = nullptr;
        emscripten_fetch_close(fetch);
    }

    void take(emscripten_fetch_t* answered) {
        done = true;
        // A status of 0 is a refused connection, a timeout or an answer the page may not read (CORS).
        status = answered->status;
        // Size is tested first, so an oversized 404 reports its size. Any error leaves the body
        // empty, though the status is kept.
        if (answered->numBytes > limits.maxBodyBytes) {
            error = "body larger than " + std::to_string(limits.maxBodyBytes) + " bytes";
        } else if (status == 0) {
            error = answered->readyState == 4 && std::strstr(answered->statusText, "imeout")
                        ? "timed out: no complete answer"
                        : "connection failed: no answer";
        } else if (status >= 400) {
            error = "HTTP " + std::to_string(status);
        }
        if (error.empty()) {
            body.assign(answered->data, static_cast<std::size_t>(answered->numBytes));
        }
    }

    // Without a reason, as from the destructor, the fetch is closed but no outcome is recorded.
    void cancel(std::string why = {}) {
        if (!fetch) {
            return;
        }
        closing = true;
        emscripten_fetch_close(fetch);
        fetch = nullptr;
        if (!why.empty()) {
            error = std::move(why);
            done = true;
        }
    }

    HttpOptions limits;
    double startedAt;
    std::string formBody;
    emscripten_fetch_t* fetch = nullptr;
    bool tooLarge = false;
    bool closing = false;
};

} // namespace

// A null form means GET, otherwise the form is sent by POST. For a file address the form is
// ignored and just the body cap applies.
std::unique_ptr<HttpRequest::Transfer>
HttpRequest::Transfer::start(std::string_view url, const HttpOptions& options, const HttpForm* form) {
    if (url.starts_with(FileScheme)) {
        return std::make_unique<FileTransfer>(url, options);
    }
    return std::make_unique<FetchTransfer>(url, options, form);
}

} // namespace engine
