#pragma once

#include <cstddef>
#include <cstdint>

#include "device/EmulatedModule.h"

namespace vantrel::test {

/// A valid module's memory whose every byte differs from the factory's and
/// from its neighbours, so that any byte a command writes, or a block read
/// from the wrong address, shows.
inline EmulatedModule::Memory PatternMemory() {
    EmulatedModule::Memory memory{};
    for (std::size_t i = 0; i < memory.size(); ++i) {
        memory[i] = static_cast<std::uint8_t>(i ^ 0xA5);
    }
    memory[0] = 0x5A;
    return memory;
}

}  // namespace vantrel::test
