#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace orbtangle {

// The web pages behind the game's store, feedback and social requests: fixed addresses with
// the game's id, URL-encoded, so nothing the game or a server sends can choose where they lead.
std::string urlEncode(std::string_view text);
// The page for a host action ("MoreGame", "OpenGooglePlay", "FeedBack", "FaceBook") and its
// argument; none for any other action.
std::optional<std::string> webPageFor(std::string_view action, std::string_view argument);

// Hands the address to the desktop's opener (xdg-open) as one argument: no shell sees it.
// False when the opener could not be started.
bool openInBrowser(const std::string& url);

} // namespace orbtangle
