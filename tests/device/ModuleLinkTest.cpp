/*
 * Drives ModuleLink against a VirtualModule and checks both what the link sends and what it tells
 * the reporter. The fixture builds a link on a fresh module and reporter. Open() opens the link
 * and clears the module's recorded calls, so each check sees only the reports of the command under
 * test. Tests cover which interface entry is opened, handle and shutdown ownership, the exact
 * bytes of each command and where they land in memory, the identity read, and factory reset with
 * its failures. They also cover the refusal of out-of-range values before anything is sent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "DeviceTestSupport.h"
#include "core/Reporter.h"
#include "device/ModuleLink.h"
#include "device/VirtualModule.h"

namespace vantrel {
namespace {

using test::Bytes;
using test::Report;
using test::WriteCommand;
using Messages = std::vector<std::string>;

// The two reporter messages compared exactly below: kOffline when no module opens, kInvalid when
// an identity read is rejected.
constexpr const char* kOffline = "模块不在线";
constexpr const char* kInvalid = "此模块非法，请检查！";

class ModuleLinkTest : public ::testing::Test {
protected:
    // An ASSERT inside a void helper returns only from the helper. A failed open here is recorded,
    // but the calling test goes on.
    void Open() {
        ASSERT_TRUE(m_link->OpenModule());
        m_module.ClearCalls();
    }

    VirtualModule m_module;
    RecordingReporter m_reporter;
    // Declared after the module and reporter, so it is built after them and destroyed before them.
    // Because it is optional, a test can destroy it early with reset() to observe the shutdown.
    std::optional<ModuleLink> m_link{std::in_place, m_module, m_reporter};
};

TEST_F(ModuleLinkTest, OpensInterfaceTwoBeforeOneAndTheFirstMatchingEntry) {
    struct Case {
        const char* name;
        std::vector<int> interfaces;
        std::optional<std::string> opened;
    };
    // The opened path ends in the entry's position in the list. Interface 2 is taken before 1
    // whatever the order, the first of two entries with 2 wins, and an entry with no number (-1)
    // never matches.
    const Case cases[] = {
        {"1 and 2", {1, 2}, "virtual-module:1"},
        {"only 1", {1}, "virtual-module:0"},
        {"two entries with 2", {1, 2, 2}, "virtual-module:1"},
        {"no number never matches", {-1, 1}, "virtual-module:1"},
        {"neither 1 nor 2", {0, 3, -1}, std::nullopt},
        {"no entry", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualModule module;
        module.SetInterfaces(c.interfaces);
        RecordingReporter reporter;
        ModuleLink link(module, reporter);
        EXPECT_EQ(link.OpenModule(), c.opened.has_value());
        EXPECT_EQ(link.IsOpen(), c.opened.has_value());
        if (c.opened) {
            EXPECT_EQ(module.OpenedPaths(), std::vector<std::string>{*c.opened});
            EXPECT_TRUE(reporter.Messages().empty());
        } else {
            EXPECT_TRUE(module.OpenedPaths().empty());
            EXPECT_EQ(reporter.Messages(), Messages{kOffline});
        }
    }
}

TEST_F(ModuleLinkTest, FailedOpenEndsItsAttemptAndReportsOffline) {
    // With every open refused, only the first entry of interface 2 (position 0) and then the first
    // of interface 1 (position 2) are tried; the duplicates at 1 and 3 are not.
    m_module.SetInterfaces({2, 2, 1, 1});
    m_module.SetFaults({.openFails = true});
    EXPECT_FALSE(m_link->OpenModule());
    EXPECT_EQ(m_module.OpenRequests(),
              (std::vector<std::string>{"virtual-module:0", "virtual-module:2"}));
    EXPECT_EQ(m_reporter.Messages(), Messages{kOffline});
    EXPECT_EQ(m_link->LastOpenError(), "virtual module: open refused");
}

TEST_F(ModuleLinkTest, InitFailureIsReportedAndTheOpenStillRuns) {
    m_module.SetFaults({.initFails = true});
    EXPECT_FALSE(m_link->OpenModule());
    // The init failure is reported, and the offline message follows it.
    EXPECT_EQ(m_reporter.Messages(), (Messages{"设备初始化失败", kOffline}));
    m_link.reset();
    // Destroying the link after that attempt counts one shutdown, while a link that never opened
    // counts none.
    EXPECT_EQ(m_module.ExitCount(), 1);
}

TEST_F(ModuleLinkTest, OwnsItsHandleAndShutsHidapiDownOnlyWhenInitialised) {
    { ModuleLink unused(m_module, m_reporter); }
    EXPECT_EQ(m_module.ExitCount(), 0);

    ASSERT_TRUE(m_link->OpenModule());
    ASSERT_TRUE(m_link->OpenModule());
    EXPECT_EQ(m_module.OpenedPaths().size(), 2u);
    EXPECT_EQ(m_module.OpenDeviceCount(), 1);  // the first handle was closed

    m_module.SetInterfaces({});
    // A failed open after a successful one also leaves no handle open.
    EXPECT_FALSE(m_link->OpenModule());
    EXPECT_FALSE(m_link->IsOpen());
    EXPECT_EQ(m_module.OpenDeviceCount(), 0);

    m_module.SetInterfaces({2});
    ASSERT_TRUE(m_link->OpenModule());
    m_link.reset();
    EXPECT_EQ(m_module.OpenDeviceCount(), 0);
    // Several opens on one link still end in a single shutdown when the link is destroyed.
    EXPECT_EQ(m_module.ExitCount(), 1);
}

TEST_F(ModuleLinkTest, CommandsWithoutAnOpenModuleFailWithTheCommandWriteMessage) {
    // With no open module, the key write returns -1 and reports only the command-write message.
    EXPECT_EQ(m_link->WriteKeyRecord(0, ActionType::Keyboard, {1, 2}), -1);
    EXPECT_EQ(m_reporter.Messages(),
              Messages{"写命令错误，请检查模块是否在线，或者重新点击查找设备再试。"});
}

TEST_F(ModuleLinkTest, SendsTheExactReportsOfEachCommand) {
    struct Case {
        const char* name;
        std::function<int(ModuleLink&)> command;
        std::vector<Bytes> reports;
    };
    // The default table is split as the reset sends it: 30 three-byte records, 21 of them (63
    // bytes) in the first report and 9 in the second, each report led by 0x00.
    Bytes table1 = {0x00};
    for (int i = 0; i < 21; ++i) {
        table1.insert(table1.end(), {0x03, 0x00, static_cast<std::uint8_t>(0x3A + i)});
    }
    Bytes table2 = {0x00};
    for (int i = 21; i < 30; ++i) {
        table2.insert(table2.end(), {0x03, 0x00, static_cast<std::uint8_t>(0x3A + i)});
    }
    // Each write command's length counts the listed report bytes including the leading 0x00, while
    // the memory address advances only by the bytes after it. The first table piece is 64 listed
    // bytes at 28, so the second starts at 28 + 63.
    const Case cases[] = {
        {"identity read",
         [](ModuleLink& link) {
             // Commands are compared by a positive result, so the identity read's bool becomes 1
             // or 0.
             ModuleLink::IdentityBuffer buffer;
             return link.ReadIdentity(buffer) ? 1 : 0;
         },
         {Report({0x00, 0x53, 0x42, 0x43, 0x40, 0x00, 0x00, 0x00, 0x83, 0xFB, 0x01, 0x01, 0x00,
                  0x00, 0x00, 0x00})}},
        {"parameters",
         [](ModuleLink& link) { return link.WriteParameters(3, 2, 1, 40); },
         {WriteCommand(13, 2),
          Report({0x00, 0x03, 0x02, 0x00, 0x00, 0x01, 0x00, 0x80, 0x00, 0x38, 0x00, 40, 0x00})}},
        {"factory reset",
         [](ModuleLink& link) { return link.FactoryReset().second; },
         {WriteCommand(13, 2),
          Report({0x00, 0x02, 0x04, 0x00, 0x00, 0x01, 0x00, 0x80, 0x00, 0x38, 0x00, 0x28, 0x00}),
          WriteCommand(64, 28), Report(table1), WriteCommand(28, 28 + 63), Report(table2)}},
        {"key slot 0 keyboard",
         [](ModuleLink& link) {
             // Key records are three bytes at 28 + 3 × slot, giving 28, 43 and 217 for slots 0, 5
             // and 63. In these expectations the first record byte is the slot, plus 0x40 for
             // Mouse and 0x80 for Gamepad.
             return link.WriteKeyRecord(0, ActionType::Keyboard, {0x12, 0x34});
         },
         {WriteCommand(4, 28), Report({0x00, 0x00, 0x12, 0x34})}},
        {"key slot 5 mouse",
         [](ModuleLink& link) {
             return link.WriteKeyRecord(5, ActionType::Mouse, {0x01, 0xFF});
         },
         {WriteCommand(4, 43), Report({0x00, 0x45, 0x01, 0xFF})}},
        {"key slot 63 gamepad",
         [](ModuleLink& link) {
             return link.WriteKeyRecord(63, ActionType::Gamepad, {0, 0});
         },
         {WriteCommand(4, 217), Report({0x00, 0xBF, 0x00, 0x00})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Open() clears the recorded calls in each case, so only the case's own reports are
        // compared; the module's memory carries over between cases.
        Open();
        EXPECT_GT(c.command(*m_link), 0);
        EXPECT_EQ(m_module.ReceivedReports(), c.reports);
        EXPECT_TRUE(m_reporter.Messages().empty());
    }
}

TEST_F(ModuleLinkTest, KeyRecordLandsAtItsSlotAndNowhereElse) {
    Open();
    // Starting from the memory as it is after opening, only the three bytes of slot 5 (43 to 45)
    // may change. The call returns 65, one full output report.
    VirtualModule::Memory expected = m_module.MemoryBytes();
    expected[43] = 0x45;
    expected[44] = 0xAB;
    expected[45] = 0xCD;
    EXPECT_EQ(m_link->WriteKeyRecord(5, ActionType::Mouse, {0xAB, 0xCD}), 65);
    EXPECT_EQ(m_module.MemoryBytes(), expected);
}

TEST_F(ModuleLinkTest, IdentityReadJudgesTheMarker) {
    struct Case {
        const char* name;
        std::uint8_t marker;
        bool timesOut;
        bool valid;
    };
    const Case cases[] = {
        {"valid", 0x5A, false, true},
        {"wrong marker", 0x5B, false, false},
        {"time-out", 0x5A, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualModule module;
        // Byte 0 is the marker the identity read judges: 0x5A is accepted and 0x5B is refused.
        module.MemoryBytes()[0] = c.marker;
        module.MemoryBytes()[3] = 2;
        module.MemoryBytes()[5] = 1;
        module.MemoryBytes()[64] = 0x77;  // beyond the identity block
        module.SetFaults({.readTimesOut = c.timesOut});
        RecordingReporter reporter;
        ModuleLink link(module, reporter);
        ASSERT_TRUE(link.OpenModule());
        ModuleLink::IdentityBuffer buffer;
        // Filled with 0xEE so that any byte the read leaves untouched would show.
        buffer.fill(0xEE);
        EXPECT_EQ(link.ReadIdentity(buffer), c.valid);
        // An invalid or timed-out read does not close the link.
        EXPECT_TRUE(link.IsOpen());
        ModuleLink::IdentityBuffer expected{};
        if (!c.timesOut) {
            // A time-out leaves the buffer all zero. Otherwise it holds exactly the first 64
            // memory bytes, without byte 64.
            std::copy_n(module.MemoryBytes().begin(), 64, expected.begin());
        }
        EXPECT_EQ(buffer, expected);
        EXPECT_EQ(reporter.Messages(), c.valid ? Messages{} : Messages{kInvalid});
    }
}

TEST_F(ModuleLinkTest, FactoryResetRestoresTheWholeDefaultTable) {
    // Filling memory with 0xFF first shows which bytes the reset writes; byte 0 keeps the valid
    // marker.
    m_module.MemoryBytes().fill(0xFF);
    m_module.MemoryBytes()[0] = 0x5A;
    Open();
    const ModuleLink::FactoryResetResult result = m_link->FactoryReset();
    // first is the result of the parameter write and second that of the table write, each 65 on
    // success.
    EXPECT_EQ(result.first, 65);
    EXPECT_EQ(result.second, 65);

    VirtualModule::Memory expected = VirtualModule::FactoryMemory();
    // The reset writes addresses 2 to 13 (12 parameter bytes) and 28 to 117 (90 table bytes). Byte
    // 1, bytes 14 to 27 and everything from 118 on keep the 0xFF fill.
    expected[1] = 0xFF;
    std::fill(expected.begin() + 14, expected.begin() + 28, 0xFF);
    std::fill(expected.begin() + 28 + 90, expected.end(), 0xFF);
    EXPECT_EQ(m_module.MemoryBytes(), expected);
}

TEST_F(ModuleLinkTest, FactoryResetFailures) {
    struct Case {
        const char* name;
        VirtualModule::Faults faults;
        bool firstOk;
        std::size_t reports;  ///< received before (or without) the failure
        const char* message;
    };
    // Command writes count 1 for the parameter command and 2 for the first table command. Data
    // writes count 3 for the second table piece, by which time five reports have arrived. A failed
    // parameter block still returns the table's 65 with one message, while a failed table write
    // stops the reset with a negative second result.
    const Case cases[] = {
        // The table is still written after the parameter block failed.
        {"parameter command", {.commandWriteFailsAt = 1}, false, 4, nullptr},
        {"first table command",
         {.commandWriteFailsAt = 2},
         true,
         2,
         "写命令错误，请检查模块是否在线，或者重新点击查找设备再试。"},
        {"second table piece", {.dataWriteFailsAt = 3}, true, 5, "写数据错误"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        // Clearing the reporter as well leaves only this reset's messages to compare.
        m_reporter.Clear();
        m_module.SetFaults(c.faults);
        const ModuleLink::FactoryResetResult result = m_link->FactoryReset();
        EXPECT_EQ(result.first > 0, c.firstOk);
        EXPECT_EQ(m_module.ReceivedReports().size(), c.reports);
        if (c.message == nullptr) {
            EXPECT_EQ(result.second, 65);
            EXPECT_EQ(m_reporter.Messages().size(), 1u);
        } else {
            EXPECT_LT(result.second, 0);
            EXPECT_EQ(m_reporter.Messages(), Messages{c.message});
        }
        // Nothing is sent after the failing call.
        EXPECT_EQ(m_module.Calls().back().result < 0, c.message != nullptr);
        // Faults are cleared so that the next case's Open() runs unaffected.
        m_module.SetFaults({});
    }
}

TEST_F(ModuleLinkTest, ParameterWriteKeepsTheBytesItHasNoControlFor) {
    struct Case {
        const char* name;
        std::function<void(ModuleLink&, VirtualModule&)> before;
        std::uint8_t address8;
        std::uint8_t address10;
    };
    // Shared by the case lambdas, which capture it by reference.
    ModuleLink::IdentityBuffer buffer;
    const Case cases[] = {
        {"no identity read: factory values", [](ModuleLink&, VirtualModule&) {}, 0x80, 0x38},
        {"valid identity read",
         [&](ModuleLink& link, VirtualModule&) { link.ReadIdentity(buffer); }, 0x11, 0x22},
        {"invalid read after a valid one keeps the valid values",
         [&](ModuleLink& link, VirtualModule& module) {
             link.ReadIdentity(buffer);
             module.SetFaults({.readTimesOut = true});
             link.ReadIdentity(buffer);
         },
         0x11, 0x22},
        // A short read may carry bytes 8 and 10 and still not be the whole
        // block: only a read of all 64 bytes is taken.
        {"short read: factory values",
         [&](ModuleLink& link, VirtualModule& module) {
             module.SetFaults({.readLength = 11});
             EXPECT_TRUE(link.ReadIdentity(buffer));
         },
         0x80, 0x38},
        {"short read after a full one keeps the full one's values",
         [&](ModuleLink& link, VirtualModule& module) {
             link.ReadIdentity(buffer);
             module.MemoryBytes()[8] = 0x33;
             module.MemoryBytes()[10] = 0x44;
             module.SetFaults({.readLength = 63});
             EXPECT_TRUE(link.ReadIdentity(buffer));
         },
         0x11, 0x22},
        {"new open forgets the old module",
         [&](ModuleLink& link, VirtualModule&) {
             link.ReadIdentity(buffer);
             link.OpenModule();
         },
         0x80, 0x38},
        {"factory reset sets the factory values",
         [&](ModuleLink& link, VirtualModule&) {
             link.ReadIdentity(buffer);
             link.FactoryReset();
         },
         0x80, 0x38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualModule module;
        // The module's own values at 8 and 10 differ from the factory values 0x80 and 0x38, so the
        // test can tell which ones the write used.
        module.MemoryBytes()[8] = 0x11;
        module.MemoryBytes()[10] = 0x22;
        RecordingReporter reporter;
        ModuleLink link(module, reporter);
        ASSERT_TRUE(link.OpenModule());
        c.before(link, module);
        module.ClearCalls();
        EXPECT_EQ(link.WriteParameters(0, 1, 0, 20), 65);
        // Report 0 is the write command. In report 1, indexes 7 and 9 land at memory addresses 8
        // and 10, because the data after the leading 0x00 is written from address 2.
        const Bytes data = module.ReceivedReports().at(1);
        EXPECT_EQ(data[7], c.address8);
        EXPECT_EQ(data[9], c.address10);
        EXPECT_EQ(module.MemoryBytes()[8], c.address8);
        EXPECT_EQ(module.MemoryBytes()[10], c.address10);
    }
}

TEST_F(ModuleLinkTest, RefusesValuesItCannotStoreAndSendsNothing) {
    struct Case {
        const char* name;
        std::function<int(ModuleLink&)> command;
        const char* message;
    };
    // Debounce must be 10 to 255, parameters are checked against 0 to 255 (tested on the first and
    // third), the slot must be 0 to 63 (shown to the user as KEY-1 to KEY-64), and 3 is not a
    // known ActionType. Each refusal reports its own message.
    const Case cases[] = {
        {"debounce 256", [](ModuleLink& l) { return l.WriteParameters(0, 0, 0, 256); },
         "注意，按键消抖值不能大于255 MS"},
        {"debounce 9", [](ModuleLink& l) { return l.WriteParameters(0, 0, 0, 9); },
         "注意，按键消抖值不能小于10 MS"},
        {"index 256", [](ModuleLink& l) { return l.WriteParameters(256, 0, 0, 40); },
         "注意，参数值超出范围"},
        {"index -1", [](ModuleLink& l) { return l.WriteParameters(0, 0, -1, 40); },
         "注意，参数值超出范围"},
        {"slot 64", [](ModuleLink& l) { return l.WriteKeyRecord(64, ActionType::Keyboard, {}); },
         "注意，按键编号必须在 KEY-1 到 KEY-64 之间"},
        {"slot -1", [](ModuleLink& l) { return l.WriteKeyRecord(-1, ActionType::Keyboard, {}); },
         "注意，按键编号必须在 KEY-1 到 KEY-64 之间"},
        {"type 3",
         [](ModuleLink& l) { return l.WriteKeyRecord(1, static_cast<ActionType>(3), {}); },
         "注意，按键动作类型无效"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        m_reporter.Clear();
        EXPECT_LT(c.command(*m_link), 0);
        EXPECT_EQ(m_reporter.Messages(), Messages{c.message});
        // No call reaches the module, so every check happens before anything is sent.
        EXPECT_TRUE(m_module.Calls().empty());
    }
    // The limits themselves are accepted.
    EXPECT_EQ(m_link->WriteParameters(0, 0, 0, 255), 65);
    EXPECT_EQ(m_link->WriteParameters(0, 0, 0, 10), 65);
    EXPECT_EQ(m_link->WriteKeyRecord(63, ActionType::Keyboard, {}), 65);
}

}  // namespace
}  // namespace vantrel
