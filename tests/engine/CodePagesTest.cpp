/*
 * Checks that CodePages::release() gives back the memory of the program's code without harming its
 * data. One test measures the resident size before and after; the other changes data of several
 * kinds, releases, and reads it all again.
 */
#include "engine/CodePages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace engine {
namespace {

// State of every kind the loader and the program write: plain data, zeroed data, and the
// relocated tables (virtual calls, pointers to strings) that are made read-only afterwards.
int changedAtRunTime = 7;
int* setAtRunTime = nullptr;
const char* const relocatedNames[] = {"one", "two", "three"};

struct Shape {
    virtual ~Shape() = default;
    virtual int sides() const = 0;
};
struct Triangle : Shape {
    int sides() const override { return 3; }
};

// Resident kilobytes of this program's own never-written mappings.
long residentCodeKb() {
    // Resolves the link to the real path, the form in which smaps names the mapping.
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    std::ifstream smaps("/proc/self/smaps");
    long kb = 0;
    bool counted = false;
    for (std::string line; std::getline(smaps, line);) {
        std::istringstream fields(line);
        std::string first, perms, offset, device, inode, path;
        fields >> first >> perms >> offset >> device >> inode >> path;
        // A mapping begins with a header line whose first field is an address range and whose
        // second is four letters, such as r-xp. The lines after it, such as "Rss: 120 kB", belong
        // to that mapping until the next header; on them the number lands in perms.
        if (first.find('-') != std::string::npos && !perms.empty() && perms.size() == 4) {
            counted = path == self && perms.find('w') == std::string::npos;
        } else if (counted && first == "Rss:") {
            kb += std::atol(perms.c_str());
        }
    }
    return kb;
}

TEST(CodePagesTest, ReleasedCodeLeavesTheResidentSet) {
    const long before = residentCodeKb();
    // With too little resident at the start, halving it would prove nothing.
    ASSERT_GT(before, 64);

    CodePages::release();

    EXPECT_LT(residentCodeKb(), before / 2);
}

TEST(CodePagesTest, WrittenAndRelocatedStateSurvivesTheRelease) {
    // Not known at compile time, so the check has to read real memory.
    changedAtRunTime = std::rand() % 1000 + 1000;
    const int changed = changedAtRunTime;
    auto kept = std::make_unique<int>(42);
    setAtRunTime = kept.get();
    const std::unique_ptr<Shape> shape = std::make_unique<Triangle>();

    CodePages::release();

    EXPECT_EQ(changedAtRunTime, changed);
    EXPECT_EQ(setAtRunTime, kept.get());
    EXPECT_EQ(*setAtRunTime, 42);
    EXPECT_STREQ(relocatedNames[1], "two");
    EXPECT_EQ(shape->sides(), 3);
}

} // namespace
} // namespace engine
