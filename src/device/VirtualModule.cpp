#include "device/VirtualModule.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "core/MessageText.h"
#include "core/PathText.h"
#include "core/SafeFile.h"

namespace vantrel {

namespace {

constexpr const char* kPathPrefix = "virtual-module:";

//: %1 is the image file, %2 what the platform said.
constexpr std::string_view kImageCreateFailedText =
    VANTREL_TRANSLATE_NOOP("Messages", "无法创建模拟模块映像文件：%1（%2）");
//: %1 is the image file, %2 why it cannot be used.
constexpr std::string_view kImageUnusableText =
    VANTREL_TRANSLATE_NOOP("Messages", "无法使用模拟模块映像文件：%1（%2）");
//: %1 is the image file, %2 its size and %3 the size it should have, in bytes.
constexpr std::string_view kImageSizeWrongText =
    VANTREL_TRANSLATE_NOOP("Messages", "模拟模块映像文件大小错误：%1 有 %2 字节，应为 %3 字节");

}  // namespace

class VirtualModule::Device : public HidDevice {
public:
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

VirtualModule::VirtualModule() : m_memory(FactoryMemory()) {}

VirtualModule::~VirtualModule() = default;

VirtualModule::Memory VirtualModule::FactoryMemory() {
    Memory memory{};
    memory[0] = 0x5A;
    constexpr std::uint8_t kParameters[12] = {0x02, 0x04, 0x00, 0x00, 0x01, 0x00,
                                              0x80, 0x00, 0x38, 0x00, 0x28, 0x00};
    std::copy(std::begin(kParameters), std::end(kParameters), memory.begin() + 2);
    for (std::size_t i = 0; i < 30; ++i) {
        memory[28 + 3 * i] = 0x03;
        memory[28 + 3 * i + 1] = 0x00;
        memory[28 + 3 * i + 2] = static_cast<std::uint8_t>(0x3A + i);
    }
    return memory;
}

std::unique_ptr<VirtualModule> VirtualModule::WithImageFile(const std::filesystem::path& imageFile,
                                                            Reporter& reporter) {
    auto module = std::make_unique<VirtualModule>();
    module->m_imageFile = imageFile;

    // Another tool may be creating the image at this moment: the lock makes
    // one of them create it and the other read it.
    std::string error;
    std::optional<FileLock> lock = FileLock::Acquire(imageFile, error);
    if (!lock) {
        reporter.ShowPatternMessage(kImageUnusableText, {PathToUtf8(imageFile), error});
        return nullptr;
    }
    const FileContent image = ReadFileBounded(imageFile, kMemorySize);
    switch (image.state) {
        case FileContent::State::Missing:
            if (!module->SaveImage()) {
                reporter.ShowPatternMessage(kImageCreateFailedText,
                                            {PathToUtf8(imageFile), module->m_lastSaveError});
                return nullptr;
            }
            return module;
        case FileContent::State::TooLarge:
            reporter.ShowPatternMessage(
                kImageSizeWrongText,
                {PathToUtf8(imageFile), std::to_string(image.size), std::to_string(kMemorySize)});
            return nullptr;
        case FileContent::State::Refused:
            reporter.ShowPatternMessage(kImageUnusableText, {PathToUtf8(imageFile), image.error});
            return nullptr;
        case FileContent::State::Read:
            break;
    }
    if (!module->TakeImage(image.bytes)) {
        reporter.ShowPatternMessage(kImageSizeWrongText,
                                    {PathToUtf8(imageFile), std::to_string(image.bytes.size()),
                                     std::to_string(kMemorySize)});
        return nullptr;
    }
    return module;
}

bool VirtualModule::TakeImage(std::string_view bytes) {
    if (bytes.size() != kMemorySize) {
        return false;
    }
    std::transform(bytes.begin(), bytes.end(), m_memory.begin(),
                   [](char c) { return static_cast<std::uint8_t>(c); });
    return true;
}

bool VirtualModule::ReloadImage() {
    const FileContent image = ReadFileBounded(*m_imageFile, kMemorySize);
    if (!image.IsRead() || !TakeImage(image.bytes)) {
        m_lastSaveError = image.IsRead() ? PathToUtf8(*m_imageFile) + " is no longer a memory image"
                                         : image.error;
        return false;
    }
    return true;
}

int VirtualModule::Init() {
    ++m_initCount;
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
    if ((vendorId != 0 && vendorId != kVendorId) || (productId != 0 && productId != kProductId)) {
        return entries;
    }
    for (std::size_t i = 0; i < m_interfaces.size(); ++i) {
        HidDeviceInfo entry;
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
    m_lastOpenError.clear();
    m_openedPaths.push_back(path);
    return std::make_unique<Device>(*this);
}

void VirtualModule::SetInterfaces(std::vector<int> interfaceNumbers) {
    m_interfaces = std::move(interfaceNumbers);
}

void VirtualModule::SetFaults(const Faults& faults) {
    m_faults = faults;
    m_commandWrites = 0;
    m_dataWrites = 0;
    m_reads = 0;
}

std::vector<std::vector<std::uint8_t>> VirtualModule::ReceivedReports() const {
    std::vector<std::vector<std::uint8_t>> reports;
    for (const Call& call : m_calls) {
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
    if (data.size() != kOutputReportSize) {
        // A driver that wants complete output reports refuses anything else.
        result = -1;
    } else if (m_phase && m_phase->direction == kDirectionWrite) {
        if (++m_dataWrites == m_faults.dataWriteFailsAt) {
            m_phase.reset();
            result = -1;
        } else if (!StoreDataReport(data)) {
            result = -1;
        }
    } else if (++m_commandWrites == m_faults.commandWriteFailsAt) {
        m_phase.reset();
        result = -1;
    } else {
        StartCommand(data);
    }
    if (m_recording) {
        Record({Call::Kind::Write, std::vector<std::uint8_t>(data.begin(), data.end()), data.size(),
                0, result});
    }
    return result;
}

int VirtualModule::DeviceRead(std::span<std::uint8_t> data, int timeoutMs) {
    int result = 0;
    if (++m_reads == m_faults.readFailsAt) {
        m_phase.reset();
        result = -1;
    } else if (!m_faults.readTimesOut && m_phase && m_phase->direction == kDirectionRead) {
        // The module sends one 64-byte input report; the caller takes what fits.
        const std::size_t sent = std::min(m_phase->remaining, kChunkSize);
        std::size_t copied = std::min(data.size(), kChunkSize);
        if (m_faults.readLength > 0) {
            copied = std::min(copied, static_cast<std::size_t>(m_faults.readLength));
        }
        for (std::size_t i = 0; i < copied; ++i) {
            const std::size_t address = m_phase->address + i;
            data[i] = i < sent && address < kMemorySize ? m_memory[address] : 0;
        }
        m_phase->address += sent;
        m_phase->remaining -= sent;
        if (m_phase->remaining == 0) {
            m_phase.reset();
        }
        result = static_cast<int>(copied);
    }
    if (m_recording) {
        const std::size_t returned = result > 0 ? static_cast<std::size_t>(result) : 0;
        Record({Call::Kind::Read, std::vector<std::uint8_t>(data.begin(), data.begin() + returned),
                data.size(), timeoutMs, result});
    }
    return result;
}

void VirtualModule::StartCommand(std::span<const std::uint8_t> report) {
    m_phase.reset();
    const std::optional<CommandBlock> block = CommandBlock::Decode(report);
    if (!block || block->commandCode != kCommandCode || block->dataLength == 0) {
        return;
    }
    if (block->direction == kDirectionRead && m_imageFile) {
        // The image is the module's memory, which other tools may have written
        // to since: a read answers from what it holds now. It is replaced in
        // one step, so it is never seen half written. (A write reads it under
        // the lock, report by report.)
        [[maybe_unused]] const bool reloaded = ReloadImage();
    }
    if (block->direction == kDirectionRead || block->direction == kDirectionWrite) {
        m_phase = Phase{block->direction, block->dataLength, block->address};
    }
}

bool VirtualModule::StoreDataReport(std::span<const std::uint8_t> report) {
    // With an image, the memory is read, changed and saved under the image's
    // lock, so that tools writing to the same image never lose each other's
    // writes. A data report that cannot be stored changes nothing.
    std::optional<FileLock> lock;
    if (m_imageFile) {
        lock = FileLock::Acquire(*m_imageFile, m_lastSaveError);
        if (!lock || !ReloadImage()) {
            m_phase.reset();
            return false;
        }
    }
    // The first byte of each piece of the data phase is the report number.
    const std::size_t piece = std::min(m_phase->remaining, kChunkSize);
    const std::size_t content = piece - 1;
    for (std::size_t i = 0; i < content; ++i) {
        const std::size_t address = m_phase->address + i;
        if (address < kMemorySize) {
            m_memory[address] = report[1 + i];
        }
    }
    m_phase->address += content;
    m_phase->remaining -= piece;
    if (m_phase->remaining == 0) {
        m_phase.reset();
    }
    return content == 0 || !m_imageFile || SaveImage();
}

bool VirtualModule::SaveImage() {
    const FileOutcome saved = WriteFileAtomically(
        *m_imageFile,
        std::string_view(reinterpret_cast<const char*>(m_memory.data()), m_memory.size()));
    m_lastSaveError = saved.Error();
    return saved.Ok();
}

}  // namespace vantrel
