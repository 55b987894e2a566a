#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/MessageText.h"
#include "core/Reporter.h"

namespace vantrel {
namespace {

TEST(FillMessageTest, PutsEachArgumentInPlaceOfItsNumberOnce) {
    struct Case {
        const char* pattern;
        std::vector<std::string> args;
        const char* expected;
    };
    const Case cases[] = {
        {"文件：%1", {"a.img"}, "文件：a.img"},
        // Numbers in any order, used more than once.
        {"%2 有 %1 字节，%2", {"255", "a.img"}, "a.img 有 255 字节，a.img"},
        // An argument that looks like a number stays as it is.
        {"%1（%2）", {"%2", "x"}, "%2（x）"},
        // No argument for the number, or no number after the percent sign.
        {"%1 %3", {"a"}, "a %3"},
        {"100% %", {"a"}, "100% %"},
        {"%0 %%1", {"a"}, "%0 %a"},
        {"", {"a"}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FillMessage(c.pattern, c.args), c.expected) << c.pattern;
    }
}

TEST(FillMessageTest, ReporterShowsThePatternFilledIn) {
    RecordingReporter reporter;
    reporter.ShowPatternMessage("无法读取：%1", {"/tmp/a.img"});
    EXPECT_EQ(reporter.Messages(), std::vector<std::string>{"无法读取：/tmp/a.img"});
}

}  // namespace
}  // namespace vantrel
