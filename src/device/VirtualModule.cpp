/*
 * Puts an emulated key module behind the HID port interface, with an inner `Device` class that
 * forwards each write and read back to its owning `VirtualModule`. Writes are split into command
 * writes and data writes by asking the emulated module whether it expects data. Each kind, and
 * reads, has its own counter, compared with the configured fault points to fail a chosen call.
 * Every call through an open device can be recorded, and each open request, opened path and open
 * device is counted. Devices hold a reference to their module, so the module must outlive them.
 */
#include "device/VirtualModule.h"

#include <algorithm>

namespace vantrel {

namespace {

// OpenPath accepts only this prefix followed by an index below the current interface count, the
// same paths Enumerate lists.
constexpr const char* kPathPrefix = "virtual-module:";

}  // namespace

class VirtualModule::Device : public HidDevice {
public:
    // The count rises on construction and falls on destruction, so OpenDeviceCount tells how many
    // devices are still alive.
    explicit Device(VirtualModule& module) : m_module(module) { ++m_module.m_openDevices; }
    ~Device() override { --m_module.m_openDevices; }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    int Write(std::span<const std::uint8_t> data) override { return m_module.DeviceWrite(data); }
    int ReadTimeout(std::span<std::uint8_t> data, int timeoutMs) override {
        return m_module.DeviceRead(data, timeoutMs);
    }

private:
    VirtualModule& m_module;
};

VirtualModule::VirtualModule() : VirtualModule(std::make_unique<EmulatedModule>()) {}

VirtualModule::VirtualModule(std::unique_ptr<EmulatedModule> module)
    : m_module(std::move(module)) {}

VirtualModule::~VirtualModule() = default;

std::unique_ptr<VirtualModule> VirtualModule::WithImageFile(const std::filesystem::path& imageFile,
                                                            Reporter& reporter, ImageUse use) {
    std::unique_ptr<EmulatedModule> module =
        EmulatedModule::WithImageFile(imageFile, reporter, use);
    if (!module) {
        return nullptr;
    }
    return std::make_unique<VirtualModule>(std::move(module));
}

int VirtualModule::Init() {
    return m_faults.initFails ? -1 : 0;
}

void VirtualModule::Exit() {
    ++m_exitCount;
}

std::vector<HidDeviceInfo> VirtualModule::Enumerate(std::uint16_t vendorId,
                                                    std::uint16_t productId) {
    std::vector<HidDeviceInfo> entries;
    if (m_faults.initFails) {
        return entries;
    }
    // A zero id matches anything: Enumerate(0, 0) lists every interface, while a nonzero id that
    // differs from the module's lists none.
    if ((vendorId != 0 && vendorId != kVendorId) || (productId != 0 && productId != kProductId)) {
        return entries;
    }
    for (std::size_t i = 0; i < m_interfaces.size(); ++i) {
        HidDeviceInfo entry;
        // The index is the entry's position, not its interface number: the default {1, 2} gives
        // "virtual-module:0" and "virtual-module:1".
        entry.path = kPathPrefix + std::to_string(i);
        entry.vendorId = kVendorId;
        entry.productId = kProductId;
        entry.interfaceNumber = m_interfaces[i];
        entry.usagePage = 0xFF00;
        entry.usage = 0x01;
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::unique_ptr<HidDevice> VirtualModule::OpenPath(const std::string& path) {
    // Kept before the fault check, so refused and unknown paths appear in OpenRequests too.
    m_openRequests.push_back(path);
    if (m_faults.openFails) {
        m_lastOpenError = "virtual module: open refused";
        return nullptr;
    }
    bool known = false;
    for (std::size_t i = 0; i < m_interfaces.size(); ++i) {
        known = known || path == kPathPrefix + std::to_string(i);
    }
    if (!known) {
        m_lastOpenError = "virtual module: no such device: " + path;
        return nullptr;
    }
    // Cleared on success, so LastOpenError only describes the most recent OpenPath call.
    m_lastOpenError.clear();
    m_openedPaths.push_back(path);
    return std::make_unique<Device>(*this);
}

void VirtualModule::SetInterfaces(std::vector<int> interfaceNumbers) {
    m_interfaces = std::move(interfaceNumbers);
}

void VirtualModule::SetFaults(const Faults& faults) {
    m_faults = faults;
    m_module->SetReadAnswer(faults.readAnswer);
    // Resetting the counters makes each fault point count from this call: `dataWriteFailsAt = 1`
    // fails the very next data write.
    m_commandWrites = 0;
    m_dataWrites = 0;
    m_reads = 0;
}

std::vector<std::vector<std::uint8_t>> VirtualModule::ReceivedReports() const {
    std::vector<std::vector<std::uint8_t>> reports;
    for (const Call& call : m_calls) {
        // Reads are left out, and so are refused writes, which carry a negative result.
        if (call.kind == Call::Kind::Write && call.result >= 0) {
            reports.push_back(call.bytes);
        }
    }
    return reports;
}

void VirtualModule::Record(Call call) {
    if (m_recording) {
        m_calls.push_back(std::move(call));
    }
}

int VirtualModule::DeviceWrite(std::span<const std::uint8_t> data) {
    int result = static_cast<int>(data.size());
    // Checked first, so a short or long buffer fails without touching any counter.
    if (data.size() != kOutputReportSize) {
        // A driver that wants complete output reports refuses anything else.
        result = -1;
    } else if (m_module->ExpectsData()) {
        // Pre-increment makes the counter 1-based; the failing write also ends the command in
        // progress.
        if (++m_dataWrites == m_faults.dataWriteFailsAt) {
            m_module->EndCommand();
            result = -1;
        } else if (m_dataWrites == m_faults.dataLostAt) {
            // Taken as sent, and not kept: the module lets the command go.
            m_module->EndCommand();
        } else if (!m_module->Receive(data.subspan(1))) {
            result = -1;
        }
    } else if (++m_commandWrites == m_faults.commandWriteFailsAt) {
        m_module->EndCommand();
        result = -1;
    } else {
        // The driver sends the report without its report number.
        [[maybe_unused]] const bool started = m_module->Receive(data.subspan(1));
    }
    if (m_recording) {
        Record({Call::Kind::Write, std::vector<std::uint8_t>(data.begin(), data.end()), data.size(),
                0, result});
    }
    return result;
}

int VirtualModule::DeviceRead(std::span<std::uint8_t> data, int timeoutMs) {
    int result = 0;
    // Every read counts, including timed-out ones and those that find no report waiting.
    if (++m_reads == m_faults.readFailsAt) {
        m_module->EndCommand();
        result = -1;
    } else if (!m_faults.readTimesOut) {
        // With no input report waiting, the result stays 0 and `data` is left untouched, as on a
        // timeout.
        if (const std::optional<EmulatedModule::InputReport> report = m_module->NextInputReport()) {
            // The module sends one 64-byte input report; the caller takes what
            // fits.
            std::size_t copied = std::min(data.size(), report->size());
            if (m_faults.readLength > 0) {
                // With `readLength` 10, a 65-byte buffer and a 64-byte report, only 10 bytes are
                // copied and returned.
                copied = std::min(copied, static_cast<std::size_t>(m_faults.readLength));
            }
            std::copy_n(report->begin(), copied, data.begin());
            result = static_cast<int>(copied);
        }
    }
    if (m_recording) {
        // A failed read has a negative result and records no bytes.
        const std::size_t returned = result > 0 ? static_cast<std::size_t>(result) : 0;
        Record({Call::Kind::Read, std::vector<std::uint8_t>(data.begin(), data.begin() + returned),
                data.size(), timeoutMs, result});
    }
    return result;
}

}  // namespace vantrel
