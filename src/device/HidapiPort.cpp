#include "device/HidapiPort.h"

#include <hidapi/hidapi.h>

namespace vantrel {

namespace {

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

/// hidapi's wide-character texts as UTF-8. wchar_t is UTF-16 on Windows and
/// UTF-32 elsewhere; both are handled, invalid units become U+FFFD.
std::string WideToUtf8(const wchar_t* text) {
    std::string out;
    if (text == nullptr) {
        return out;
    }
    for (const wchar_t* p = text; *p != 0; ++p) {
        char32_t c = static_cast<char32_t>(*p);
        if constexpr (sizeof(wchar_t) == 2) {
            c &= 0xFFFF;
            if (c >= 0xD800 && c <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(p[1]) - 0xDC00);
                ++p;
            } else if (c >= 0xD800 && c <= 0xDFFF) {
                c = 0xFFFD;
            }
        } else if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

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
    const std::unique_ptr<hid_device_info, EnumerationDeleter> list(
        hid_enumerate(vendorId, productId));
    for (const hid_device_info* info = list.get(); info != nullptr; info = info->next) {
        HidDeviceInfo entry;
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
        m_lastOpenError = WideToUtf8(hid_error(nullptr));
        return nullptr;
    }
    m_lastOpenError.clear();
    return std::make_unique<HidapiDevice>(device);
}

std::unique_ptr<HidPort> MakeHidapiPort() {
    return std::make_unique<HidapiPort>();
}

}  // namespace vantrel
