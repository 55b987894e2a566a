#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Reporter.h"
#include "device/CommandBlock.h"
#include "device/EmulatedModule.h"
#include "device/HidPort.h"

namespace vantrel {

/// The key module behind the port interface, for trying the tool without the
/// device and for tests.
///
/// The module itself, its memory and its handling of commands, is the
/// emulated module; this port plays the HID driver in front of it. Every
/// buffer written must be a complete output report (65 bytes, report number
/// first), as the strictest HID drivers demand; the report number is dropped
/// and the rest handed to the module, and each read takes the module's next
/// input report.
///
/// It records every device call it receives, can offer any set of interfaces
/// and can be told to fail at chosen points. With an image file the module
/// keeps its memory there, so that several tools can share one virtual
/// module: saved after every data report, or once for a whole command
/// (HoldImage).
class VirtualModule : public HidPort {
public:
    static constexpr std::size_t kMemorySize = EmulatedModule::kMemorySize;
    static constexpr std::uint16_t kVendorId = 0x0B05;
    static constexpr std::uint16_t kProductId = 0x185F;
    using Memory = EmulatedModule::Memory;

    /// Failure points. The counted ones fail once, at the N-th such call after
    /// SetFaults (1 = the next one; 0 = never). A failed write is not received
    /// and ends the data phase in progress.
    struct Faults {
        bool initFails = false;  ///< Init fails and enumeration finds nothing
        bool openFails = false;  ///< OpenPath fails
        int commandWriteFailsAt = 0;
        int dataWriteFailsAt = 0;
        int dataLostAt = 0;  ///< the data write succeeds, and the module keeps none of it
        int readFailsAt = 0;
        bool readTimesOut = false;  ///< every read returns 0 and copies nothing
        int readLength = 0;         ///< above 0: every read returns only this many bytes
        /// How the module answers reads away from the identity block.
        EmulatedModule::ReadAnswer readAnswer = EmulatedModule::ReadAnswer::AnyAddress;
    };

    /// One call received through an open device.
    struct Call {
        enum class Kind { Write, Read };
        Kind kind = Kind::Write;
        std::vector<std::uint8_t> bytes;  ///< written buffer, or the bytes a read returned
        std::size_t length = 0;           ///< buffer length handed to the call
        int timeoutMs = 0;                ///< reads only
        int result = 0;
    };

    /// A new module: marker 0x5A, factory parameters and default key table;
    /// offers interfaces 1 and 2.
    VirtualModule();
    /// A module in front of `module` (which must not be null).
    explicit VirtualModule(std::unique_ptr<EmulatedModule> module);
    ~VirtualModule() override;
    VirtualModule(const VirtualModule&) = delete;
    VirtualModule& operator=(const VirtualModule&) = delete;

    /// The memory of a module fresh from the factory.
    static Memory FactoryMemory() { return EmulatedModule::FactoryMemory(); }

    using ImageUse = EmulatedModule::ImageUse;

    /// A module whose memory lives in `imageFile` (see
    /// EmulatedModule::WithImageFile: with ImageUse::ExistingOnly a missing
    /// image is refused and nothing is created); null, after a message, when
    /// the image cannot be used.
    static std::unique_ptr<VirtualModule> WithImageFile(const std::filesystem::path& imageFile,
                                                        Reporter& reporter,
                                                        ImageUse use = ImageUse::CreateIfMissing);

    // HidPort
    int Init() override;
    void Exit() override;
    std::vector<HidDeviceInfo> Enumerate(std::uint16_t vendorId, std::uint16_t productId) override;
    std::unique_ptr<HidDevice> OpenPath(const std::string& path) override;
    std::string LastOpenError() const override { return m_lastOpenError; }

    /// The interface numbers of the enumeration entries, in enumeration order
    /// (-1 for an entry without one). The default is {1, 2}.
    void SetInterfaces(std::vector<int> interfaceNumbers);
    void SetFaults(const Faults& faults);
    /// Turns the call record off (and back on), e.g. for long benchmark runs.
    void SetRecording(bool on) { m_recording = on; }

    Memory& MemoryBytes() { return m_module->MemoryBytes(); }
    const Memory& MemoryBytes() const { return m_module->MemoryBytes(); }

    const std::vector<Call>& Calls() const { return m_calls; }
    /// The buffers of the writes the module received (failed writes excluded).
    std::vector<std::vector<std::uint8_t>> ReceivedReports() const;
    void ClearCalls() { m_calls.clear(); }

    int ExitCount() const { return m_exitCount; }
    /// Paths asked for by OpenPath, in order, whether the open succeeded or not.
    const std::vector<std::string>& OpenRequests() const { return m_openRequests; }
    /// Paths opened successfully, in order.
    const std::vector<std::string>& OpenedPaths() const { return m_openedPaths; }
    /// Devices opened and not yet destroyed.
    int OpenDeviceCount() const { return m_openDevices; }
    /// Why the last save of the image file failed (empty when it did not).
    const std::string& LastSaveError() const { return m_module->LastImageError(); }

    /// For one command: the image is locked and read once, and what the
    /// command writes is saved once, by SaveHeldImage (see
    /// EmulatedModule::HoldImage). Without it every data report is saved at
    /// once, as the main window needs.
    [[nodiscard]] bool HoldImage() { return m_module->HoldImage(); }
    [[nodiscard]] bool SaveHeldImage() { return m_module->SaveHeldImage(); }

private:
    class Device;
    friend class Device;

    int DeviceWrite(std::span<const std::uint8_t> data);
    int DeviceRead(std::span<std::uint8_t> data, int timeoutMs);
    void Record(Call call);

    std::unique_ptr<EmulatedModule> m_module;
    std::vector<int> m_interfaces{1, 2};
    Faults m_faults;
    int m_commandWrites = 0;
    int m_dataWrites = 0;
    int m_reads = 0;
    bool m_recording = true;
    std::vector<Call> m_calls;
    int m_exitCount = 0;
    int m_openDevices = 0;
    std::vector<std::string> m_openRequests;
    std::vector<std::string> m_openedPaths;
    std::string m_lastOpenError;
};

}  // namespace vantrel
