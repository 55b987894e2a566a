#pragma once

#include <memory>

#include "device/HidPort.h"

namespace vantrel {

/// The port over the platform's HID driver, through hidapi. Every hidapi
/// resource it hands out is owned: the enumeration list is freed before
/// Enumerate returns, and an opened device is closed when its HidDevice is
/// destroyed.
class HidapiPort : public HidPort {
public:
    int Init() override;
    void Exit() override;
    std::vector<HidDeviceInfo> Enumerate(std::uint16_t vendorId, std::uint16_t productId) override;
    std::unique_ptr<HidDevice> OpenPath(const std::string& path) override;
    std::string LastOpenError() const override { return m_lastOpenError; }

private:
    std::string m_lastOpenError;
};

/// The real port, for callers that only know the interface.
std::unique_ptr<HidPort> MakeHidapiPort();

}  // namespace vantrel
