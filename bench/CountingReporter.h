#pragma once

#include <string_view>

#include "core/Reporter.h"

namespace vantrel::bench {

/// Counts messages instead of keeping them, so that a long run stays flat.
class CountingReporter : public Reporter {
public:
    void ShowMessage(std::string_view) override { ++m_count; }
    int Count() const { return m_count; }

private:
    int m_count = 0;
};

}  // namespace vantrel::bench
