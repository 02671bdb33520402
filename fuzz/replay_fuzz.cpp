// A ranked game as it arrives: either the replay's bytes alone, or a whole ranked-game form.
// Bytes: the strict reader either refuses them or gives a replay that writes back to the same
// bytes (one spelling per replay), which the rules then play again without fault. A form: its
// fields are read, the token checked and the game verified as the server does, every refusal
// with a reason.
#include "game/rules/Replay.h"
#include "server/Exchanges.h"
#include "server/Form.h"
#include "server/GameCheck.h"
#include "server/SeedTokens.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

namespace rules = game::rules;
using namespace orbtangle::server;

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

void replayBytes(const std::string& bytes) {
    std::string why;
    const auto replay = rules::decodeReplay(bytes, &why);
    if (!replay) {
        check(!why.empty());
        return;
    }
    check(bytes.size() <= rules::MaxReplayBytes);
    check(rules::encodeReplay(*replay) == bytes);
    const rules::ReplayOutcome outcome = rules::playReplay(*replay);
    check(outcome.valid || !outcome.why.empty());
    check(outcome.score >= 0 && outcome.level >= 1 && outcome.ticks >= 0);
}

void rankedForm(const std::string& body) {
    static const TokenSigner signer("a fuzzing secret of sixteen bytes");
    const FormResult form = parseForm(body);
    if (!form.error.empty()) {
        return;
    }
    const Exchange exchange = readExchange(form.fields);
    const auto* game = std::get_if<RankedSubmission>(&exchange);
    if (!game) {
        return;
    }
    constexpr std::int64_t Now = 1799064000;
    // A token from the input is almost never signed: verify the replay against one that is, too.
    const auto token = signer.check(game->token, game->appId, game->phoneId);
    const SeedToken made{.seed = token ? token->seed : 1, .issued = Now - 3600, .day = {}, .mac = {}};
    if (token) {
        tokenAgeRefusal(*token, Now);
    }
    const std::string why = replayRefusal(*game, token ? *token : made, Now);
    check(why.empty() || why.rfind("the ", 0) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const bool asForm = input.ConsumeBool();
    const std::string rest = input.ConsumeRemainingBytesAsString();
    if (asForm) {
        rankedForm(rest);
    } else {
        replayBytes(rest);
    }
    return 0;
}
