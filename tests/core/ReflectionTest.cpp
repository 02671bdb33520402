/*
 * Calls methods on page objects by name through ReflectionHolder and checks who answers. A request
 * ends up in the target's virtual call(), where each class takes the names and argument types it
 * knows and passes the rest to its base. When the whole chain declines, a MissingMethodError is
 * thrown.
 */
#include "FrameworkTestSupport.h"

#include "core/utils/ReflectionHolder.h"

#include <gmock/gmock.h>

namespace framework_test {
namespace {

using Corvel::Core::Utils::MissingMethodError;
using Corvel::Core::Utils::ReflectionHolder;
using ::testing::ElementsAre;

struct BasePage : DisplayObjectContainer {
    std::vector<std::string> calls;
    bool call(std::string_view name, const engine::Value& arg) override {
        // The type check stands in for overload matching: OnInit with anything but an integer is
        // not answered here and goes on to the base.
        if (name == "OnInit" && arg.isInt()) {
            calls.push_back("base OnInit " + std::to_string(arg.asInt()));
            return true;
        }
        if (name == "OnShow" && arg.isTable()) {
            calls.push_back("base OnShow " + std::to_string(arg["LevelNum"].asInt()));
            return true;
        }
        return DisplayObjectContainer::call(name, arg);
    }
};

// Overrides OnInit only. OnShow falls through to BasePage, which writes to the same calls list.
struct MenuPage : BasePage {
    bool call(std::string_view name, const engine::Value& arg) override {
        if (name == "OnInit" && arg.isInt()) {
            calls.push_back("menu OnInit " + std::to_string(arg.asInt()));
            return true;
        }
        return BasePage::call(name, arg);
    }
};

class ReflectionTest : public FrameworkTest {
  protected:
    MenuPage& page = make<MenuPage>("menu");
};

TEST_F(ReflectionTest, TheMostSpecificClassAnswersFirstAndBasesAnswerTheRest) {
    // The list holds the arguments. Its single element reaches call() as the value itself, here
    // the integer 1.
    ReflectionHolder::doReflection("", &page, "MenuPage", "OnInit", engine::List{1});
    ReflectionHolder::doReflection("", &page, "MenuPage", "OnShow",
                                   engine::List{engine::params({{"LevelNum", 7}})});

    EXPECT_THAT(page.calls, ElementsAre("menu OnInit 1", "base OnShow 7"));
}

TEST_F(ReflectionTest, AMissingNameOrMismatchedArgumentsFail) {
    EXPECT_THROW(ReflectionHolder::doReflection("", &page, "MenuPage", "GLdraw"), MissingMethodError);
    // A known name is not enough: "one" is no integer, so both page classes decline. Leaving the
    // argument out fails the same way, and so does a null target.
    EXPECT_THROW(ReflectionHolder::doReflection("", &page, "MenuPage", "OnInit", engine::List{"one"}),
                 MissingMethodError);
    EXPECT_THROW(ReflectionHolder::doReflection("", &page, "MenuPage", "OnInit"), MissingMethodError);
    EXPECT_THROW(ReflectionHolder::doReflection("", nullptr, "MenuPage", "Dispose"), MissingMethodError);
}

TEST_F(ReflectionTest, DisposeIsAnsweredByEveryDisplayObject) {
    // Neither page class handles Dispose, so the answer comes from the framework base classes.
    ReflectionHolder::doReflection("", &page, "MenuPage", "Dispose", engine::List{});

    EXPECT_TRUE(page.deleted());
}

} // namespace
} // namespace framework_test
