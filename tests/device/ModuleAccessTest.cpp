// Why the module can or cannot be opened: the explanation `vantrel-cli list`
// prints and the window shows as the details of "模块不在线".

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Reporter.h"
#include "device/ModuleAccess.h"
#include "device/ModuleLink.h"
#include "device/VirtualModule.h"

namespace vantrel {
namespace {

// True when part occurs anywhere in text; an empty part always matches.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

/// A module whose interfaces are all refused with what the platform says.
class RefusingModule : public VirtualModule {
public:
    // Every open of a path fails with no handle, and LastOpenError returns the given text. A test
    // can therefore choose what the platform appears to have said.
    explicit RefusingModule(std::string error) : m_error(std::move(error)) {}
    std::unique_ptr<HidDevice> OpenPath(const std::string& /*path*/) override { return nullptr; }
    std::string LastOpenError() const override { return m_error; }

private:
    std::string m_error;
};

// An interface 2 that cannot be opened gives way to interface 1, as the open
// of the module does.
TEST(ModuleAccessTest, InterfaceOneIsChosenWhenInterfaceTwoCannotBeOpened) {
    // Three entries of one vendor and product: interface 1 (#1), interface 2 (#2) and interface 1
    // (#3). Only #2 fails to open. ExplainChoice fills in chosen and reason for each entry: #2
    // gives way to #1, and #3 is never tried because only the first interface-1 entry is
    // considered.
    std::vector<InterfaceVerdict> verdicts(3);
    const int numbers[] = {1, 2, 1};
    for (std::size_t i = 0; i < verdicts.size(); ++i) {
        verdicts[i].info.vendorId = 0x0B05;
        verdicts[i].info.productId = 0x185F;
        verdicts[i].info.interfaceNumber = numbers[i];
        verdicts[i].opens = i != 1;
    }
    ExplainChoice(verdicts, Language::English);
    EXPECT_TRUE(verdicts[0].chosen);
    EXPECT_EQ(verdicts[0].reason,
              "chosen: the entry with interface 2 (#2) cannot be opened, and this is the first "
              "with interface 1");
    EXPECT_FALSE(verdicts[1].chosen);
    EXPECT_EQ(verdicts[1].reason, "not chosen: it cannot be opened");
    EXPECT_EQ(verdicts[2].reason,
              "not chosen: only the first entry with interface 1 (#1) is tried");
}

TEST(ModuleAccessTest, OpenFailuresAreToldApartByWhatThePlatformSays) {
    struct Case {
        const char* text;
        OpenFailureKind kind;
    };
    // The cases cover message forms from several platforms, and only the text decides the kind.
    // Text naming neither a permission problem nor a busy device, empty text included, falls to
    // Other.
    const Case cases[] = {
        {"Failed to open a device with path '/x/hidraw3': Permission denied",
         OpenFailureKind::Permission},
        {"hid_open_path: (0x00000005) Access is denied.", OpenFailureKind::Permission},
        {"Failed to open a device with path '/x/hidraw3': Device or resource busy",
         OpenFailureKind::Busy},
        {"The process cannot access the file because it is being used by another process.",
         OpenFailureKind::Busy},
        {"IOHIDDeviceOpen failed: (0xE00002C5) (iokit/common) exclusive access",
         OpenFailureKind::Busy},
        {"Failed to open a device with path '/x/hidraw3': No such file or directory",
         OpenFailureKind::Other},
        {"", OpenFailureKind::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ClassifyOpenFailure("/x/hidraw3", c.text), c.kind);
    }
}

TEST(ModuleAccessTest, PermissionAdviceNamesTheRuleAndTheUdevCommands) {
    // Checks only that the advice names the rule file and both udevadm steps, not its exact
    // wording.
    const std::string advice = PermissionAdvice(Language::English);
    EXPECT_TRUE(Contains(advice, "70-vantrel.rules"));
    EXPECT_TRUE(Contains(advice, "udevadm control --reload-rules"));
    EXPECT_TRUE(Contains(advice, "udevadm trigger"));
}

// The reason of "模块不在线": what list says of the interfaces, then what to
// do, each part apart by an empty line.
TEST(ModuleAccessTest, OfflineIsExplainedAsListExplainsTheInterfaces) {
    const std::string noDevice = NoDeviceAdvice(Language::English);
    struct Case {
        const char* name;
        std::function<std::unique_ptr<VirtualModule>()> module;
        std::vector<std::string> parts;  ///< in this order, each starting a line
        std::vector<std::string> absent;
    };
    // Each case gives a factory rather than a module, so every iteration starts from a new module
    // in its initial state.
    const std::vector<Case> cases = {
        {"no interface: the advice alone",
         [] {
             auto module = std::make_unique<VirtualModule>();
             module->SetInterfaces({});
             return module;
         },
         {noDevice},
         {"No HID interface of 0B05:185F found."}},
        {"hidapi cannot start",
         [] {
             auto module = std::make_unique<VirtualModule>();
             // With init failing, the details say so first, then give the no-device advice after
             // an empty line.
             module->SetFaults({.initFails = true});
             return module;
         },
         {"The device could not be initialised.\n\n", noDevice},
         {}},
        {"no permission: the udev rule",
         [] {
             // The default interfaces of VirtualModule are kept; the expected text shows two of
             // them, the first at virtual-module:0.
             return std::make_unique<RefusingModule>(
                 "Failed to open a device with path '/dev/hidraw3': Permission denied");
         },
         {"HID interfaces of 0B05:185F: 2\n#1 virtual-module:0\n",
          "   opens: no, permission denied (Failed to open a device with path '/dev/hidraw3': "
          "Permission denied)\n   not chosen: it cannot be opened\n",
          "None of them can be used", "\n\nPermission denied: this user may not open",
          "70-vantrel.rules"},
         {"Busy"}},
        {"busy: the other program",
         [] { return std::make_unique<RefusingModule>("Device or resource busy"); },
         {"opens: no, busy", "\n\nThe device is busy: another program holds it"},
         {"70-vantrel.rules"}},
        {"refused otherwise: what the platform said, no advice",
         [] {
             auto module = std::make_unique<VirtualModule>();
             // The open is refused with a text that is neither permission nor busy. The details
             // quote the module's error and add no advice section, hence the absent empty line.
             module->SetFaults({.openFails = true});
             return module;
         },
         {"opens: no (virtual module: open refused)", "None of them can be used"},
         {"\n\n"}},
        {"no interface 1 or 2",
         [] {
             auto module = std::make_unique<VirtualModule>();
             // Interfaces 0 and 3 exist but the tool uses neither, so each gets its own not-chosen
             // line and no advice follows.
             module->SetInterfaces({0, 3});
             return module;
         },
         {"not chosen: interface 0; the tool talks to interface 2, else 1",
          "not chosen: interface 3", "None of them can be used"},
         {"\n\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<VirtualModule> module = c.module();
        RecordingReporter reporter;
        ModuleLink link(*module, reporter);
        EXPECT_FALSE(link.OpenModule(Language::English));
        ASSERT_FALSE(reporter.Messages().empty());
        const std::string& offline = reporter.Messages().back();
        // The message first, its details on the lines after it.
        ASSERT_EQ(offline.rfind("模块不在线\n", 0), 0u) << offline;
        // Everything after the first newline is the details. Each part is searched from where the
        // previous one ended, so a part present but out of order still fails.
        const std::string details = offline.substr(offline.find('\n') + 1);
        std::size_t at = 0;
        for (const std::string& part : c.parts) {
            const std::size_t found = details.find(part, at);
            ASSERT_NE(found, std::string::npos) << part << "\n--- in ---\n" << details;
            at = found + part.size();
        }
        for (const std::string& part : c.absent) {
            EXPECT_FALSE(Contains(details, part)) << part << "\n--- in ---\n" << details;
        }
        EXPECT_FALSE(link.IsOpen());
        // Looking into the interfaces leaves none of them open.
        EXPECT_EQ(module->OpenDeviceCount(), 0);
    }
}

TEST(ModuleAccessTest, OfflineIsExplainedInTheLanguageAskedFor) {
    VirtualModule module;
    module.SetInterfaces({});
    RecordingReporter reporter;
    ModuleLink link(module, reporter);
    EXPECT_FALSE(link.OpenModule(Language::Chinese));
    // In Chinese the only message is the offline line followed directly by the Chinese no-device
    // advice. There is no interface list because there are no interfaces.
    EXPECT_EQ(reporter.Messages(),
              std::vector<std::string>{"模块不在线\n" + NoDeviceAdvice(Language::Chinese)});
    EXPECT_TRUE(Contains(NoDeviceAdvice(Language::Chinese), "没有找到模块"));
}

}  // namespace
}  // namespace vantrel
