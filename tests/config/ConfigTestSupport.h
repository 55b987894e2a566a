#pragma once

#include <string>
#include <string_view>

#include "config/IniFile.h"
#include "support/TestFiles.h"

namespace vantrel::test {

/// An entry line holding the scrambled form of `text`.
inline std::string Entry(std::string_view key, std::string_view text) {
    return std::string(key) + "=" + ScrambledCopy(text);
}

}  // namespace vantrel::test
