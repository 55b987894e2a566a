#pragma once

// What the module holds, read back from it, in words: the parameters, the
// action of each key slot, and the profile that writes the same again.

#include <string>
#include <vector>

#include "core/Language.h"
#include "device/ModuleReadBack.h"

namespace vantrel {

/// What the memory read holds, line by line, in `language`: the
/// parameters (addresses 2-13), each value with its meaning, when they were
/// read; then "KEY-N = description" for each of the first `slotCount` key
/// slots that was read, as the log shows a key write (a record that is no
/// action of the pages shows its bytes).
std::vector<std::string> DescribeModuleMemory(const ModuleMemoryRead& memory, int slotCount,
                                              Language language);

/// Why reading stopped, in `language` ("the module does not answer reads at
/// address 64"...). Empty when it did not stop early, or when the reason was
/// reported already (an invalid module, a failed transfer).
std::string DescribeReadStop(const ModuleMemoryRead& memory, Language language);

/// 0-based key slots, in order, as key names: runs as "KEY-13 … KEY-64",
/// single slots as "KEY-2", joined by ", ".
std::string SlotRangeText(const std::vector<int>& keySlots);

/// The message that some of the first `slotCount` key slots could not be
/// read, which and why, in `language`; empty when all were read or the
/// reason was reported already.
std::string DescribeUnreadSlots(const ModuleMemoryRead& memory, int slotCount, Language language);

/// The profile of what the memory read holds: the parameters (when the
/// profile can express them) and every one of the first `slotCount` key slots
/// that was read, each with its description as a comment. Applied, it writes
/// the same parameters and records again (trigger level and addresses 8 and
/// 10 excepted: the comments at the top say what they hold). `source` names
/// the module in the first comment.
std::string MemoryToProfile(const ModuleMemoryRead& memory, int slotCount,
                            const std::string& source, Language language);

}  // namespace vantrel
