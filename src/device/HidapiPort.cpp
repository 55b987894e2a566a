/*
 * Adapts hidapi to the HidPort interface. Init and Exit forward to hid_init and hid_exit.
 * Enumerate copies each node of hidapi's linked device list into a HidDeviceInfo value, and the
 * list is freed when Enumerate returns. OpenPath wraps a successful hid_device in an HidapiDevice
 * that closes it on destruction. A failed OpenPath keeps hidapi's error text for LastOpenError.
 */
#include "device/HidapiPort.h"

#include <hidapi/hidapi.h>

#include "core/Utf8.h"

namespace vantrel {

namespace {

/// hidapi's wide-character texts (null when there is none) as UTF-8.
std::string WideToUtf8(const wchar_t* text) {
    // A null pointer gives an empty string; any other text goes to the namespace-level converter,
    // which is named in full so it is not this overload.
    return text == nullptr ? std::string() : vantrel::WideToUtf8(std::wstring_view(text));
}

// Sole owner of one hid_device handle; with copying deleted, hid_close runs exactly once, when the
// object is destroyed.
class HidapiDevice : public HidDevice {
public:
    explicit HidapiDevice(hid_device* device) : m_device(device) {}
    ~HidapiDevice() override { hid_close(m_device); }
    HidapiDevice(const HidapiDevice&) = delete;
    HidapiDevice& operator=(const HidapiDevice&) = delete;

    int Write(std::span<const std::uint8_t> data) override {
        return hid_write(m_device, data.data(), data.size());
    }

    int ReadTimeout(std::span<std::uint8_t> data, int timeoutMs) override {
        return hid_read_timeout(m_device, data.data(), data.size(), timeoutMs);
    }

private:
    hid_device* m_device;
};

struct EnumerationDeleter {
    void operator()(hid_device_info* list) const { hid_free_enumeration(list); }
};

}  // namespace

int HidapiPort::Init() {
    return hid_init();
}

void HidapiPort::Exit() {
    hid_exit();
}

std::vector<HidDeviceInfo> HidapiPort::Enumerate(std::uint16_t vendorId, std::uint16_t productId) {
    std::vector<HidDeviceInfo> entries;
    // The unique_ptr frees the list on every way out of the function, including a throwing
    // push_back.
    const std::unique_ptr<hid_device_info, EnumerationDeleter> list(
        hid_enumerate(vendorId, productId));
    for (const hid_device_info* info = list.get(); info != nullptr; info = info->next) {
        HidDeviceInfo entry;
        // A missing path becomes an empty string, since constructing std::string from null is
        // undefined.
        entry.path = info->path != nullptr ? info->path : "";
        entry.vendorId = info->vendor_id;
        entry.productId = info->product_id;
        entry.interfaceNumber = info->interface_number;
        entry.usagePage = info->usage_page;
        entry.usage = info->usage;
        entry.serialNumber = WideToUtf8(info->serial_number);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::unique_ptr<HidDevice> HidapiPort::OpenPath(const std::string& path) {
    hid_device* device = hid_open_path(path.c_str());
    if (device == nullptr) {
        // hid_error with no device gives hidapi's text for the last failure not tied to an open
        // device, which is the failed open.
        m_lastOpenError = WideToUtf8(hid_error(nullptr));
        return nullptr;
    }
    // Cleared on success, so LastOpenError never describes an earlier failed call.
    m_lastOpenError.clear();
    return std::make_unique<HidapiDevice>(device);
}

std::unique_ptr<HidPort> MakeHidapiPort() {
    return std::make_unique<HidapiPort>();
}

}  // namespace vantrel
