#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/MessageText.h"
#include "core/Reporter.h"
#include "device/CommandBlock.h"
#include "device/HidPort.h"

namespace vantrel {

inline constexpr std::string_view kCommandWriteErrorText = VANTREL_TRANSLATE_NOOP(
    "Messages", "写命令错误，请检查模块是否在线，或者重新点击查找设备再试。");
inline constexpr std::string_view kDataWriteErrorText =
    VANTREL_TRANSLATE_NOOP("Messages", "写数据错误");
inline constexpr std::string_view kDataReadErrorText =
    VANTREL_TRANSLATE_NOOP("Messages", "读数据错误");

/// Sends `block` to the module and then moves its data phase in pieces of at
/// most 64 bytes: written from `data` when the block's direction is a write,
/// read into `data` (1000 ms per piece) when it is a read, not moved at all
/// for any other direction.
///
/// Every buffer handed to the device is padded with zeros to the full output
/// report. `data` holds at least `block.dataLength` bytes; for a write its
/// byte 0 is the report number 0x00.
///
/// Returns the result of the last device call: a byte count (0 when a read
/// timed out, which is not an error here and leaves the buffer untouched
/// where nothing arrived) or, on failure, the negative result after showing
/// exactly one message through `reporter`. A failure ends the transfer.
/// Allocates nothing.
int TransferCommand(HidDevice& device, Reporter& reporter, CommandBlock block,
                    std::span<std::uint8_t> data);

}  // namespace vantrel
