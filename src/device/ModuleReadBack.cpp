/*
 * Reads the module's memory through a ModuleLink: first the identity read, then further 64-byte
 * blocks with the same command until the end asked for, stopping on a failed, unanswered, short or
 * echoed block, with knownEnd marking how far the bytes can be trusted. CheckWrittenBytes reads
 * back up to the highest address the link recorded as written and sorts each written byte into
 * matching, differing or unread.
 */
#include "device/ModuleReadBack.h"

#include <algorithm>

namespace vantrel {

KeyRecordBytes ModuleMemoryRead::Record(int slot) const {
    const std::size_t address = KeyRecordAddress(slot);
    KeyRecordBytes record{};
    // A slot past the readable bytes gives an all-zero record; slot 63 ends at 220, within 256.
    if (address + kKeyRecordSize <= bytes.size()) {
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(address), kKeyRecordSize,
                    record.begin());
    }
    return record;
}

ModuleMemoryRead ReadModuleMemory(ModuleLink& link, std::size_t end) {
    using Stop = ModuleMemoryRead::Stop;
    ModuleMemoryRead memory;
    // Clamping keeps every later copy inside the 256-byte array.
    end = std::min(end, memory.bytes.size());

    ModuleLink::IdentityBuffer identity{};
    int received = 0;
    if (!link.ReadIdentity(identity, received)) {
        // A negative result means the transfer failed; anything else without the marker is an
        // invalid module.
        memory.stop = received < 0 ? Stop::Failed : Stop::InvalidModule;
        return memory;
    }
    std::copy_n(identity.begin(), kIdentityLength, memory.bytes.begin());
    memory.knownEnd = static_cast<std::size_t>(std::max(received, 0));
    if (memory.knownEnd < kIdentityLength) {
        memory.stop = Stop::ShortAnswer;
        return memory;
    }

    for (std::size_t address = kIdentityLength; address < end; address += kIdentityLength) {
        ModuleLink::Block block{};
        const int count = link.ReadBlock(static_cast<std::uint32_t>(address), block);
        // Holds the last address tried; reset to 0 once everything asked for was read.
        memory.stopAddress = static_cast<std::uint32_t>(address);
        if (count < 0) {
            memory.stop = Stop::Failed;
            return memory;
        }
        if (count == 0) {
            memory.stop = Stop::TimedOut;
            return memory;
        }
        // A module that takes no notice of the address answers every read
        // with its identity block, marker first. Real contents of a later
        // block can equal all 64 identity bytes only by contrivance.
        if (std::equal(block.begin(), block.end(), memory.bytes.begin())) {
            memory.stop = Stop::IgnoresAddress;
            return memory;
        }
        const std::size_t taken =
            std::min<std::size_t>(static_cast<std::size_t>(count), kIdentityLength);
        std::copy_n(block.begin(), taken,
                    memory.bytes.begin() + static_cast<std::ptrdiff_t>(address));
        memory.knownEnd = address + taken;
        if (taken < kIdentityLength) {
            memory.stop = Stop::ShortAnswer;
            return memory;
        }
    }
    memory.stopAddress = 0;
    return memory;
}

WriteCheck CheckWrittenBytes(ModuleLink& link) {
    const std::map<std::uint32_t, std::uint8_t>& written = link.WrittenBytes();
    WriteCheck check;
    // One past the highest written address: with 120 the highest, end is 121, so blocks at 0 and
    // 64 are read. With nothing written, only the identity block is read.
    const std::size_t end = written.empty() ? 0 : std::size_t{written.rbegin()->first} + 1;
    check.memory = ReadModuleMemory(link, end);
    for (const auto& [address, byte] : written) {
        if (!check.memory.Known(address)) {
            check.unread.push_back(address);
        } else if (check.memory.bytes[address] != byte) {
            check.differences.push_back({address, byte, check.memory.bytes[address]});
        }
    }
    return check;
}

}  // namespace vantrel
