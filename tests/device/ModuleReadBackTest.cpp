/*
 * Checks ReadModuleMemory and CheckWrittenBytes against a VirtualModule whose faults decide how it
 * answers read commands. ReadModuleMemory works through a ModuleLink and reads from address 0 in
 * 64-byte blocks. It reports how far the bytes are known and why it stopped, and each
 * parameterised case pairs an answer kind with the expected stop, read addresses and reporter
 * messages. CheckWrittenBytes compares what the link recorded as written with a read-back, naming
 * each differing byte and listing the bytes the module could not answer as unread. A link forgets
 * its recorded writes on every OpenModule, so each fixture opens before it writes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/Reporter.h"
#include "device/CommandBlock.h"
#include "device/ModuleLink.h"
#include "device/ModuleReadBack.h"
#include "device/VirtualModule.h"
#include "support/PatternMemory.h"

namespace vantrel {
namespace {

using Answer = EmulatedModule::ReadAnswer;
using Stop = ModuleMemoryRead::Stop;
using Messages = std::vector<std::string>;

/// The read commands the module received: their addresses, in order.
std::vector<std::uint32_t> ReadAddresses(const VirtualModule& module) {
    std::vector<std::uint32_t> addresses;
    for (const auto& report : module.ReceivedReports()) {
        // Reports that do not decode, and blocks of any other direction, are skipped, so only read
        // commands contribute an address.
        const std::optional<CommandBlock> block = CommandBlock::Decode(report);
        if (block && block->direction == kDirectionRead) {
            addresses.push_back(block->address);
        }
    }
    return addresses;
}

struct ReadCase {
    const char* name;
    Answer answer;
    VirtualModule::Faults faults;
    // Written over byte 0 after the pattern fills memory; 0x00 makes the identity check fail, as
    // in InvalidModule.
    std::uint8_t marker;
    // The end passed to ReadModuleMemory.
    std::size_t end;
    Stop stop;
    // Counts whole blocks, so it can pass end: KeyTableEnd(30) expects 128 after the reads at 0
    // and 64.
    std::size_t knownEnd;
    // Where the read that ended early was aimed; cases that stop with None expect 0.
    std::uint32_t stopAddress;
    std::vector<std::uint32_t> reads;
    Messages messages;
};

class ReadModuleMemoryTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadModuleMemoryTest, ReadsWhatTheModuleAnswersAndSaysWhyItStopped) {
    const ReadCase& c = GetParam();
    VirtualModule module;
    module.MemoryBytes() = test::PatternMemory();
    module.MemoryBytes()[0] = c.marker;
    VirtualModule::Faults faults = c.faults;
    // c.answer overrides any readAnswer in c.faults, so the answer column alone picks how the
    // module answers.
    faults.readAnswer = c.answer;
    module.SetFaults(faults);
    RecordingReporter reporter;
    ModuleLink link(module, reporter);
    ASSERT_TRUE(link.OpenModule());

    const ModuleMemoryRead memory = ReadModuleMemory(link, c.end);
    EXPECT_EQ(memory.stop, c.stop);
    EXPECT_EQ(memory.knownEnd, c.knownEnd);
    EXPECT_EQ(memory.stopAddress, c.stopAddress);
    EXPECT_EQ(ReadAddresses(module), c.reads);
    EXPECT_EQ(reporter.Messages(), c.messages);
    // What counts as read is what the module holds there.
    EXPECT_TRUE(std::equal(memory.bytes.begin(),
                           memory.bytes.begin() + static_cast<std::ptrdiff_t>(memory.knownEnd),
                           module.MemoryBytes().begin()));
}

// The key table for all kMaxSlots slots; in the cases this takes four block reads and ends at 256.
const std::size_t kWholeTable = KeyTableEnd(kMaxSlots);

// A silent stop (TimedOut, IgnoresAddress, ShortAnswer) keeps what came before without a message,
// while Failed and InvalidModule each report exactly one. ShortIdentity stops at the 40-byte
// answer length, and InvalidModule keeps nothing after its single read.
INSTANTIATE_TEST_SUITE_P(
    Answers, ReadModuleMemoryTest,
    ::testing::Values(
        ReadCase{"IdentityOnly", Answer::AnyAddress, {}, 0x5A, 64, Stop::None, 64, 0, {0}, {}},
        ReadCase{"WholeTable",
                 Answer::AnyAddress,
                 {},
                 0x5A,
                 kWholeTable,
                 Stop::None,
                 256,
                 0,
                 {0, 64, 128, 192},
                 {}},
        ReadCase{"PartOfTheTable",
                 Answer::AnyAddress,
                 {},
                 0x5A,
                 KeyTableEnd(30),
                 Stop::None,
                 128,
                 0,
                 {0, 64},
                 {}},
        ReadCase{"IgnoresTheAddress",
                 Answer::IgnoresAddress,
                 {},
                 0x5A,
                 kWholeTable,
                 Stop::IgnoresAddress,
                 64,
                 64,
                 {0, 64},
                 {}},
        ReadCase{"AnswersTheFirstBlockOnly",
                 Answer::FirstBlockOnly,
                 {},
                 0x5A,
                 kWholeTable,
                 Stop::TimedOut,
                 64,
                 64,
                 {0, 64},
                 {}},
        ReadCase{"ShortIdentity",
                 Answer::AnyAddress,
                 {.readLength = 40},
                 0x5A,
                 kWholeTable,
                 Stop::ShortAnswer,
                 40,
                 0,
                 {0},
                 {}},
        ReadCase{"SecondReadFails",
                 Answer::AnyAddress,
                 {.readFailsAt = 2},
                 0x5A,
                 kWholeTable,
                 Stop::Failed,
                 64,
                 64,
                 {0, 64},
                 {"读数据错误"}},
        ReadCase{"InvalidModule",
                 Answer::AnyAddress,
                 {},
                 0x00,
                 kWholeTable,
                 Stop::InvalidModule,
                 0,
                 0,
                 {0},
                 {"此模块非法，请检查！"}}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(ReadModuleMemory, FirstBlockOnlyModuleStillAnswersTheIdentityRead) {
    // A module of this kind is what every module is known to be: the
    // identity read must work on it exactly as before.
    VirtualModule module;
    module.SetFaults({.readAnswer = Answer::FirstBlockOnly});
    RecordingReporter reporter;
    ModuleLink link(module, reporter);
    ASSERT_TRUE(link.OpenModule());
    ModuleLink::IdentityBuffer identity{};
    int received = 0;
    // received is the byte count of the answer; 64 shows that the whole identity block came back,
    // even though this module answers no later block.
    EXPECT_TRUE(link.ReadIdentity(identity, received));
    EXPECT_EQ(received, 64);
    EXPECT_TRUE(std::equal(identity.begin(), identity.begin() + 64, module.MemoryBytes().begin()));
}

class CheckWrittenBytesTest : public ::testing::Test {
protected:
    // Replaces every fault with one that sets only the read answer, then opens, which also clears
    // the link's record of written bytes.
    void Open(Answer answer) {
        m_module.SetFaults({.readAnswer = answer});
        ASSERT_TRUE(m_link.OpenModule());
    }

    VirtualModule m_module;
    RecordingReporter m_reporter;
    // Declared after the module and the reporter so both are constructed before the link that
    // takes them.
    ModuleLink m_link{m_module, m_reporter};
};

TEST_F(CheckWrittenBytesTest, WhatWasWrittenReadsBackTheSame) {
    Open(Answer::AnyAddress);
    ASSERT_GT(m_link.WriteParameters(1, 3, 0, 25), 0);
    ASSERT_GT(m_link.WriteKeyRecord(40, ActionType::Mouse, {0x01, 0x00}), 0);
    // Twelve parameter bytes plus one three-byte key record.
    EXPECT_EQ(m_link.WrittenBytes().size(), 12u + 3u);
    // WrittenBytes is looked up by module address. Slot 40's record starts at 28 + 3 × 40 = 148,
    // and for a mouse action its first byte is 0x40 plus the slot, 0x68.
    EXPECT_EQ(m_link.WrittenBytes().at(28 + 3 * 40), 0x40 + 40);

    const WriteCheck check = CheckWrittenBytes(m_link);
    EXPECT_TRUE(check.differences.empty());
    EXPECT_TRUE(check.unread.empty());
}

TEST_F(CheckWrittenBytesTest, EveryByteThatReadsBackOtherwiseIsNamed) {
    Open(Answer::AnyAddress);
    ASSERT_GT(m_link.WriteKeyRecord(0, ActionType::Keyboard, {0x00, 0x3A}), 0);
    ASSERT_GT(m_link.WriteKeyRecord(20, ActionType::Keyboard, {0x00, 0x3B}), 0);
    // A module that did not keep two of the bytes.
    m_module.MemoryBytes()[29] = 0x55;
    // Address 90 is slot 20's third byte (28 + 60 + 2), written as 0x3B; address 29 is slot 0's
    // second byte, written as 0x00.
    m_module.MemoryBytes()[28 + 60 + 2] = 0x00;

    const WriteCheck check = CheckWrittenBytes(m_link);
    // Differences come back in address order.
    ASSERT_EQ(check.differences.size(), 2u);
    EXPECT_EQ(check.differences[0].address, 29u);
    EXPECT_EQ(check.differences[0].written, 0x00);
    EXPECT_EQ(check.differences[0].read, 0x55);
    EXPECT_EQ(check.differences[1].address, 90u);
    EXPECT_EQ(check.differences[1].written, 0x3B);
    EXPECT_EQ(check.differences[1].read, 0x00);
}

TEST_F(CheckWrittenBytesTest, BytesBeyondWhatTheModuleAnswersAreUnreadNotEqual) {
    for (const Answer answer : {Answer::IgnoresAddress, Answer::FirstBlockOnly}) {
        SCOPED_TRACE(static_cast<int>(answer));
        // Each pass reopens, which drops the previous pass's writes, so unread lists only this
        // pass's bytes.
        Open(answer);
        ASSERT_GT(m_link.WriteKeyRecord(2, ActionType::Keyboard, {0x00, 0x04}), 0);
        ASSERT_GT(m_link.WriteKeyRecord(12, ActionType::Keyboard, {0x00, 0x05}), 0);
        const WriteCheck check = CheckWrittenBytes(m_link);
        EXPECT_TRUE(check.differences.empty());
        // Slot 2 lies at 34..36, inside the first block, and reads back equal. Slot 12 lies at
        // 64..66, past what either answer kind returns, so those addresses are unread rather than
        // different.
        EXPECT_EQ(check.unread, (std::vector<std::uint32_t>{64, 65, 66}));
    }
}

TEST_F(CheckWrittenBytesTest, OnlyConfirmedWritesCountAndANewOpenForgetsThem) {
    Open(Answer::AnyAddress);
    // This also replaces the read answer Open set; only the first data write fails, so the retry
    // lands.
    m_module.SetFaults({.dataWriteFailsAt = 1});
    EXPECT_LT(m_link.WriteKeyRecord(3, ActionType::Keyboard, {0x00, 0x04}), 0);
    // A write that fails is not recorded.
    EXPECT_TRUE(m_link.WrittenBytes().empty());
    ASSERT_GT(m_link.WriteKeyRecord(3, ActionType::Keyboard, {0x00, 0x04}), 0);
    EXPECT_FALSE(m_link.WrittenBytes().empty());
    ASSERT_TRUE(m_link.OpenModule());
    EXPECT_TRUE(m_link.WrittenBytes().empty());
}

}  // namespace
}  // namespace vantrel
