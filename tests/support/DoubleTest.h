#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "support/ModuleDouble.h"

namespace vantrel::test {

/// A valid module's memory whose every byte differs from the factory's and
/// from its neighbours, so that any byte a command writes shows.
inline EmulatedModule::Memory PatternMemory() {
    EmulatedModule::Memory memory{};
    for (std::size_t i = 0; i < memory.size(); ++i) {
        memory[i] = static_cast<std::uint8_t>(i ^ 0xA5);
    }
    memory[0] = 0x5A;
    return memory;
}

/// A test with the module double in place. Where umockdev cannot run, the
/// test is skipped with the reason, never passed.
class DoubleTest : public ::testing::Test {
protected:
    /// The layout this test's double has.
    virtual DoubleLayout Layout() const { return {}; }

    void SetUp() override {
        m_double = std::make_unique<ModuleDouble>(Layout());
        if (!m_double->Problem().empty()) {
            GTEST_SKIP() << m_double->Problem();
        }
    }

    ModuleDouble& Double() { return *m_double; }

private:
    std::unique_ptr<ModuleDouble> m_double;
};

}  // namespace vantrel::test
