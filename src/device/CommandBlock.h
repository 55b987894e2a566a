#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace vantrel {

/// Sizes and timing of the module's HID traffic.
inline constexpr std::size_t kCommandBlockSize = 28;
/// Largest piece of a data phase handed to one HID call.
inline constexpr std::size_t kChunkSize = 64;
/// Every buffer written to the module: report number 0x00 and the 64-byte
/// output report, padded with zeros.
inline constexpr std::size_t kOutputReportSize = 1 + kChunkSize;
/// How long one read chunk waits for the module.
inline constexpr int kReadTimeoutMs = 1000;

/// Data flows from the module to the tool.
inline constexpr std::uint8_t kDirectionRead = 0x83;
/// Data flows from the tool to the module.
inline constexpr std::uint8_t kDirectionWrite = 0x03;
inline constexpr std::uint8_t kCommandCode = 0xFB;

/// The 28-byte command report sent before every data phase.
///
/// Layout: report number 0x00, the letters S B C, the data length as a
/// little-endian 32-bit value, the direction, the command code, the read flag,
/// a fixed 0x01, the start address in the module's configuration memory as a
/// big-endian 32-bit value, and 12 reserved bytes (zero).
struct CommandBlock {
    std::uint32_t dataLength = 0;
    std::uint8_t direction = kDirectionWrite;
    std::uint8_t commandCode = kCommandCode;
    std::uint8_t readFlag = 0x00;
    std::uint8_t fixed = 0x01;
    std::uint32_t address = 0;

    using Bytes = std::array<std::uint8_t, kCommandBlockSize>;

    /// A read of `length` bytes from `address`.
    static CommandBlock Read(std::uint32_t length, std::uint32_t address);
    /// A write of `length` buffer bytes (report number included) to `address`.
    static CommandBlock Write(std::uint32_t length, std::uint32_t address);

    Bytes Encode() const;
    /// The block at the start of `report` (report number first), or nothing
    /// when the report is too short or lacks the S B C signature.
    static std::optional<CommandBlock> Decode(std::span<const std::uint8_t> report);
    /// The block at the start of an output report as the module receives it:
    /// the HID driver has dropped the report number, so it begins with S B C.
    static std::optional<CommandBlock> DecodeReceived(std::span<const std::uint8_t> content);

    bool operator==(const CommandBlock&) const = default;
};

}  // namespace vantrel
