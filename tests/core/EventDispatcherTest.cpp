/*
 * Pins down the order, identity and lifetime rules of event listeners by registering handlers,
 * dispatching and comparing the shared list of heard tags. Recorders write what they hear, and
 * Scripted objects run a lambda in the middle of a dispatch to add, remove, stop or throw. A
 * dispatch walks the data handlers, which receive the event, and then the plain ones, which
 * receive nothing. Most tests use a dispatcher component in the fixture's world; the last one
 * covers the base dispatcher, which treats duplicates differently.
 */
#include "FrameworkTestSupport.h"

#include "core/events/EventData.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventDispatcherBase.h"
#include "engine/Log.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace framework_test {
namespace {

using Corvel::Core::Events::DataEventHandlerFunction;
using Corvel::Core::Events::EventData;
using Corvel::Core::Events::EventDispatcher;
using Corvel::Core::Events::EventDispatcherBase;
using Corvel::Core::Events::EventHandlerFunction;
using Corvel::Core::Events::eventId;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class EventDispatcherTest : public FrameworkTest {
  protected:
    // Initialised after the base class, so the world already exists. The world owns the component;
    // this is just a reference to it.
    EventDispatcher& dispatcher = world.create("dispatcher").addComponent<EventDispatcher>();

    // Handlers are compared by owner and function, so a second call for the same recorder yields
    // an equal handler that can find or remove the first.
    static EventHandlerFunction plain(Recorder& r) {
        return EventHandlerFunction::bind(&r, &Recorder::onPlain);
    }
    static DataEventHandlerFunction data(Recorder& r) {
        return DataEventHandlerFunction::bind(&r, &Recorder::onData);
    }
};

// An engine object whose handlers die with it.
struct TrackedListener : engine::Component {
    // Has to be set before the first dispatch, because the handler writes through it without a
    // check.
    std::vector<std::string>* heard = nullptr;
    void onPlain() { heard->push_back("tracked"); }
};

// Removal leaves the walk in progress untouched: the first dispatch still reaches "other" although
// it has just been removed. The second dispatch adds nothing, which shows that both removals took
// effect.
TEST_F(EventDispatcherTest, HandlersRemovedDuringADispatchStillRunInItAndAreGoneAfterwards) {
    Recorder& other = recorder("other");
    Scripted& self = scripted();
    // Declared outside the body so that the handler can name itself when it removes itself.
    const auto selfHandler = EventHandlerFunction::bind(&self, &Scripted::run);
    self.body = [&] {
        heard.push_back("self");
        dispatcher.removeEventListener("tick", selfHandler);
        dispatcher.removeEventListener("tick", plain(other));
    };
    dispatcher.addEventListener("tick", selfHandler);
    dispatcher.addEventListener("tick", plain(other));

    dispatcher.dispatchEvent("tick");
    dispatcher.dispatchEvent("tick");

    EXPECT_THAT(heard, ElementsAre("self", "other"));
}

// The first dispatch registers the recorder but does not reach it. In the second one the adder
// tries to register it again, which is refused as a duplicate, so "late" is heard once.
TEST_F(EventDispatcherTest, AHandlerAddedToTheListBeingWalkedWaitsForTheNextDispatch) {
    Recorder& late = recorder("late");
    Scripted& adder = scripted();
    adder.body = [&] { dispatcher.addEventListener("tick", plain(late)); };
    dispatcher.addEventListener("tick", EventHandlerFunction::bind(&adder, &Scripted::run));

    dispatcher.dispatchEvent("tick");
    EXPECT_THAT(heard, IsEmpty());
    dispatcher.dispatchEvent("tick");
    EXPECT_THAT(heard, ElementsAre("late"));
}

// The list of plain handlers is looked up after the data handlers have run, so this addition is
// still in time. It differs from the case above because the list that grows is not the one being
// walked.
TEST_F(EventDispatcherTest, APlainHandlerAddedByADataHandlerRunsInTheSameDispatch) {
    Recorder& added = recorder("plain");
    Scripted& adder = scripted();
    adder.dataBody = [&](Event&) { dispatcher.addEventListener("tick", plain(added)); };
    dispatcher.addEventListener("tick", DataEventHandlerFunction::bind(&adder, &Scripted::runData));

    dispatcher.dispatchEvent("tick");

    EXPECT_THAT(heard, ElementsAre("plain"));
}

// The registrations are interleaved to separate the two rules. Kind decides first, so b and a come
// as data handlers in the order they were added, followed by a and b as plain ones.
TEST_F(EventDispatcherTest, DataHandlersRunBeforePlainHandlersInRegistrationOrder) {
    Recorder& a = recorder("a");
    Recorder& b = recorder("b");
    dispatcher.addEventListener("tick", plain(a));
    dispatcher.addEventListener("tick", data(b));
    dispatcher.addEventListener("tick", plain(b));
    dispatcher.addEventListener("tick", data(a));

    dispatcher.dispatch("tick");

    EXPECT_THAT(heard, ElementsAre("b:tick", "a:tick", "a", "b"));
}

// Plain and data handlers are checked for duplicates separately, so one of each kind remains.
// Registering by id meets the same list as registering by name, but its log line shows the number
// because that call has no name to print.
TEST_F(EventDispatcherTest, AddingAnEqualHandlerTwiceLogsAndRegistersOnce) {
    Recorder& r = recorder("r");
    engine::LogCapture log;
    dispatcher.addEventListener("tick", plain(r));
    dispatcher.addEventListener("tick", plain(r));
    dispatcher.addEventListener("tick", data(r));
    dispatcher.addEventListener("tick", data(r));
    dispatcher.addEventListener(eventId("tick"), plain(r));

    dispatcher.dispatchEvent("tick");

    EXPECT_THAT(heard, ElementsAre("r:tick", "r"));
    EXPECT_THAT(log.lines(), ElementsAre("has ===========Listen=tick", "has ===========DataListen=tick",
                                         "has ===========Listen=" + std::to_string(eventId("tick"))));
}

TEST_F(EventDispatcherTest, TheSameFunctionBoundToTwoOwnersIsTwoListeners) {
    Recorder& first = recorder("first");
    Recorder& second = recorder("second");
    dispatcher.addEventListener("tick", plain(first));
    dispatcher.addEventListener("tick", plain(second));

    dispatcher.dispatchEvent("tick");

    EXPECT_THAT(heard, ElementsAre("first", "second"));
}

// Two lambdas cannot be compared, so the key stands in for the function. Each call of the helper
// makes a new closure, yet the second "one" is refused as a duplicate and the fresh "two" removes
// the earlier "two".
TEST_F(EventDispatcherTest, KeyedLambdasCompareByOwnerAndKey) {
    Recorder& owner = recorder("owner");
    auto keyed = [&](std::string key) {
        return EventHandlerFunction::keyed(&owner, key, [this, key] { heard.push_back(key); });
    };
    engine::LogCapture log;
    dispatcher.addEventListener("tick", keyed("one"));
    dispatcher.addEventListener("tick", keyed("one"));
    dispatcher.addEventListener("tick", keyed("two"));
    dispatcher.removeEventListener("tick", keyed("two"));

    dispatcher.dispatchEvent("tick");

    EXPECT_THAT(heard, ElementsAre("one"));
    EXPECT_TRUE(log.contains("has ===========Listen=tick"));
}

struct PropagationCase {
    const char* label;
    // Selects stopImmediatePropagation; false selects stopPropagation.
    bool immediate;
    std::vector<std::string> expected;
};

void PrintTo(const PropagationCase& c, std::ostream* out) {
    *out << c.label;
}

class PropagationTest : public EventDispatcherTest, public ::testing::WithParamInterface<PropagationCase> {};

// Owner A stops the event in its first data handler; B's handlers come between A's.
TEST_P(PropagationTest, OnlyTheStoppingOwnersHandlersRunAfterAStop) {
    Scripted& stopperA = scripted();
    Recorder& a = recorder("A");
    Recorder& b = recorder("B");
    // This Scripted object just holds the body. The handler below is registered with the recorder
    // as its owner, and that owner decides who may still run.
    stopperA.dataBody = [&](Event& event) {
        heard.push_back("A stops");
        GetParam().immediate ? event.stopImmediatePropagation() : event.stopPropagation();
    };
    // The stopping handler runs for A, like A's recorder.
    dispatcher.addEventListener(
        "tick", DataEventHandlerFunction::keyed(&a, "stop", [&](Event& e) { stopperA.runData(e); }));
    dispatcher.addEventListener("tick", data(b));
    dispatcher.addEventListener("tick", data(a));
    dispatcher.addEventListener("tick", plain(b));
    dispatcher.addEventListener("tick", plain(a));

    dispatcher.dispatchEvent("tick");

    EXPECT_EQ(heard, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, PropagationTest,
    ::testing::Values(PropagationCase{"stopPropagation", false, {"A stops", "A:tick", "A"}},
                      PropagationCase{"stopImmediatePropagation", true, {"A stops"}}),
    labelOf<PropagationCase>);

// The stop belongs to one dispatch. If it were kept by the dispatcher, the later event would find
// it set and its listener would stay silent.
TEST_F(EventDispatcherTest, ANewDispatchStartsUnstopped) {
    Recorder& r = recorder("r");
    Scripted& stopper = scripted();
    stopper.dataBody = [](Event& event) { event.stopImmediatePropagation(); };
    dispatcher.addEventListener("stop", DataEventHandlerFunction::bind(&stopper, &Scripted::runData));
    dispatcher.addEventListener("tick", plain(r));

    dispatcher.dispatchEvent("stop");
    dispatcher.dispatchEvent("tick");

    EXPECT_THAT(heard, ElementsAre("r"));
}

// The reader registers by id and is reached by name as well, because both lead to the same
// listeners. A dispatch by id cannot recover the name, so the last record has an empty one.
TEST_F(EventDispatcherTest, NameAndIdFormsReachTheSameListenersAndTheRecordKeepsTheNameOnlyForNames) {
    std::vector<std::string> names;
    Scripted& reader = scripted();
    reader.dataBody = [&](Event& event) {
        names.push_back(event.name());
        EXPECT_EQ(event.id(), eventId("Timer"));
        EXPECT_EQ(event.target(), &dispatcher);
    };
    dispatcher.addEventListener(eventId("Timer"),
                                DataEventHandlerFunction::bind(&reader, &Scripted::runData));

    dispatcher.dispatch("Timer");
    dispatcher.dispatchEvent("Timer");
    dispatcher.dispatchEvent(eventId("Timer"));

    EXPECT_THAT(names, ElementsAre("Timer", "Timer", ""));
}

// Both kinds of handler are cleared. The dispatcher stays usable, and adding the same handler
// again is not taken for a duplicate.
TEST_F(EventDispatcherTest, AfterClearEventsNobodyHearsAndLaterAddsWork) {
    Recorder& r = recorder("r");
    dispatcher.addEventListener("tick", plain(r));
    dispatcher.addEventListener("tick", data(r));

    dispatcher.clearEvents();
    dispatcher.dispatchEvent("tick");
    EXPECT_THAT(heard, IsEmpty());

    dispatcher.addEventListener("tick", plain(r));
    dispatcher.dispatchEvent("tick");
    EXPECT_THAT(heard, ElementsAre("r"));
}

// Three near misses, each wrong in one respect: the owner, the event name and the kind of handler.
// Each must match before a handler is removed.
TEST_F(EventDispatcherTest, RemovingWhatIsNotRegisteredChangesNothing) {
    Recorder& r = recorder("r");
    Recorder& stranger = recorder("stranger");
    dispatcher.addEventListener("tick", plain(r));

    dispatcher.removeEventListener("tick", plain(stranger));
    dispatcher.removeEventListener("other", plain(r));
    dispatcher.removeEventListener("tick", data(r));
    dispatcher.dispatchEvent("tick");

    EXPECT_THAT(heard, ElementsAre("r"));
}

// The listener is not removed by hand; the dispatcher notices that the owner, an engine object, is
// gone. A handler that still ran would write through a dead component.
TEST_F(EventDispatcherTest, AHandlerWhoseOwnerWasTornDownIsSkipped) {
    Recorder& survivor = recorder("survivor");
    engine::SceneObject& listenerObject = world.create("listener");
    auto& tracked = listenerObject.addComponent<TrackedListener>();
    tracked.heard = &heard;
    dispatcher.addEventListener("tick", EventHandlerFunction::bind(&tracked, &TrackedListener::onPlain));
    dispatcher.addEventListener("tick", plain(survivor));

    listenerObject.destroy();
    // Lets the destruction go through before the dispatch.
    world.step();
    dispatcher.dispatchEvent("tick");

    EXPECT_THAT(heard, ElementsAre("survivor"));
}

// The exception reaches the caller of dispatchEvent, and handlers further down the list do not
// run.
TEST_F(EventDispatcherTest, AFailureInAHandlerPropagatesAndStopsTheDispatch) {
    Recorder& after = recorder("after");
    Scripted& thrower = scripted();
    thrower.body = [] { throw std::runtime_error("handler failed"); };
    dispatcher.addEventListener("tick", EventHandlerFunction::bind(&thrower, &Scripted::run));
    dispatcher.addEventListener("tick", plain(after));

    EXPECT_THROW(dispatcher.dispatchEvent("tick"), std::runtime_error);
    EXPECT_THAT(heard, IsEmpty());
}

TEST_F(EventDispatcherTest, EventDataTravelsInTheEventsValue) {
    EventData received;
    Scripted& reader = scripted();
    // Copies the payload out during the dispatch, so that it can be checked once the event is
    // over.
    reader.dataBody = [&](Event& event) { received = EventData::from(event.data()); };
    dispatcher.addEventListener("done", DataEventHandlerFunction::bind(&reader, &Scripted::runData));

    dispatcher.dispatchEvent("done", EventData(7, "success"));

    EXPECT_EQ(received.int_data, 7);
    EXPECT_EQ(received.str_data, "success");
    EXPECT_TRUE(received.data.isEmpty());
}

// The base dispatcher keeps duplicates: two registrations are heard twice. One removal takes away
// a single entry, so the next dispatch adds one more and the total is three.
TEST(EventDispatcherBaseTest, RegistersAnEqualHandlerAgainWithoutLogging) {
    std::vector<std::string> heard;
    // Declared before the dispatcher, so it is destroyed after it and outlives the handlers bound
    // to it.
    Recorder r{&heard, "r"};
    EventDispatcherBase dispatcher;
    engine::LogCapture log;
    dispatcher.addEventListener("tick", EventHandlerFunction::bind(&r, &Recorder::onPlain));
    dispatcher.addEventListener("tick", EventHandlerFunction::bind(&r, &Recorder::onPlain));

    dispatcher.dispatchEvent("tick");
    dispatcher.removeEventListener("tick", EventHandlerFunction::bind(&r, &Recorder::onPlain));
    dispatcher.dispatchEvent("tick");

    EXPECT_THAT(heard, ElementsAre("r", "r", "r"));
    EXPECT_THAT(log.lines(), IsEmpty());
}

} // namespace
} // namespace framework_test
