#pragma once
#include "engine/core/Host.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "tests/data/DataTestSupport.h"

#include <string>
#include <vector>

namespace bridgetest {

struct HostCall {
    std::string method;
    std::string action;
    std::string argument;
    friend bool operator==(const HostCall&, const HostCall&) = default;
    friend std::ostream& operator<<(std::ostream& out, const HostCall& call) {
        return out << call.method << "(" << ::testing::PrintToString(call.action) << ", "
                   << ::testing::PrintToString(call.argument) << ")";
    }
};

// The host application as a recorder of every call it gets.
class RecordingHost : public engine::HostActivity {
  public:
    void invoke(const std::string& method, const std::string& first, const std::string& second) override {
        calls.push_back({method, first, second});
    }
    std::vector<HostCall> calls;
};

// A started game on its own store, a world, a connected recording host and the bridge `Bridge`
// on a scene object of its own.
template <class Bridge> class BridgeTest : public datatest::GameDataTest {
  protected:
    BridgeTest() {
        startUp();
        engine::Host::setActivity(&host);
        bridge = &world.create("Bridge").addComponent<Bridge>();
        data().setGameInterface(bridge);
    }
    ~BridgeTest() override { engine::Host::setActivity(nullptr); }

    // A new best score of `score` on board 0, as a finished game leaves it.
    void newBest(int score) { data().saveHighSore(0, score, false); }

    RecordingHost host;
    engine::World world;
    Bridge* bridge = nullptr;
};

} // namespace bridgetest
