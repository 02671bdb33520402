#pragma once
#include "tests/engine/io/TestHttpServer.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace orbtangle::testing {

// A game server for the ranked games on a real listener: seed forms get the answers set here by
// kind ("free", "daily"), ranked forms a ranking, and GETs the body set for their path
// ("/leaderboard", "/replay"), chosen by the query when one is set for the whole target.
class RankedServer {
  public:
    // `served`: bodies by path or kind beyond the seeds and the ranking every server gives.
    explicit RankedServer(const std::map<std::string, std::string>& served = {})
        : http([this](const engine::iotest::ReceivedRequest& request) { return answer(request); }) {
        for (const auto& [key, body] : served) {
            answer(key, body);
        }
    }

    // "http://127.0.0.1:PORT/": one origin, as the game is given it with --server.
    std::string address() const { return http.url("/"); }

    void answer(const std::string& key, std::string body) {
        std::lock_guard lock(mutex);
        bodies[key] = std::move(body);
    }
    std::vector<engine::iotest::ReceivedRequest> received() const { return http.received(); }
    // The targets of the GETs and the bodies of the POSTs that hold `text`.
    std::vector<std::string> seen(const std::string& text) const {
        std::vector<std::string> found;
        for (const auto& request : http.received()) {
            const std::string& what = request.method == "GET" ? request.target : request.body;
            if (what.find(text) != std::string::npos) {
                found.push_back(what);
            }
        }
        return found;
    }

  private:
    engine::iotest::CannedReply answer(const engine::iotest::ReceivedRequest& request) {
        std::lock_guard lock(mutex);
        std::string key;
        if (request.method == "GET") {
            key = bodies.contains(request.target) ? request.target
                                                  : request.target.substr(0, request.target.find('?'));
        } else if (request.body.find("synctype=seed") != std::string::npos) {
            key = request.body.find("daily=1") != std::string::npos ? "daily" : "free";
        } else if (request.body.find("synctype=ranked") != std::string::npos) {
            key = "ranked";
        }
        const auto found = bodies.find(key);
        if (found == bodies.end()) {
            return {.status = 404, .body = R"({"state":"error","error_type":8,"error":"not found"})"};
        }
        return {.body = found->second};
    }

    mutable std::mutex mutex;
    std::map<std::string, std::string> bodies{
        {"free", R"({"state":"success","token":"v1.5.1.-.aa","seed":"5","issued":1})"},
        {"ranked", R"({"state":"success","ranked":true,"score":1,"rank":1})"},
    };
    engine::iotest::TestHttpServer http;
};

} // namespace orbtangle::testing
