#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "device/CommandBlock.h"

namespace vantrel::test {

using Bytes = std::vector<std::uint8_t>;

/// A complete output report as the module receives it: the given leading
/// bytes, zero-padded to 65.
inline Bytes Report(std::initializer_list<std::uint8_t> leading) {
    Bytes report(leading);
    report.resize(kOutputReportSize, 0x00);
    return report;
}

inline Bytes Report(const Bytes& leading) {
    Bytes report(leading);
    report.resize(kOutputReportSize, 0x00);
    return report;
}

/// The command report of a write of `length` buffer bytes to `address`.
inline Bytes WriteCommand(std::uint8_t length, std::uint8_t address) {
    return Report({0x00, 0x53, 0x42, 0x43, length, 0x00, 0x00, 0x00, 0x03, 0xFB, 0x00, 0x01, 0x00,
                   0x00, 0x00, address});
}

}  // namespace vantrel::test
