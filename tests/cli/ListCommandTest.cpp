/*
 * Checks the list command of vantrel-cli against simulated HID interface set-ups: which entries it
 * reports, why each is or is not chosen, its exit status, and the advice it gives when no device
 * is found. Each case runs in a CliSandbox holding the factory image, in English, with
 * --simulate-interfaces or --simulate-fault as global options. Expected text is matched by
 * substring, in order where a case lists several lines.
 */
#include <gtest/gtest.h>

#include "CliTestSupport.h"

namespace vantrel::cli {
namespace {

using test::CliRun;
using test::CliSandbox;

// A plain substring test, used where the text around a phrase may vary.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(ListCommandTest, ExplainsTheChoiceForEachInterfaceSetUp) {
    struct Case {
        const char* interfaces;
        int status;
        std::vector<std::string> lines;  // in this order in the output
    };
    // Interface numbers are comma-separated, one per entry. In "3,-1" the second entry reports no
    // interface number; with neither interface 2 nor 1 present, the run exits 1.
    const Case cases[] = {
        {"1,2",
         0,
         {"HID interfaces of 0B05:185F: 2", "#1 virtual-module:0", "   interface 1",
          "   opens: yes", "   not chosen: interface 2 (#2) is preferred", "#2 virtual-module:1",
          "   interface 2, usage page 0xFF00, usage 0x0001",
          "   chosen: the first entry with interface 2"}},
        {"1",
         0,
         {"#1 ", "chosen: no entry has interface 2, and this is the first with interface 1"}},
        {"2,2",
         0,
         {"#1 ", "chosen: the first entry with interface 2", "#2 ",
          "not chosen: only the first entry with interface 2 (#1) is tried"}},
        {"3,-1",
         1,
         {"interface 3", "not chosen: interface 3; the tool talks to interface 2, else 1",
          "no interface number reported, usage page",
          "not chosen: no interface number reported; the tool talks to interface 2, else 1",
          "None of them can be used"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interfaces);
        CliSandbox box;
        box.SetImage(test::FactoryImage());
        const CliRun run =
            box.Simulate({"list"}, {"--lang", "en", "--simulate-interfaces", c.interfaces});
        EXPECT_EQ(run.status, c.status);
        // Each search starts after the previous match, so lines must appear in the listed order. A
        // repeated prefix such as "#1 " must be found again further on.
        std::size_t at = 0;
        for (const std::string& line : c.lines) {
            const std::size_t found = run.out.find(line, at);
            ASSERT_NE(found, std::string::npos) << line << "\n" << run.out;
            at = found + line.size();
        }
        // Listing opens nothing for good and writes nothing.
        EXPECT_EQ(box.Image(), test::FactoryImage());
    }
}

TEST(ListCommandTest, NoDeviceSaysHowToCheckTheCableAndThePermission) {
    CliSandbox box;
    box.SetImage(test::FactoryImage());
    // The same empty result is expected whether no interface is present or initialisation is made
    // to fail. The bare finding goes to stdout and the advice to stderr.
    for (const char* global : {"--simulate-interfaces=none", "--simulate-fault=init"}) {
        SCOPED_TRACE(global);
        const CliRun run = box.Simulate({"list"}, {"--lang", "en", global});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "No HID interface of 0B05:185F found.\n");
        EXPECT_TRUE(Contains(run.err, "lsusb -d 0b05:185f"));
        EXPECT_TRUE(Contains(run.err, "70-vantrel.rules"));
    }
}

TEST(ListCommandTest, AnInterfaceThatCannotBeOpenedIsNotChosen) {
    CliSandbox box;
    box.SetImage(test::FactoryImage());
    // A refused open still lists the entry, with the reason the virtual module gives.
    const CliRun run = box.Simulate({"list"}, {"--lang", "en", "--simulate-fault", "open"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.out, "opens: no (virtual module: open refused)"));
    EXPECT_TRUE(Contains(run.out, "not chosen: it cannot be opened"));
    EXPECT_TRUE(Contains(run.out, "None of them can be used"));
}

}  // namespace
}  // namespace vantrel::cli
