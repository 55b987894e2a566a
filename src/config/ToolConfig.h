#pragma once

// Draft interface of the tool configuration; the configuration work fills it in.

#include <filesystem>
#include <optional>
#include <string>

#include "core/Reporter.h"

namespace vantrel {

class IniFile;

/// The six integers the tool reads from its configuration file.
struct ToolConfig {
    int UartBaud = 0;
    int WorkMode = 0;
    int PinTring = 0;
    int KeyHold = 0;
    int KeyDelay = 0;
    int KeyNum = 0;
};

}  // namespace vantrel
