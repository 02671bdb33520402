#pragma once
#include "server/HttpServer.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace orbtangle::server {

// The files under one folder, by their path below it. A path that could lead out of the folder
// (".." or "." segments, empty segments, backslashes, NUL bytes, a symbolic link pointing
// outside) is not found, whatever the encoding it came in.
class FileService {
  public:
    explicit FileService(std::filesystem::path root);
    // `encodedPath` is the part of the request target after "/files/".
    Reply get(std::string_view encodedPath) const;

    // The file that `encodedPath` names inside the folder, if it is a regular file there.
    std::optional<std::filesystem::path> resolve(std::string_view encodedPath) const;

  private:
    std::filesystem::path root;
};

} // namespace orbtangle::server
