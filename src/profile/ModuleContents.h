#pragma once

// What the module holds, read back from it, in words: the parameters, the
// action of each key slot, and the profile that writes the same again.

#include <string>
#include <vector>

#include "core/Language.h"
#include "device/ModuleReadBack.h"

namespace vantrel {

/// The parameter lines of the memory read (addresses 2-13), each value with
/// its meaning, in `language`. Empty when the parameters were not read.
std::vector<std::string> DescribeParameters(const ModuleMemoryRead& memory, Language language);

/// "KEY-N = description" for each of the first `slotCount` key slots that was
/// read, as the log shows a key write; a record that is no action of the
/// pages shows its bytes.
std::vector<std::string> DescribeKeys(const ModuleMemoryRead& memory, int slotCount);

/// The first `slotCount` key slots (0-based) whose records were not read.
std::vector<int> UnreadSlots(const ModuleMemoryRead& memory, int slotCount);

/// Why reading stopped, in `language` ("the module does not answer reads at
/// address 64"...). Empty when it did not stop early, or when the reason was
/// reported already (an invalid module, a failed transfer).
std::string DescribeReadStop(const ModuleMemoryRead& memory, Language language);

/// "KEY-13 … KEY-64" or "KEY-13": a run of 0-based slots as key names. The
/// slots are given in order.
std::string SlotRangeText(const std::vector<int>& keySlots);

/// The message that `keySlots` (0-based, in order) could not be read and why,
/// in `language`; empty when there are none.
std::string DescribeUnreadSlots(const ModuleMemoryRead& memory, const std::vector<int>& keySlots,
                                Language language);

/// The profile of what the memory read holds: the parameters (when the
/// profile can express them) and every one of the first `slotCount` key slots
/// that was read, each with its description as a comment. Applied, it writes
/// the same parameters and records again (trigger level and addresses 8 and
/// 10 excepted: the comments at the top say what they hold). `source` names
/// the module in the first comment.
std::string MemoryToProfile(const ModuleMemoryRead& memory, int slotCount,
                            const std::string& source, Language language);

}  // namespace vantrel
