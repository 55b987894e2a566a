/*
 * Builds, serialises and parses the 28-byte command report sent before each HID data phase. Read
 * and Write set the direction and read flag. Encode writes the report number, the signature, the
 * little-endian length, four single bytes and the big-endian address, and leaves the 12 reserved
 * bytes zero. Decode drops the report number and hands the rest to DecodeReceived, which checks
 * the signature and reads the fields back in the same byte orders.
 */
#include "device/CommandBlock.h"

namespace vantrel {

namespace {

constexpr std::uint8_t kSignature[3] = {0x53, 0x42, 0x43};  // "SBC"

}  // namespace

CommandBlock CommandBlock::Read(std::uint32_t length, std::uint32_t address) {
    CommandBlock block;
    block.dataLength = length;
    block.direction = kDirectionRead;
    // Read and Write differ only in direction and read flag; the command code and the fixed byte
    // keep their defaults.
    block.readFlag = 0x01;
    block.address = address;
    return block;
}

CommandBlock CommandBlock::Write(std::uint32_t length, std::uint32_t address) {
    CommandBlock block;
    block.dataLength = length;
    block.direction = kDirectionWrite;
    block.readFlag = 0x00;
    block.address = address;
    return block;
}

CommandBlock::Bytes CommandBlock::Encode() const {
    Bytes bytes{};
    bytes[0] = 0x00;
    bytes[1] = kSignature[0];
    bytes[2] = kSignature[1];
    bytes[3] = kSignature[2];
    for (int i = 0; i < 4; ++i) {
        // The length goes little-endian, so 65 gives 41 00 00 00 at offsets 4 to 7.
        bytes[4 + i] = static_cast<std::uint8_t>(dataLength >> (8 * i));
    }
    bytes[8] = direction;
    bytes[9] = commandCode;
    bytes[10] = readFlag;
    bytes[11] = fixed;
    for (int i = 0; i < 4; ++i) {
        // The address goes big-endian, so 0x1234 gives 00 00 12 34 at offsets 12 to 15. Offsets 16
        // to 27 stay zero from the value-initialised array.
        bytes[12 + i] = static_cast<std::uint8_t>(address >> (8 * (3 - i)));
    }
    return bytes;
}

std::optional<CommandBlock> CommandBlock::Decode(std::span<const std::uint8_t> report) {
    if (report.empty()) {
        return std::nullopt;
    }
    // Skips the report number; the length and signature checks are left to DecodeReceived.
    return DecodeReceived(report.subspan(1));
}

std::optional<CommandBlock> CommandBlock::DecodeReceived(std::span<const std::uint8_t> content) {
    // Offsets into the block as the tool writes it, report number first.
    const auto at = [&](std::size_t offset) { return content[offset - 1]; };
    // 27 bytes are needed because the report number is absent. The reserved bytes are not checked,
    // and the direction, code, flag and fixed byte are taken as read.
    if (content.size() < kCommandBlockSize - 1 || at(1) != kSignature[0] ||
        at(2) != kSignature[1] || at(3) != kSignature[2]) {
        return std::nullopt;
    }
    CommandBlock block;
    block.dataLength = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        block.dataLength |= static_cast<std::uint32_t>(at(4 + i)) << (8 * i);
    }
    block.direction = at(8);
    block.commandCode = at(9);
    block.readFlag = at(10);
    block.fixed = at(11);
    block.address = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        block.address = (block.address << 8) | at(12 + i);
    }
    return block;
}

}  // namespace vantrel
