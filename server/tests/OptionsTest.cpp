/*
 * Calls parseOptions directly, without starting a server, and checks what it returns: the parsed
 * options, or an error text that gives the reason. The settings come from the argument list, from
 * JSON files that config() writes and from an environment variable, and the tests settle which
 * source wins. That variable belongs to the whole process, so the test that sets it must also
 * remove it.
 */
#include "server/ServerOptions.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace servertest {
namespace {

using orbtangle::server::parseOptions;

class OptionsTest : public ::testing::Test {
  protected:
    // Writes the text to a new file and returns its path, ready to be used as an argument. The
    // stream closes within its statement, so parseOptions finds the whole text.
    std::string config(const std::string& text) {
        const auto file = temp / ("config" + std::to_string(++files) + ".json");
        std::ofstream(file) << text;
        return file.string();
    }
    testsupport::ScratchFolder temp;
    // Raised before use: config1.json, config2.json and so on. One test can thus hold several
    // files at once, as the table of bad cases needs.
    int files = 0;
};

TEST_F(OptionsTest, TheCommandLineWinsOverTheConfigFileWhateverTheirOrder) {
    const std::string file = config(R"({"port": 9000, "db": "sqlite:/tmp/a.db", "device-rate": 4,
                                        "max-connections-per-address": 8,
                                        "configuration": {"TuiAppId": "com.b", "IAd_Unit": "u"}})");
    // --port stands before --config here, so a parser that simply let the later source win would
    // end with 9000.
    const auto result = parseOptions({"--port", "9100", "--config", file, "--data-dir", "/srv/orb"});
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.options.port, 9100);
    EXPECT_EQ(result.options.db, "sqlite:/tmp/a.db");
    EXPECT_EQ(result.options.perDevice.perSecond, 4);
    EXPECT_EQ(result.options.http.maxConnectionsPerAddress, 8u);
    // Derived from --data-dir, as no source names the files folder itself.
    EXPECT_EQ(result.options.files, "/srv/orb/files");
    EXPECT_EQ(result.options.configuration["TuiAppId"], "com.b");
    // Members the file leaves out keep their defaults, so the reply is always complete.
    EXPECT_EQ(result.options.configuration["CongfigVersion"], 1);
    // The two members in the file replace defaults of the same name rather than adding to them, so
    // the count stays that of the full set.
    EXPECT_EQ(result.options.configuration.size(), 13u);
}

TEST_F(OptionsTest, BadOptionsAndConfigFilesAreRefusedWithTheReason) {
    // Each case breaks one rule. 70000 is past the highest port, 65535; 4294967296 is 2 to the
    // 32nd, one past what 32 bits hold; "7538" in quotes is a string where a number is due. The
    // secret of fifteen bytes falls one short of the minimum of 16, as its line end does not
    // count.
    const struct {
        std::vector<std::string> args;
        std::string reason;
    } cases[] = {
        {{"--port"}, "--port needs a value"},
        {{"--port", "70000"}, "bad value for --port"},
        {{"--port", "-1"}, "bad value for --port"},
        {{"--verbose", "1"}, "unknown option --verbose"},
        {{"--db", "mysql://x"}, "--db must start with"},
        {{"--sqlite-sync", "off"}, "bad value for --sqlite-sync"},
        {{"--request-timeout", "soon"}, "bad value for --request-timeout"},
        {{"--trusted-proxies", "127.0.0.1,nginx.local"}, "bad value for --trusted-proxies"},
        {{"--config", config(R"({"trusted-proxies": ["127.0.0.1"]})")}, "bad value for \"trusted-proxies\""},
        {{"--config", "/nonexistent/file.json"}, "cannot read the config file"},
        {{"--config", config("[1, 2]")}, "is not a JSON object"},
        {{"--config", config(R"({"prot": 1})")}, "unknown setting \"prot\""},
        {{"--config", config(R"({"port": "7538"})")}, "bad value for \"port\""},
        {{"--config", config(R"({"configuration": {"TuiRate": "7"}})")},
         "\"TuiRate\" must be a 32-bit integer"},
        {{"--config", config(R"({"configuration": {"CongfigVersion": 4294967296}})")},
         "must be a 32-bit integer"},
        {{"--config", config(R"({"configuration": {"TuiIcon": null}})")}, "\"TuiIcon\" must be a string"},
        {{"--config", config(R"({"configuration": {"Gems": 5}})")}, "unknown configuration member \"Gems\""},
        {{"--secret-file", "/nonexistent/secret"}, "bad value for --secret-file"},
        {{"--secret-file", config("fifteen bytes!!\n")}, "bad value for --secret-file"},
        {{"--config", config(R"({"secret-file": 7})")}, "bad value for \"secret-file\""},
        {{"--verify-threads", "0"}, "bad value for --verify-threads"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        const auto result = parseOptions(c.args);
        // Looks for a part of the message, so the wording around the reason may change. The trace
        // names just the first argument, which many cases share, so the full message is printed
        // too.
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
    }
}

TEST_F(OptionsTest, TheSecretComesFromItsFileOrTheEnvironmentAndIsNeverEchoed) {
    // The line end that editors leave is not part of the secret: the expected value below lacks
    // it.
    const std::string file = config("a secret of the file alone\n");
    EXPECT_EQ(parseOptions({"--secret-file", file}).options.secret, "a secret of the file alone");
    EXPECT_EQ(parseOptions({"--config", config(R"({"secret-file": ")" + file + R"("})")}).options.secret,
              "a secret of the file alone");

    ::setenv("ORBTANGLE_SECRET", "a secret of the environment", 1);
    EXPECT_EQ(parseOptions({}).options.secret, "a secret of the environment");
    // The file named on the command line or in the config wins.
    EXPECT_EQ(parseOptions({"--secret-file", file}).options.secret, "a secret of the file alone");
    ::setenv("ORBTANGLE_SECRET", "too short", 1);
    // "too short" has 9 bytes and 16 are needed. The message must name the variable, so that the
    // operator knows where to look, but not repeat its value, which could end up in a log.
    const auto refused = parseOptions({});
    EXPECT_NE(refused.error.find("ORBTANGLE_SECRET must hold at least 16 bytes"), std::string::npos)
        << refused.error;
    EXPECT_EQ(refused.error.find("too short"), std::string::npos);
    ::unsetenv("ORBTANGLE_SECRET");
    // Parsed after the variable is removed, which also keeps it from reaching tests that run later
    // in this process.
    EXPECT_EQ(parseOptions({}).options.secret, "");
}

} // namespace
} // namespace servertest
