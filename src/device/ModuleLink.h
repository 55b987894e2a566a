#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/Reporter.h"
#include "device/HidPort.h"
#include "editors/Action.h"

namespace vantrel {

/// The module connection and its command set. Owns the one open module
/// handle; closes it when it is replaced and at destruction, and shuts hidapi
/// down when it was initialised.
class ModuleLink {
public:
    ModuleLink(HidPort& port, Reporter& reporter);
    ~ModuleLink();
    ModuleLink(const ModuleLink&) = delete;
    ModuleLink& operator=(const ModuleLink&) = delete;

    bool OpenModule();
    bool IsOpen() const;

    using IdentityBuffer = std::array<std::uint8_t, 128>;
    bool ReadIdentity(IdentityBuffer& buffer);

    int WriteParameters(int baudIndex, int workModeIndex, int longPressIndex, int debounceMs);

    struct FactoryResetResult {
        int first = -1;   ///< parameter block transfer
        int second = -1;  ///< default key table, all of it
    };
    FactoryResetResult FactoryReset();

    int WriteKeyRecord(int slot, ActionType actionType, CodeBytes code);

private:
    HidPort& m_port;
    Reporter& m_reporter;
    std::unique_ptr<HidDevice> m_handle;
    bool m_initialised = false;
};

}  // namespace vantrel
