#pragma once
#include "core/events/Event.h"
#include "core/events/EventData.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/io/Paths.h"
#include "net/PhoneInterface.h"
#include "tests/data/DataTestSupport.h"
#include "tests/engine/io/TestHttpServer.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

using engine::iotest::CannedReply;
using engine::iotest::ReceivedRequest;
using engine::iotest::TestHttpServer;

// Names a parameterised case after its label.
struct ByLabel {
    template <class Case> std::string operator()(const ::testing::TestParamInfo<Case>& param) const {
        return param.param.label;
    }
};

inline int portOf(const TestHttpServer& server) {
    const std::string url = server.url("");
    return std::stoi(url.substr(url.rfind(':') + 1));
}

// The game server: one real HTTP server per protocol port, each on a free port of its own.
// Replies are set per protocol port; unset ports answer an empty object.
class FakeGameServer {
  public:
    FakeGameServer() {
        for (int port : {net::PhoneInterface::ProgressPort, net::PhoneInterface::ConfigPort,
                         net::PhoneInterface::StatisticsPort}) {
            servers.emplace(port, std::make_unique<TestHttpServer>([this, port](const ReceivedRequest&) {
                                std::lock_guard lock(mutex);
                                return replies.contains(port) ? replies[port] : CannedReply{.body = "{}"};
                            }));
        }
    }

    void reply(int protocolPort, CannedReply canned) {
        std::lock_guard lock(mutex);
        replies[protocolPort] = std::move(canned);
    }
    void replyJson(int protocolPort, std::string body) {
        reply(protocolPort, CannedReply{.body = std::move(body)});
    }

    std::vector<ReceivedRequest> received(int protocolPort) const {
        return servers.at(protocolPort)->received();
    }
    std::vector<std::string> bodies(int protocolPort) const {
        std::vector<std::string> all;
        for (const auto& request : received(protocolPort)) {
            all.push_back(request.body);
        }
        return all;
    }
    int portFor(int protocolPort) const { return portOf(*servers.at(protocolPort)); }

  private:
    std::map<int, std::unique_ptr<TestHttpServer>> servers;
    mutable std::mutex mutex;
    std::map<int, CannedReply> replies;
};

// Steps the world, with a short real pause per frame for the transfers, until `done` holds.
// The limit only guards against a hang; it is far above what any case needs.
inline bool stepUntil(engine::World& world, const std::function<bool()>& done, double maxSeconds = 20.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        world.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// Collects the completion events of the configuration request.
struct UpdateListener {
    std::vector<std::pair<int, std::string>> heard;
    void onComplete(Corvel::Core::Events::Event& event) {
        auto data = Corvel::Core::Events::EventData::from(event.data());
        heard.emplace_back(data.int_data, data.str_data);
    }
};

// The game data of a started game on its own store, a world on a virtual clock of quarter
// seconds, the service client on it and the fake server behind the protocol's ports.
template <class Client = net::PhoneInterface> class ServiceTestBase : public datatest::GameDataTest {
  protected:
    ServiceTestBase() : savedLimits(net::PhoneInterface::transferLimits()) {
        world.clock().useVirtual(0.25);
        startUp();
        data().Phone_UUID = "dev-1";
        client = &world.create("Bridge").addComponent<Client>();
        clientAlive = client;
        data().setGameInterface(client);
        net::PhoneInterface::mapPorts([this](int port) { return server.portFor(port); });
        client->addEventListener(
            net::PhoneInterface::Event_UpdateComplete,
            Corvel::Core::Events::DataEventHandlerFunction::bind(&updates, &UpdateListener::onComplete));
    }
    ~ServiceTestBase() override {
        if (clientAlive) {
            client->clearEvents();
        }
        net::PhoneInterface::mapPorts({});
        net::PhoneInterface::setTransferLimits(savedLimits);
    }

    // Waits until every reply sent so far has been handled.
    void settle() {
        ASSERT_TRUE(stepUntil(world, [this] { return client->pendingExchanges() == 0; }));
    }
    // Steps frames until the game clock reads `seconds`.
    void advanceTo(double seconds) {
        while (world.clock().now() < seconds) {
            world.step();
        }
    }
    int storedInt(const std::string& key) const { return onDisk()->getInt(key); }
    std::string storedString(const std::string& key) const { return onDisk()->getString(key); }

    FakeGameServer server;
    engine::World world;
    Client* client = nullptr;
    engine::Ref<Client> clientAlive;
    UpdateListener updates;
    engine::HttpOptions savedLimits;
};

using ServiceTest = ServiceTestBase<>;

} // namespace nettest
