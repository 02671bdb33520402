/*
 * Builds the web addresses behind the game's host actions and opens an address in the desktop's
 * browser. The action picks a fixed address, to which an encoded id is added where the page needs
 * one. Opening starts a separate process and does not wait for it.
 */
#include "host/WebPages.h"

#include "engine/Log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace orbtangle {
namespace {

constexpr std::string_view StoreApp = "https://play.google.com/store/apps/details?id=";
constexpr std::string_view StoreMaker = "https://play.google.com/store/apps/developer?id=";
constexpr std::string_view MakerId = "Pomewick";
constexpr std::string_view FeedbackPage = "https://www.pomewick.com/feedback?game=";
constexpr std::string_view SocialPage = "https://www.facebook.com/pomewick";
// The game's own id, for the feedback form.
constexpr std::string_view GameId = "com.pomewick.orbtangle";

// The characters a URL may carry unencoded. Plain ranges keep the locale out of it, which isalnum
// would not.
bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

} // namespace

std::string urlEncode(std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char ch : text) {
        // Where char is signed, a byte above 0x7F would be negative and index outside Hex without
        // this cast.
        const auto c = static_cast<unsigned char>(ch);
        if (unreserved(c)) {
            encoded += ch;
        } else {
            encoded += '%';
            // The high half of the byte comes first: '&' is 0x26 and gives "%26".
            encoded += Hex[c >> 4];
            encoded += Hex[c & 0x0F];
        }
    }
    return encoded;
}

std::optional<std::string> webPageFor(std::string_view action, std::string_view argument) {
    if (action == "MoreGame") {
        return std::string(StoreMaker) + urlEncode(MakerId);
    }
    // The one action whose argument reaches the address.
    if (action == "OpenGooglePlay") {
        return std::string(StoreApp) + urlEncode(argument);
    }
    if (action == "FeedBack") {
        return std::string(FeedbackPage) + urlEncode(GameId);
    }
    if (action == "FaceBook") {
        return std::string(SocialPage);
    }
    return std::nullopt;
}

bool openInBrowser(const std::string& url) {
    std::string program = "xdg-open";
    std::string address = url;
    // The argument list takes pointers to non-const characters and must end in null, hence the
    // local copies of both strings.
    std::array<char*, 3> argv{program.data(), address.data(), nullptr};
    pid_t child = 0;
    // The error number is the return value here, not errno.
    const int failed = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (failed != 0) {
        engine::Log::write("no web browser: " + std::string(std::strerror(failed)));
        return false;
    }
    // The opener returns once the browser has the page; reap it without holding up the frames.
    std::thread([child] {
        int status = 0;
        // A signal can interrupt the wait before the opener has ended, so EINTR tries again; any
        // other error ends it.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace orbtangle
