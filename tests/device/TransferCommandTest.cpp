/*
 * Tests CommandBlock encoding and TransferCommand, which writes the encoded block as one report
 * and then moves the block's data phase between the module and the caller's buffer. The fixture's
 * VirtualModule holds 0, 1, 2, ... in memory and logs every call, so read results show their
 * source addresses and the call log shows the chunking: 64 bytes per read and one padded report
 * per write chunk. The result is the count of the last call, 0 on a read timeout, or -1 after a
 * failure that reported exactly one message. A buffer shorter than the data phase throws before
 * any call.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "DeviceTestSupport.h"
#include "core/Reporter.h"
#include "device/TransferCommand.h"
#include "device/VirtualModule.h"

namespace vantrel {
namespace {

using test::Bytes;
using test::Report;
using Kind = VirtualModule::Call::Kind;

TEST(CommandBlockTest, EncodesLengthLittleEndianAndAddressBigEndian) {
    struct Case {
        const char* name;
        CommandBlock block;
        Bytes expected;
    };
    CommandBlock odd = CommandBlock::Write(0x01020304, 0x0A0B0C0D);
    // Distinct values in every byte of length and address, plus a direction no constructor sets,
    // make any misplaced byte or dropped field show.
    odd.direction = 0x42;
    const Case cases[] = {
        {"identity read",
         CommandBlock::Read(64, 0),
         {0x00, 0x53, 0x42, 0x43, 0x40, 0x00, 0x00, 0x00, 0x83, 0xFB, 0x01, 0x01, 0x00, 0x00, 0x00,
          0x00}},
        {"key write slot 63",
         CommandBlock::Write(4, 217),
         {0x00, 0x53, 0x42, 0x43, 0x04, 0x00, 0x00, 0x00, 0x03, 0xFB, 0x00, 0x01, 0x00, 0x00, 0x00,
          0xD9}},
        {"wide fields",
         odd,
         {0x00, 0x53, 0x42, 0x43, 0x04, 0x03, 0x02, 0x01, 0x42, 0xFB, 0x00, 0x01, 0x0A, 0x0B, 0x0C,
          0x0D}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes expected = c.expected;
        expected.resize(kCommandBlockSize, 0x00);  // reserved bytes stay zero
        const CommandBlock::Bytes encoded = c.block.Encode();
        EXPECT_EQ(Bytes(encoded.begin(), encoded.end()), expected);
        // Decode must return the same block, unknown direction included.
        EXPECT_EQ(CommandBlock::Decode(encoded), c.block);
    }
    Bytes unsigned_(kCommandBlockSize, 0x00);
    EXPECT_FALSE(CommandBlock::Decode(unsigned_).has_value());
}

/// A virtual module whose memory holds 0, 1, 2, ... so that reads show which
/// addresses they came from.
class TransferTest : public ::testing::Test {
protected:
    TransferTest() {
        // Memory bytes are uint8, so the sequence wraps after 255.
        std::iota(m_module.MemoryBytes().begin(), m_module.MemoryBytes().end(), 0);
        // Opens the first entry the virtual module enumerates.
        m_device = m_module.OpenPath(m_module.Enumerate(0, 0).at(0).path);
    }

    int Transfer(const CommandBlock& block, std::span<std::uint8_t> data) {
        return TransferCommand(*m_device, m_reporter, block, data);
    }

    /// Kinds and lengths of the calls after the command report.
    std::vector<std::pair<Kind, std::size_t>> DataCalls() const {
        std::vector<std::pair<Kind, std::size_t>> calls;
        // Starts at 1 to skip the command report.
        for (std::size_t i = 1; i < m_module.Calls().size(); ++i) {
            calls.emplace_back(m_module.Calls()[i].kind, m_module.Calls()[i].length);
        }
        return calls;
    }

    VirtualModule m_module;
    RecordingReporter m_reporter;
    std::unique_ptr<HidDevice> m_device;
};

TEST_F(TransferTest, DataPhaseMovesInChunksOfAtMost64Bytes) {
    struct Case {
        const char* name;
        CommandBlock block;
        std::vector<std::pair<Kind, std::size_t>> dataCalls;
        int result;
    };
    CommandBlock noDirection = CommandBlock::Write(65, 0);
    noDirection.direction = 0x00;
    // Reads go in 64-byte calls, and the result is the last call's count (1 for 65). Each write
    // chunk goes as a 65-byte report. A zero length or an unknown direction sends only the
    // command.
    const Case cases[] = {
        {"no data phase", CommandBlock::Write(0, 2), {}, 65},
        {"read 64", CommandBlock::Read(64, 0), {{Kind::Read, 64}}, 64},
        {"read 65", CommandBlock::Read(65, 0), {{Kind::Read, 64}, {Kind::Read, 1}}, 1},
        {"write 64", CommandBlock::Write(64, 100), {{Kind::Write, 65}}, 65},
        {"write 65", CommandBlock::Write(65, 100), {{Kind::Write, 65}, {Kind::Write, 65}}, 65},
        {"unknown direction", noDirection, {}, 65},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_module.ClearCalls();
        // 130 bytes covers every case's data phase, so no case throws.
        std::vector<std::uint8_t> data(130, 0xEE);
        EXPECT_EQ(Transfer(c.block, data), c.result);
        ASSERT_FALSE(m_module.Calls().empty());
        const CommandBlock::Bytes command = c.block.Encode();
        EXPECT_EQ(m_module.Calls()[0].bytes, Report(Bytes(command.begin(), command.end())));
        EXPECT_EQ(DataCalls(), c.dataCalls);
        for (const auto& call : m_module.Calls()) {
            if (call.kind == Kind::Read) {
                // Every read waits 1000 ms.
                EXPECT_EQ(call.timeoutMs, 1000);
            }
        }
        EXPECT_TRUE(m_reporter.Messages().empty());
    }
}

TEST_F(TransferTest, ReadFillsTheBufferInPlaceChunkAfterChunk) {
    std::vector<std::uint8_t> data(70, 0xEE);
    // Reading 65 bytes from address 16 takes a full chunk and then a 1-byte chunk, so the result
    // is 1 and data[i] holds 16 + i.
    EXPECT_EQ(Transfer(CommandBlock::Read(65, 16), data), 1);
    for (std::size_t i = 0; i < 65; ++i) {
        ASSERT_EQ(data[i], 16 + i) << "offset " << i;
    }
    // Bytes past the data phase are not touched.
    EXPECT_EQ(data[65], 0xEE);
}

TEST_F(TransferTest, WriteChunksAreSentPaddedToAFullReport) {
    std::vector<std::uint8_t> data(65);
    std::iota(data.begin(), data.end(), 0x80);
    data[0] = 0x00;
    Transfer(CommandBlock::Write(65, 0), data);
    const auto reports = m_module.ReceivedReports();
    // The command report plus two data chunks; the second carries only data[64], padded to a full
    // report.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[1], Report(Bytes(data.begin(), data.begin() + 64)));
    EXPECT_EQ(reports[2], Report({data[64]}));
}

TEST_F(TransferTest, ReadTimeOutIsSilentAndLeavesTheBuffer) {
    VirtualModule::Faults faults;
    faults.readTimesOut = true;
    m_module.SetFaults(faults);
    std::vector<std::uint8_t> data(64, 0xEE);
    // A timeout returns 0 with no message and leaves the buffer as it was.
    EXPECT_EQ(Transfer(CommandBlock::Read(64, 0), data), 0);
    EXPECT_EQ(data, std::vector<std::uint8_t>(64, 0xEE));
    EXPECT_TRUE(m_reporter.Messages().empty());
}

TEST_F(TransferTest, FailureShowsOneMessageAndEndsTheTransfer) {
    struct Case {
        const char* name;
        VirtualModule::Faults faults;
        CommandBlock block;
        std::size_t calls;  ///< including the failing one
        const char* message;
    };
    // 130 bytes is three chunks of 64, 64 and 2, so a failure at chunk 1 or 2 leaves the later
    // chunks unsent; calls counts the command report too.
    const Case cases[] = {
        {"command write",
         {.commandWriteFailsAt = 1},
         CommandBlock::Write(130, 0),
         1,
         "写命令错误，请检查模块是否在线，或者重新点击查找设备再试。"},
        {"first write chunk",
         {.dataWriteFailsAt = 1},
         CommandBlock::Write(130, 0),
         2,
         "写数据错误"},
        {"middle write chunk",
         {.dataWriteFailsAt = 2},
         CommandBlock::Write(130, 0),
         3,
         "写数据错误"},
        {"middle read chunk", {.readFailsAt = 2}, CommandBlock::Read(130, 0), 3, "读数据错误"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_module.ClearCalls();
        m_module.SetFaults(c.faults);
        m_reporter.Clear();
        std::vector<std::uint8_t> data(130, 0x00);
        EXPECT_EQ(Transfer(c.block, data), -1);
        EXPECT_EQ(m_module.Calls().size(), c.calls);
        EXPECT_EQ(m_reporter.Messages(), std::vector<std::string>{c.message});
    }
}

TEST_F(TransferTest, RefusesABufferShorterThanTheDataPhase) {
    std::vector<std::uint8_t> data(3);
    // The length is checked before any report is sent: a 4-byte data phase against a 3-byte
    // buffer.
    EXPECT_THROW(Transfer(CommandBlock::Write(4, 28), data), std::invalid_argument);
    EXPECT_TRUE(m_module.Calls().empty());
}

}  // namespace
}  // namespace vantrel
