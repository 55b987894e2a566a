#pragma once

// Reading back what the module holds. The identity read (64 bytes from
// address 0) is the one read every module answers, and it carries the
// parameters (addresses 2-13) and the records of KEY-1 ... KEY-12 (addresses
// 28-63). The same read command aimed further on may be answered, may be
// answered from address 0 whatever it names, or may not be answered at all:
// the reader finds out which, and never takes a block it cannot trust.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "device/ModuleLink.h"

namespace vantrel {

/// Addresses the tool can read: the key table of 64 slots ends at 220, and
/// the reads go in blocks of 64.
inline constexpr std::size_t kReadableSize = 256;

/// The key slots whose records the identity block carries: KEY-1 ... KEY-12.
inline constexpr int kIdentitySlots =
    static_cast<int>((kIdentityLength - kKeyTableAddress) / kKeyRecordSize);

/// The parameters as the module holds them.
struct ModuleParameters {
    std::uint8_t baud = 0;
    std::uint8_t workMode = 0;
    std::uint8_t triggerLevel = 0;
    std::uint8_t longPress = 0;  ///< 0 repeat, 1 no repeat
    std::uint8_t address8 = 0;
    std::uint8_t address10 = 0;
    std::uint8_t debounceMs = 0;
};

/// What the tool could read of the module's memory.
struct ModuleMemoryRead {
    /// Why reading ended before the end asked for.
    enum class Stop {
        None,            ///< everything asked for was read
        InvalidModule,   ///< the identity block lacks the marker (reported)
        TimedOut,        ///< the module did not answer a read at all
        ShortAnswer,     ///< the module sent fewer bytes than asked
        IgnoresAddress,  ///< a read away from address 0 brought the identity block again
        Failed,          ///< a transfer failed (reported)
    };

    std::array<std::uint8_t, kReadableSize> bytes{};
    std::size_t knownEnd = 0;  ///< the bytes of addresses below this were read
    Stop stop = Stop::None;
    std::uint32_t stopAddress = 0;  ///< the address of the read that ended it

    bool Valid() const { return stop != Stop::InvalidModule && stop != Stop::Failed; }
    /// Whether the bytes from `address` on were read, from a valid module.
    bool Known(std::size_t address, std::size_t length = 1) const {
        return Valid() && address + length <= knownEnd;
    }
    /// Whether the parameter block (addresses 2-13) was read.
    bool ParametersKnown() const { return Known(kParameterAddress, kParameterBytes); }
    /// Whether the record of the 0-based `slot` was read.
    bool SlotKnown(int slot) const { return Known(KeyRecordAddress(slot), kKeyRecordSize); }
    KeyRecordBytes Record(int slot) const;
    /// The parameter block's values; meaningful when ParametersKnown().
    ModuleParameters Parameters() const {
        return {bytes[kBaudAddress],      bytes[kWorkModeAddress], bytes[kTriggerLevelAddress],
                bytes[kLongPressAddress], bytes[kAddress8],        bytes[kAddress10],
                bytes[kDebounceAddress]};
    }
};

/// Reads the identity block (an invalid module is reported as find-module
/// reports it, and ends the read), then, while the addresses below `end` are
/// not all read, the following blocks of 64 bytes with the same command. It
/// stops at the first block that times out, comes back short (its bytes are
/// kept), comes back as the identity block again, or fails.
ModuleMemoryRead ReadModuleMemory(ModuleLink& link, std::size_t end);

/// One byte that reads back otherwise than it was written.
struct ByteDifference {
    std::uint32_t address = 0;
    std::uint8_t written = 0;
    std::uint8_t read = 0;
};

/// The bytes this link wrote, read back.
struct WriteCheck {
    ModuleMemoryRead memory;
    std::vector<ByteDifference> differences;  ///< in address order
    std::vector<std::uint32_t> unread;        ///< written addresses that could not be read
};

/// Reads back every address `link` wrote to (ModuleLink::WrittenBytes) and
/// compares. An address beyond what the tool can read counts as unread.
WriteCheck CheckWrittenBytes(ModuleLink& link);

}  // namespace vantrel
