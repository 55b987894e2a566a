#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vantrel {

/// One HID interface as the platform enumerates it.
struct HidDeviceInfo {
    std::string path;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    int interfaceNumber = -1;  ///< -1 when the platform reports none
    std::uint16_t usagePage = 0;
    std::uint16_t usage = 0;
    std::string serialNumber;  ///< UTF-8; empty when the device reports none
};

/// An open HID interface. Closing happens when the object is destroyed.
class HidDevice {
public:
    virtual ~HidDevice() = default;
    /// hid_write: bytes written, or negative on failure.
    virtual int Write(std::span<const std::uint8_t> data) = 0;
    /// hid_read_timeout: bytes read, 0 on time-out, negative on failure.
    virtual int ReadTimeout(std::span<std::uint8_t> data, int timeoutMs) = 0;
};

/// The few hidapi calls the tool makes, behind one small interface: the real
/// hidapi and the virtual module both implement it.
class HidPort {
public:
    virtual ~HidPort() = default;
    /// hid_init: 0 on success, negative on failure.
    virtual int Init() = 0;
    /// hid_exit. Called once by the owner of the port when it is done.
    virtual void Exit() = 0;
    /// hid_enumerate / hid_free_enumeration, in enumeration order.
    virtual std::vector<HidDeviceInfo> Enumerate(std::uint16_t vendorId,
                                                 std::uint16_t productId) = 0;
    /// hid_open_path: the open device, or null on failure.
    virtual std::unique_ptr<HidDevice> OpenPath(const std::string& path) = 0;
    /// Why the last OpenPath failed, as far as the platform says (may be empty).
    virtual std::string LastOpenError() const { return {}; }
};

}  // namespace vantrel
