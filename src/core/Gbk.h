#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

/// Conversion between the program's UTF-8 text and the GBK code page (code
/// page 936) that the module's configuration file and the operator's typed
/// characters are measured in.
///
/// Both directions return nothing when the text cannot be converted: a
/// character that GBK has no code for, or bytes that are not valid in the
/// source encoding. They never throw and never crash on bad input.
std::optional<std::string> Utf8ToGbk(std::string_view utf8);
std::optional<std::string> GbkToUtf8(std::string_view gbk);

}  // namespace vantrel
