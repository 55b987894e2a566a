#pragma once

// Texts the tool shows to the operator.
//
// The core keeps them as UTF-8 Chinese constants. Each one is written as
// VANTREL_TRANSLATE_NOOP("Messages", "..."): for the compiler that is the text
// itself; lupdate reads it as QT_TRANSLATE_NOOP (translations/CMakeLists.txt
// tells it so), and the GUI's reporter looks every message up in the
// translation context "Messages".

#include <string>
#include <string_view>
#include <vector>

#define VANTREL_TRANSLATE_NOOP(context, text) text

namespace vantrel {

/// `pattern` with every "%1" ... "%9" replaced by the argument of that number
/// (the first argument is %1). The arguments are put in as they are, in one
/// pass, so an argument holding "%2" stays as it is. A number without an
/// argument, and a "%" not followed by 1-9, stay in the text.
std::string FillMessage(std::string_view pattern, const std::vector<std::string>& args);

}  // namespace vantrel
