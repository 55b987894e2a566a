// Fuzzes the virtual module through its port interface, as the tool's
// transport talks to it (no image file). The input is a run of operations on
// one open device, each an operation byte (its low two bits) and operands:
//
//   0  write: a length byte L, then the L bytes written (zeros where the
//      input ends)
//   1  read: a length byte L, the read's buffer size
//   2  transfer: a command block and its data phase through TransferCommand:
//      a direction byte (0 write, 1 read, any other: that direction byte), the
//      data length (2 bytes, little-endian, up to 2047), the address (4 bytes,
//      big-endian) and, for a write, the data (zeros where the input ends)
//   3  a byte of settings: bit 0 opens the device again, bit 1 turns the call
//      record off (clear: on), bits 2-5 set failure points (the next command
//      write, data write or read fails, or reads time out), bits 6-7 how the
//      module answers reads (1 from address 0 whatever the address, 2 only
//      within the first 64 bytes, else from the address)
//
// Besides crashes and sanitizer findings it checks the module's promises:
// - only complete output reports (65 bytes) are received; without a failure
//   point every one is, and reads give at most one 64-byte report;
// - a transfer fails with exactly one message, and succeeds without one;
// - while nothing but transfers have been written, no failure point was set
//   and the module answers reads at their address, a write transfer reads back: each 64-byte piece
//   of the data phase stores its bytes after the first at the address, in order.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/Reporter.h"
#include "device/CommandBlock.h"
#include "device/TransferCommand.h"
#include "device/VirtualModule.h"

namespace {

using namespace vantrel;

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

/// Hands out the input's bytes, zeros once it ends.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_bytes(data, size) {}
    bool Empty() const { return m_bytes.empty(); }
    std::uint8_t Byte() {
        if (m_bytes.empty()) {
            return 0;
        }
        const std::uint8_t byte = m_bytes.front();
        m_bytes = m_bytes.subspan(1);
        return byte;
    }
    std::vector<std::uint8_t> Bytes(std::size_t count) {
        std::vector<std::uint8_t> bytes(count);
        const std::size_t taken = std::min(count, m_bytes.size());
        std::copy_n(m_bytes.begin(), taken, bytes.begin());
        m_bytes = m_bytes.subspan(taken);
        return bytes;
    }

private:
    std::span<const std::uint8_t> m_bytes;
};

class Session {
public:
    Session() { Open(); }

    void Write(Input& input) {
        const std::vector<std::uint8_t> report = input.Bytes(input.Byte());
        const int result = m_device->Write(report);
        if (report.size() != kOutputReportSize) {
            Check(result == -1);
        } else {
            Check(result == static_cast<int>(kOutputReportSize) || (m_faults && result == -1));
        }
        m_onlyTransfers = false;
    }

    void Read(Input& input) {
        std::vector<std::uint8_t> buffer(input.Byte());
        const int result = m_device->ReadTimeout(buffer, kReadTimeoutMs);
        const auto most = static_cast<int>(std::min(buffer.size(), kChunkSize));
        Check(result <= most && (result >= 0 || (m_faults && result == -1)));
    }

    void Transfer(Input& input) {
        const std::uint8_t direction = input.Byte();
        std::uint32_t length = input.Byte();
        length |= static_cast<std::uint32_t>(input.Byte() & 0x07) << 8;
        std::uint32_t address = 0;
        for (int i = 0; i < 4; ++i) {
            address = (address << 8) | input.Byte();
        }
        CommandBlock block = direction == 1 ? CommandBlock::Read(length, address)
                                            : CommandBlock::Write(length, address);
        if (direction > 1) {
            block.direction = direction;
        }
        std::vector<std::uint8_t> data = block.direction == kDirectionWrite
                                             ? input.Bytes(length)
                                             : std::vector<std::uint8_t>(length);

        RecordingReporter messages;
        const int result = TransferCommand(*m_device, messages, block, data);
        Check(messages.Messages().size() == (result < 0 ? 1u : 0u));
        Check(result >= 0 || m_faults);
        if (block.direction == kDirectionWrite && m_onlyTransfers && !m_faults) {
            CheckReadBack(data, address);
        }
    }

    void Settings(Input& input) {
        const std::uint8_t settings = input.Byte();
        if ((settings & 0x01) != 0) {
            m_device.reset();
            Open();
        }
        m_module.SetRecording((settings & 0x02) == 0);
        if ((settings & 0xFC) != 0) {
            VirtualModule::Faults faults;
            faults.commandWriteFailsAt = (settings & 0x04) != 0 ? 1 : 0;
            faults.dataWriteFailsAt = (settings & 0x08) != 0 ? 1 : 0;
            faults.readFailsAt = (settings & 0x10) != 0 ? 1 : 0;
            faults.readTimesOut = (settings & 0x20) != 0;
            switch (settings >> 6) {
                case 1:
                    faults.readAnswer = EmulatedModule::ReadAnswer::IgnoresAddress;
                    break;
                case 2:
                    faults.readAnswer = EmulatedModule::ReadAnswer::FirstBlockOnly;
                    break;
                default:
                    break;
            }
            m_module.SetFaults(faults);
            m_faults = true;
        }
    }

    void Finish() {
        Check(m_module.OpenDeviceCount() == 1);
        m_device.reset();
        Check(m_module.OpenDeviceCount() == 0);
    }

private:
    void Open() {
        const std::vector<HidDeviceInfo> entries =
            m_module.Enumerate(VirtualModule::kVendorId, VirtualModule::kProductId);
        Check(!entries.empty());
        m_device = m_module.OpenPath(entries.back().path);
        Check(m_device != nullptr);
    }

    /// What the write transfer of `data` stored at `address` reads back.
    void CheckReadBack(const std::vector<std::uint8_t>& data, std::uint32_t address) {
        std::vector<std::uint8_t> stored;
        for (std::size_t piece = 0; piece < data.size(); piece += kChunkSize) {
            const std::size_t end = std::min(piece + kChunkSize, data.size());
            stored.insert(stored.end(), data.begin() + static_cast<std::ptrdiff_t>(piece) + 1,
                          data.begin() + static_cast<std::ptrdiff_t>(end));
        }
        if (stored.empty()) {
            return;
        }
        const auto length = static_cast<std::uint32_t>(stored.size());
        std::vector<std::uint8_t> read(length);
        RecordingReporter messages;
        Check(TransferCommand(*m_device, messages, CommandBlock::Read(length, address), read) >= 0);
        for (std::size_t i = 0; i < stored.size(); ++i) {
            const std::uint64_t at = std::uint64_t{address} + i;
            Check(read[i] == (at < VirtualModule::kMemorySize ? stored[i] : 0));
        }
    }

    VirtualModule m_module;
    std::unique_ptr<HidDevice> m_device;
    bool m_faults = false;
    bool m_onlyTransfers = true;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input(data, size);
    Session session;
    while (!input.Empty()) {
        switch (input.Byte() & 0x03) {
            case 0:
                session.Write(input);
                break;
            case 1:
                session.Read(input);
                break;
            case 2:
                session.Transfer(input);
                break;
            default:
                session.Settings(input);
                break;
        }
    }
    session.Finish();
    return 0;
}
