// The module link through the real HID path: hidapi's hidraw backend, sysfs
// enumeration and device nodes, with the module double behind the nodes.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/Reporter.h"
#include "device/HidapiPort.h"
#include "device/ModuleLink.h"
#include "device/TransferCommand.h"
#include "device/VirtualModule.h"
#include "support/DoubleTest.h"

namespace vantrel {
namespace {

using test::DoubleInterface;
using test::DoubleLayout;
using test::PatternMemory;
using Messages = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

// Message OpenModule reports when no interface can be opened.
constexpr const char* kOffline = "模块不在线";
// Message ReadIdentity reports when the answer fails the marker check, including when nothing
// arrives.
constexpr const char* kInvalid = "此模块非法，请检查！";

/// The node each write went to, in order.
std::vector<std::size_t> WrittenNodes(const std::vector<test::NodeWrite>& writes) {
    std::vector<std::size_t> nodes;
    for (const test::NodeWrite& write : writes) {
        // interfaceIndex is the position in the layout's interfaces, not the interface number,
        // matching ChoiceCase::openedNode.
        nodes.push_back(write.interfaceIndex);
    }
    return nodes;
}

// Which interface the tool opens, for each way the module's interfaces can
// show up in the enumeration.
struct ChoiceCase {
    const char* name;
    // Each entry gives an interface number and a collection count. Every collection is enumerated
    // as its own entry, so {2, 2} lists interface 2 twice; -1 is an interface without a number.
    std::vector<DoubleInterface> interfaces;
    std::vector<int> enumerated;            ///< interface numbers, in enumeration order
    // Empty when OpenModule must fail; for Interfaces1And2 it is 1, the node of interface 2.
    std::optional<std::size_t> openedNode;  ///< index into `interfaces`
};

// Lets gtest print a case by its name rather than by its raw bytes.
void PrintTo(const ChoiceCase& c, std::ostream* out) {
    *out << c.name;
}

class InterfaceChoiceTest : public test::DoubleTest,
                            public ::testing::WithParamInterface<ChoiceCase> {
protected:
    // Builds the double's nodes from the current case's interfaces.
    DoubleLayout Layout() const override { return {GetParam().interfaces}; }
};

TEST_P(InterfaceChoiceTest, OpensInterfaceTwoElseOne) {
    const ChoiceCase& c = GetParam();
    HidapiPort port;
    ASSERT_EQ(port.Init(), 0);
    std::vector<int> enumerated;
    for (const HidDeviceInfo& entry : port.Enumerate(kModuleVendorId, kModuleProductId)) {
        enumerated.push_back(entry.interfaceNumber);
        // Cases set only interfaces, so every entry carries the default layout's serial number.
        EXPECT_EQ(entry.serialNumber, DoubleLayout{}.serialNumber);
    }
    EXPECT_EQ(enumerated, c.enumerated);

    RecordingReporter reporter;
    ModuleLink link(port, reporter);
    // OpenModule's result must match whether the case expects a node.
    ASSERT_EQ(link.OpenModule(), c.openedNode.has_value());
    if (!c.openedNode) {
        EXPECT_EQ(reporter.Messages(), Messages{kOffline});
        // With no usable interface, the link reports kOffline alone and sends nothing to any node.
        EXPECT_TRUE(Double().Writes().empty());
        return;
    }
    ModuleLink::IdentityBuffer identity;
    EXPECT_TRUE(link.ReadIdentity(identity));
    EXPECT_TRUE(reporter.Messages().empty());
    // The identity read's one command report must reach only the chosen node: interface 2 when
    // present, else interface 1, even when interface 2 has two collections.
    EXPECT_EQ(WrittenNodes(Double().Writes()), std::vector<std::size_t>{*c.openedNode});
}

// No case opens an interface numbered other than 1 or 2, and an entry without a number is never
// chosen.
const ChoiceCase kChoiceCases[] = {
    {"Interfaces1And2", {{1, 1}, {2, 1}}, {1, 2}, 1},
    {"Only1", {{1, 1}}, {1}, 0},
    {"Only2", {{2, 1}}, {2}, 0},
    {"TwoCollectionsOn2", {{1, 1}, {2, 2}}, {1, 2, 2}, 1},
    {"Neither1Nor2", {{0, 1}, {3, 1}}, {0, 3}, std::nullopt},
    {"NoInterfaceNumber", {{-1, 1}}, {-1}, std::nullopt},
    // Entries come in the order of their places in sysfs.
    {"NoInterfaceNumberBeside1", {{-1, 1}, {1, 1}}, {1, -1}, 1},
    {"NoHidInterface", {}, {}, std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Layouts, InterfaceChoiceTest, ::testing::ValuesIn(kChoiceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every command, byte for byte in the module's memory, and with the very
// reports the virtual module receives: the two ways to the module agree.
struct CommandCase {
    const char* name;
    std::function<void(ModuleLink&)> command;
    /// What the command writes where, over the pattern memory.
    std::function<void(EmulatedModule::Memory&)> expected;
};

void PrintTo(const CommandCase& c, std::ostream* out) {
    *out << c.name;
}

class CommandTest : public test::DoubleTest, public ::testing::WithParamInterface<CommandCase> {};

// Runs each command once over hidapi against the double and once over a VirtualModule, both
// starting from the pattern memory, and requires the same memory and the same reports; the
// command's own expectations therefore run twice.
TEST_P(CommandTest, LandsByteExactAndAsOnTheVirtualModule) {
    const CommandCase& c = GetParam();
    Double().SetMemory(PatternMemory());
    HidapiPort port;
    RecordingReporter reporter;
    ModuleLink link(port, reporter);
    ASSERT_TRUE(link.OpenModule());
    c.command(link);
    EXPECT_TRUE(reporter.Messages().empty());

    EmulatedModule::Memory expected = PatternMemory();
    // Applies the case's edits to a fresh copy of the pattern, giving the memory the double must
    // hold.
    c.expected(expected);
    EXPECT_EQ(Double().Memory(), expected);

    std::vector<Bytes> written;
    for (const test::NodeWrite& write : Double().Writes()) {
        EXPECT_EQ(write.bytes.size(), kOutputReportSize);
        // Every write is a full output report whose first byte is 0, the report number hidapi
        // takes for devices without numbered reports.
        EXPECT_EQ(write.bytes.front(), 0x00);
        written.push_back(write.bytes);
    }

    VirtualModule virtualModule;
    virtualModule.MemoryBytes() = PatternMemory();
    RecordingReporter virtualReporter;
    ModuleLink virtualLink(virtualModule, virtualReporter);
    ASSERT_TRUE(virtualLink.OpenModule());
    c.command(virtualLink);
    EXPECT_EQ(virtualModule.MemoryBytes(), Double().Memory());
    // The virtual module's received reports must equal the double's writes byte for byte and in
    // order.
    EXPECT_EQ(virtualModule.ReceivedReports(), written);
}

void Put(EmulatedModule::Memory& memory, std::size_t address, const Bytes& bytes) {
    // Places bytes at address, where the module's memory holds a write's data.
    std::copy(bytes.begin(), bytes.end(), memory.begin() + static_cast<long>(address));
}

// Key records sit at 28 + 3 × slot, three bytes each. The first byte joins the action kind and the
// slot, for example 0x45 for a mouse key at slot 5 (address 43) and 0xBF for a gamepad key at slot
// 63 (address 217). Each successful write returns 65.
const CommandCase kCommandCases[] = {
    {"IdentityRead",
     [](ModuleLink& link) {
         ModuleLink::IdentityBuffer identity;
         EXPECT_TRUE(link.ReadIdentity(identity));
         const EmulatedModule::Memory memory = PatternMemory();
         // Only the first 64 bytes come from the module; the rest of the buffer must stay zero.
         EXPECT_TRUE(std::equal(memory.begin(), memory.begin() + 64, identity.begin()));
         EXPECT_TRUE(std::all_of(identity.begin() + 64, identity.end(),
                                 [](std::uint8_t b) { return b == 0; }));
     },
     [](EmulatedModule::Memory&) {}},
    {"KeyboardKeyAtSlot0",
     [](ModuleLink& link) {
         EXPECT_EQ(link.WriteKeyRecord(0, ActionType::Keyboard, {0x02, 0x04}), 65);
     },
     [](EmulatedModule::Memory& m) {
         Put(m, 28, {0x00, 0x02, 0x04});
     }},
    {"MouseKeyAtSlot5",
     [](ModuleLink& link) {
         EXPECT_EQ(link.WriteKeyRecord(5, ActionType::Mouse, {0x01, 0x02}), 65);
     },
     [](EmulatedModule::Memory& m) {
         Put(m, 43, {0x45, 0x01, 0x02});
     }},
    {"GamepadKeyAtSlot63",
     [](ModuleLink& link) {
         EXPECT_EQ(link.WriteKeyRecord(63, ActionType::Gamepad, {0x10, 0x00}), 65);
     },
     [](EmulatedModule::Memory& m) {
         Put(m, 28 + 3 * 63, {0xBF, 0x10, 0x00});
     }},
    {"ParametersAfterIdentity",
     [](ModuleLink& link) {
         ModuleLink::IdentityBuffer identity;
         EXPECT_TRUE(link.ReadIdentity(identity));
         // The arguments land at addresses 2, 3, 4 and 12. The bytes at 8 and 10 come from the
         // identity read just before, which is why that read runs first.
         EXPECT_EQ(link.WriteParameters(3, 1, 0, 200), 65);
     },
     [](EmulatedModule::Memory& m) {
         // Addresses 8 and 10 keep what the module held.
         Put(m, 2, {3, 1, 0, 0, 0, 0, m[8], 0, m[10], 0, 200, 0});
     }},
    {"FactoryReset",
     [](ModuleLink& link) {
         const ModuleLink::FactoryResetResult result = link.FactoryReset();
         EXPECT_EQ(result.first, 65);
         EXPECT_EQ(result.second, 65);
     },
     [](EmulatedModule::Memory& m) {
         const EmulatedModule::Memory factory = EmulatedModule::FactoryMemory();
         std::copy(factory.begin() + 2, factory.begin() + 14, m.begin() + 2);
         // FactoryReset writes twice: the 12 parameter bytes at 2..13, and 90 key-table bytes from
         // 28, which is thirty three-byte records.
         std::copy(factory.begin() + 28, factory.begin() + 28 + 90, m.begin() + 28);
     }},
};
INSTANTIATE_TEST_SUITE_P(Commands, CommandTest, ::testing::ValuesIn(kCommandCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What goes wrong on the way, as the operator sees it.
class RealHidFailureTest : public test::DoubleTest {
protected:
    void SetUp() override {
        test::DoubleTest::SetUp();
        // Stop before opening when the base setup skipped the test.
        if (IsSkipped()) {
            return;
        }
        ASSERT_TRUE(m_link.OpenModule());
    }

    HidapiPort m_port;
    RecordingReporter m_reporter;
    // Declared after m_port and m_reporter so both exist when the link is constructed.
    ModuleLink m_link{m_port, m_reporter};
};

TEST_F(RealHidFailureTest, IdentityReadThatTimesOutFailsTheMarkerCheck) {
    Double().SetAnswering(false);
    ModuleLink::IdentityBuffer identity;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(m_link.ReadIdentity(identity));
    // The read waited for the module as long as the transport allows.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kReadTimeoutMs));
    // A read that gets nothing fails as an invalid module, and the buffer comes back all zero
    // rather than holding stale bytes.
    EXPECT_EQ(m_reporter.Messages(), Messages{kInvalid});
    EXPECT_EQ(identity, ModuleLink::IdentityBuffer{});

    // The module answers the next command again.
    Double().SetAnswering(true);
    m_reporter.Clear();
    // Nothing from the timeout persists: the next identity read succeeds.
    EXPECT_TRUE(m_link.ReadIdentity(identity));
    EXPECT_TRUE(m_reporter.Messages().empty());
}

TEST_F(RealHidFailureTest, ShortIdentityReadGivesNoParametersToKeep) {
    EmulatedModule::Memory memory = EmulatedModule::FactoryMemory();
    memory[8] = 0x11;
    memory[10] = 0x22;
    Double().SetMemory(memory);

    // A report of 11 bytes carries the marker and addresses 8 and 10, and is
    // still not the identity block.
    Double().SetInputReportLength(11);
    ModuleLink::IdentityBuffer identity;
    // The short answer still passes the marker check.
    EXPECT_TRUE(m_link.ReadIdentity(identity));
    EXPECT_EQ(identity[10], 0x22);
    // Byte 11 lies past the 11-byte report, so it stays zero.
    EXPECT_EQ(identity[11], 0x00);
    ASSERT_EQ(m_link.WriteParameters(0, 2, 1, 40), 65);
    // Because the identity was short, the parameter write uses the factory values at 8 and 10
    // instead of the 0x11 and 0x22 it did receive.
    EXPECT_EQ(Double().Memory()[8], kFactoryAddress8);
    EXPECT_EQ(Double().Memory()[10], kFactoryAddress10);

    Double().SetMemory(memory);
    Double().SetInputReportLength(0);
    // With the limit set to 0, the read counts as whole, so the same write now keeps 0x11 and
    // 0x22.
    EXPECT_TRUE(m_link.ReadIdentity(identity));
    ASSERT_EQ(m_link.WriteParameters(0, 2, 1, 40), 65);
    EXPECT_EQ(Double().Memory()[8], 0x11);
    EXPECT_EQ(Double().Memory()[10], 0x22);
    EXPECT_TRUE(m_reporter.Messages().empty());
}

TEST_F(RealHidFailureTest, FailedWriteEndsItsTransferWithItsMessage) {
    struct Case {
        const char* name;
        int failingWrite;
        Messages messages;
    };
    // failingWrite counts node writes: 1 is the command report and 2 is the first data report.
    const Case cases[] = {
        {"command report", 1, {"写命令错误，请检查模块是否在线，或者重新点击查找设备再试。"}},
        {"data report", 2, {"写数据错误"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Double().SetMemory(PatternMemory());
        Double().ClearWrites();
        m_reporter.Clear();
        Double().FailWrite(c.failingWrite);
        EXPECT_LT(m_link.WriteKeyRecord(0, ActionType::Keyboard, {0x02, 0x04}), 0);
        EXPECT_EQ(m_reporter.Messages(), c.messages);
        EXPECT_EQ(Double().Memory(), PatternMemory());
        // The write count equals failingWrite, so nothing is sent after the failure.
        EXPECT_EQ(Double().Writes().size(), static_cast<std::size_t>(c.failingWrite));
    }
    // Nothing stays broken: the next write lands.
    m_reporter.Clear();
    EXPECT_EQ(m_link.WriteKeyRecord(0, ActionType::Keyboard, {0x02, 0x04}), 65);
    // Address 29 is slot 0's second byte, 0x02 from the record.
    EXPECT_EQ(Double().Memory()[29], 0x02);
    EXPECT_TRUE(m_reporter.Messages().empty());
}

TEST_F(RealHidFailureTest, UnpluggedModuleFailsTheNextCommandAndIsNotFoundAgain) {
    ASSERT_EQ(m_link.WriteKeyRecord(1, ActionType::Keyboard, {0x00, 0x05}), 65);
    Double().Unplug();

    // The first command after unplugging fails at its command report.
    EXPECT_LT(m_link.WriteKeyRecord(2, ActionType::Keyboard, {0x00, 0x06}), 0);
    EXPECT_EQ(m_reporter.Messages(),
              Messages{"写命令错误，请检查模块是否在线，或者重新点击查找设备再试。"});
    ModuleLink::IdentityBuffer identity;
    m_reporter.Clear();
    // Messages are cleared but not checked; only the failure of the read is required.
    EXPECT_FALSE(m_link.ReadIdentity(identity));

    m_reporter.Clear();
    EXPECT_FALSE(m_link.OpenModule());
    EXPECT_EQ(m_reporter.Messages(), Messages{kOffline});
    // Address 36 is slot 2's last byte; it still holds the factory value, so the failed write
    // never reached memory.
    EXPECT_EQ(Double().Memory()[28 + 3 * 2 + 2], EmulatedModule::FactoryMemory()[28 + 3 * 2 + 2]);
}

class RefusedOpenTest : public test::DoubleTest {};

TEST_F(RefusedOpenTest, ModuleTheUserMayNotOpenIsOfflineWithThePlatformsReason) {
    // Both nodes refuse to open.
    Double().RefuseOpen(0);
    Double().RefuseOpen(1);
    // Kept for the rest of the test, so the open runs without the file access override.
    const test::WithoutFileAccessOverride asAnyUser;
    HidapiPort port;
    RecordingReporter reporter;
    ModuleLink link(port, reporter);
    EXPECT_FALSE(link.OpenModule());
    EXPECT_EQ(reporter.Messages(), Messages{kOffline});
    // LastOpenError carries the platform's own error text, here the EACCES wording, and is printed
    // on failure.
    EXPECT_NE(link.LastOpenError().find("Permission denied"), std::string::npos)
        << link.LastOpenError();
}

}  // namespace
}  // namespace vantrel
