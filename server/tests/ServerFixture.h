#pragma once
#include "server/tests/ServerTestSupport.h"

#include <memory>

namespace servertest {

// A fresh store and the server program on it.
class ServerTestBase : public ::testing::Test {
  protected:
    // False (and the test skipped) when the backend is not available here.
    bool useStore(Backend backend) {
        if (skipWithoutPostgres(backend)) {
            return false;
        }
        store = std::make_unique<TestStore>(backend);
        return true;
    }
    ServerProcess& start(std::vector<std::string> extra = {}, int openFiles = 0) {
        server = std::make_unique<ServerProcess>(*store, std::move(extra), openFiles);
        return *server;
    }
    int port() const { return server->port(); }

    std::unique_ptr<TestStore> store;
    std::unique_ptr<ServerProcess> server;
};

#define SERVERTEST_USE_STORE(backend)                                                                        \
    if (!useStore(backend)) {                                                                                \
        GTEST_SKIP() << "no PostgreSQL server: set ORBTANGLE_TEST_POSTGRES_URL (CI does)";                   \
    }

// Once per backend.
class ServerTest : public ServerTestBase, public ::testing::WithParamInterface<Backend> {
  protected:
    void SetUp() override { SERVERTEST_USE_STORE(GetParam()); }
};

} // namespace servertest
