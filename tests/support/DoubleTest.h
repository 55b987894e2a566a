#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "support/ModuleDouble.h"
#include "support/PatternMemory.h"

namespace vantrel::test {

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
