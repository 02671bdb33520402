/*
 * Replaces the service addresses, adding a missing final slash so that paths can be appended, and
 * remembers whether a game server was given, which decides if a saved one may apply.
 */
#include "data/Constant.h"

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
    serverGiven = true;
}

void Constant::resetGameServerHost() {
    GameServerHost = DefaultGameServer;
    serverGiven = false;
}

void Constant::setFileServiceHost(std::string_view address) {
    TxtServiceHost = asBaseAddress(address);
    ImageServiceHost = TxtServiceHost;
}
