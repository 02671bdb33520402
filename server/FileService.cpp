/*
 * Turns the encoded tail of a request target into a reply holding one file's bytes. get asks
 * resolve for the path; resolve decodes it, checks its segments as plain text, then lets the file
 * system follow links and compares the outcome with the folder. Each failure along the way ends in
 * the same 404 reply, so a refused path looks just like an absent file.
 */
#include "server/FileService.h"

#include "server/Form.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace orbtangle::server {
namespace {

// Icons and level files are small; anything far larger is not what this service is for.
constexpr std::uintmax_t MaxFileBytes = 16u << 20;

// The match is exact, case included, so "a.PNG" goes out as application/octet-stream.
std::string contentTypeOf(const std::filesystem::path& file) {
    static const std::map<std::string, std::string> types{
        {".png", "image/png"},         {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},       {".txt", "text/plain; charset=utf-8"},
        {".json", "application/json"}, {".html", "text/html; charset=utf-8"},
    };
    const auto found = types.find(file.extension().string());
    return found == types.end() ? "application/octet-stream" : found->second;
}

bool isSafeRelative(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos ||
        path.find('\\') != std::string_view::npos) {
        return false;
    }
    // "a/b.png" is checked as "a", then "b.png". A leading slash yields an empty first segment and
    // is refused; this matters because joining an absolute path onto the base would replace the
    // base.
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        if (segment.empty() || segment == "." || segment == "..") {
            return false;
        }
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (slash != std::string_view::npos && path.empty()) {
            return false; // a trailing slash names a folder
        }
    }
    return true;
}

Reply notFound() {
    return makeReply(404, "application/json", R"({"state":"error","error_type":8,"error":"no such file"})");
}

} // namespace

FileService::FileService(std::filesystem::path folder) : root(std::move(folder)) {}

std::optional<std::filesystem::path> FileService::resolve(std::string_view encodedPath) const {
    const auto query = encodedPath.find('?');
    // Decoding comes before the check so that "%2e%2e" is judged as "..".
    const std::string decoded = percentDecode(encodedPath.substr(0, query));
    if (!isSafeRelative(decoded)) {
        return std::nullopt;
    }
    std::error_code ec;
    const auto base = std::filesystem::canonical(root, ec);
    if (ec) {
        return std::nullopt;
    }
    const auto file = std::filesystem::canonical(base / decoded, ec);
    if (ec || !std::filesystem::is_regular_file(file, ec)) {
        return std::nullopt;
    }
    // Links are followed, so the place they lead to must still be inside the folder.
    const auto [baseEnd, fileIt] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    // The comparison goes by path component, not by character: with a base of /srv/files, the file
    // /srv/files2/a differs at "files2" and is refused.
    if (baseEnd != base.end()) {
        return std::nullopt;
    }
    return file;
}

Reply FileService::get(std::string_view encodedPath) const {
    const auto file = resolve(encodedPath);
    std::error_code ec;
    if (!file || std::filesystem::file_size(*file, ec) > MaxFileBytes || ec) {
        return notFound();
    }
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    if (!in && !in.eof()) {
        return notFound();
    }
    return makeReply(200, contentTypeOf(*file), content.str());
}

} // namespace orbtangle::server
