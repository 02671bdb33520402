#include "data/Constant.h"

namespace data {

namespace {

std::string asBaseAddress(std::string_view address) {
    std::string base(address);
    if (!base.ends_with('/')) {
        base += '/';
    }
    return base;
}

} // namespace

void Constant::setGameServerHost(std::string_view address) {
    GameServerHost = asBaseAddress(address);
    values.serverGiven = true;
}

void Constant::resetGameServerHost() {
    GameServerHost = DefaultGameServer;
    values.serverGiven = false;
}

void Constant::setFileServiceHost(std::string_view address) {
    TxtServiceHost = asBaseAddress(address);
    ImageServiceHost = TxtServiceHost;
}

} // namespace data
