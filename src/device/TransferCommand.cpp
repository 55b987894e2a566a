/*
 * Sends one command block to the device as a single zero-padded output report, then moves the
 * block's data phase through the same device in chunks, each written as its own padded report or
 * read straight into the caller's buffer. The first negative device result ends the transfer after
 * one message to the reporter; otherwise the last device result is returned.
 */
#include "device/TransferCommand.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace vantrel {

namespace {

/// Writes `bytes` as one complete output report, padded with zeros.
int WriteReport(HidDevice& device, std::span<const std::uint8_t> bytes) {
    // The array is value-initialised, so every byte past `bytes.size()` stays zero and forms the
    // padding.
    std::array<std::uint8_t, kOutputReportSize> report{};
    std::copy(bytes.begin(), bytes.end(), report.begin());
    return device.Write(report);
}

}  // namespace

int TransferCommand(HidDevice& device, Reporter& reporter, CommandBlock block,
                    std::span<std::uint8_t> data) {
    // Checked before anything is sent, so the later `subspan` calls never run past `data` and a
    // short buffer leaves no report on the device.
    if (data.size() < block.dataLength) {
        throw std::invalid_argument("TransferCommand: data buffer shorter than the data phase");
    }

    const CommandBlock::Bytes command = block.Encode();
    int result = WriteReport(device, command);
    if (result < 0) {
        reporter.ShowMessage(kCommandWriteErrorText);
        return result;
    }

    std::size_t remaining = block.dataLength;
    std::size_t offset = 0;
    while (remaining != 0) {
        // With a chunk size of 64, a `dataLength` of 150 gives pieces of 64, 64 and 22 bytes at
        // offsets 0, 64 and 128.
        const std::size_t chunk = std::min(remaining, kChunkSize);
        remaining -= chunk;
        const std::span<std::uint8_t> piece = data.subspan(offset, chunk);
        if (block.direction == kDirectionWrite) {
            result = WriteReport(device, piece);
            if (result < 0) {
                reporter.ShowMessage(kDataWriteErrorText);
                return result;
            }
        } else if (block.direction == kDirectionRead) {
            result = device.ReadTimeout(piece, kReadTimeoutMs);
            if (result < 0) {
                reporter.ShowMessage(kDataReadErrorText);
                return result;
            }
        }
        offset += chunk;
    }
    // When `dataLength` is 0, or the direction is neither read nor write, this is still the
    // command write's result.
    return result;
}

}  // namespace vantrel
