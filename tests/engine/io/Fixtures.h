#pragma once
#include "engine/io/Files.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::iotest {

// A file of tests/fixtures (for example "png/icon-4096.png"); empty when it is missing.
inline std::vector<std::uint8_t> fixtureBytes(const std::string& name) {
    return Files::readBytes(std::string(ORBTANGLE_TEST_FIXTURES) + "/" + name)
        .value_or(std::vector<std::uint8_t>{});
}

inline std::string fixtureText(const std::string& name) {
    const auto bytes = fixtureBytes(name);
    return {bytes.begin(), bytes.end()};
}

} // namespace engine::iotest
