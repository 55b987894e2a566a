#include "device/EmulatedModule.h"

#include <algorithm>
#include <iterator>

#include "core/MessageText.h"
#include "core/PathText.h"
#include "core/SafeFile.h"
#include "device/CommandBlock.h"

namespace vantrel {

namespace {

//: %1 is the image file, %2 what the platform said.
constexpr std::string_view kImageCreateFailedText =
    VANTREL_TRANSLATE_NOOP("Messages", "无法创建模拟模块映像文件：%1（%2）");
//: %1 is the image file, %2 why it cannot be used.
constexpr std::string_view kImageUnusableText =
    VANTREL_TRANSLATE_NOOP("Messages", "无法使用模拟模块映像文件：%1（%2）");
//: %1 is the image file, %2 its size and %3 the size it should have, in bytes.
constexpr std::string_view kImageSizeWrongText =
    VANTREL_TRANSLATE_NOOP("Messages", "模拟模块映像文件大小错误：%1 有 %2 字节，应为 %3 字节");
//: %1 is the image file.
constexpr std::string_view kImageMissingText =
    VANTREL_TRANSLATE_NOOP("Messages", "模拟模块映像文件不存在：%1");
//: %1 is the image file, %2 why it could not be saved.
constexpr std::string_view kImageNotSavedText = VANTREL_TRANSLATE_NOOP(
    "Messages", "无法保存模拟模块映像文件：%1（%2）。写入的内容没有保存在其中。");

}  // namespace

EmulatedModule::EmulatedModule() : m_memory(FactoryMemory()) {}

EmulatedModule::~EmulatedModule() {
    [[maybe_unused]] const bool saved = SaveHeldImage();
}

EmulatedModule::Memory EmulatedModule::FactoryMemory() {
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

std::unique_ptr<EmulatedModule> EmulatedModule::WithImageFile(
    const std::filesystem::path& imageFile, Reporter& reporter, ImageUse use) {
    auto module = std::make_unique<EmulatedModule>();
    module->m_imageFile = imageFile;
    module->m_reporter = &reporter;

    // Another tool may be creating the image at this moment: the lock makes
    // one of them create it and the other read it. A reader alone needs no
    // lock: an image is only ever replaced whole.
    std::string error;
    std::optional<FileLock> lock;
    if (use == ImageUse::CreateIfMissing) {
        lock = FileLock::Acquire(imageFile, error);
        if (!lock) {
            reporter.ShowPatternMessage(kImageUnusableText, {PathToUtf8(imageFile), error});
            return nullptr;
        }
    }
    const FileContent image = ReadFileBounded(imageFile, kMemorySize);
    switch (image.state) {
        case FileContent::State::Missing:
            if (use == ImageUse::ExistingOnly) {
                reporter.ShowPatternMessage(kImageMissingText, {PathToUtf8(imageFile)});
                return nullptr;
            }
            if (!module->SaveImage()) {
                reporter.ShowPatternMessage(kImageCreateFailedText,
                                            {PathToUtf8(imageFile), module->m_lastImageError});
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

bool EmulatedModule::HoldImage() {
    if (!m_imageFile || m_hold) {
        return true;
    }
    std::optional<FileLock> lock = FileLock::Acquire(*m_imageFile, m_lastImageError);
    if (!lock || !ReloadImage()) {
        TellImageProblem(kImageUnusableText);
        return false;
    }
    m_hold = std::move(lock);
    m_changedSinceHold = false;
    return true;
}

bool EmulatedModule::SaveHeldImage() {
    if (!m_hold) {
        return true;
    }
    const bool saved = !m_changedSinceHold || SaveImage();
    if (!saved) {
        TellImageProblem(kImageNotSavedText);
    }
    m_changedSinceHold = false;
    m_hold.reset();
    return saved;
}

void EmulatedModule::TellImageProblem(std::string_view pattern) const {
    if (m_reporter != nullptr) {
        m_reporter->ShowPatternMessage(pattern, {PathToUtf8(*m_imageFile), m_lastImageError});
    }
}

bool EmulatedModule::Receive(std::span<const std::uint8_t> report) {
    if (m_phase && m_phase->direction == kDirectionWrite) {
        return StoreDataReport(report);
    }
    StartCommand(report);
    return true;
}

bool EmulatedModule::ExpectsData() const {
    return m_phase && m_phase->direction == kDirectionWrite;
}

std::optional<EmulatedModule::InputReport> EmulatedModule::NextInputReport() {
    if (!m_phase || m_phase->direction != kDirectionRead) {
        return std::nullopt;
    }
    InputReport report{};
    const std::size_t sent = std::min(m_phase->remaining, kReportSize);
    for (std::size_t i = 0; i < sent; ++i) {
        const std::size_t address = m_phase->address + i;
        report[i] = address < kMemorySize ? m_memory[address] : 0;
    }
    m_phase->address += sent;
    m_phase->remaining -= sent;
    if (m_phase->remaining == 0) {
        m_phase.reset();
    }
    return report;
}

void EmulatedModule::StartCommand(std::span<const std::uint8_t> report) {
    m_phase.reset();
    const std::optional<CommandBlock> block = CommandBlock::DecodeReceived(report);
    if (!block || block->commandCode != kCommandCode || block->dataLength == 0) {
        return;
    }
    if (block->direction == kDirectionRead && m_imageFile && !m_hold) {
        // The image is the module's memory, which other tools may have written
        // to since: a read answers from what it holds now. It is replaced in
        // one step, so it is never seen half written. (A write reads it under
        // the lock, report by report.) While the image is held, nobody else
        // writes it and the memory is what it holds.
        [[maybe_unused]] const bool reloaded = ReloadImage();
    }
    if (block->direction == kDirectionWrite) {
        m_phase = Phase{block->direction, block->dataLength, block->address};
    } else if (block->direction == kDirectionRead) {
        StartRead(block->dataLength, block->address);
    }
}

void EmulatedModule::StartRead(std::size_t length, std::size_t address) {
    switch (m_readAnswer) {
        case ReadAnswer::AnyAddress:
            break;
        case ReadAnswer::IgnoresAddress:
            address = 0;
            break;
        case ReadAnswer::FirstBlockOnly:
            if (address >= kReportSize) {
                return;
            }
            length = std::min(length, kReportSize - address);
            break;
    }
    m_phase = Phase{kDirectionRead, length, address};
}

bool EmulatedModule::StoreDataReport(std::span<const std::uint8_t> report) {
    // With an image not held, the memory is read, changed and saved under
    // the image's lock, so that tools writing to the same image never lose
    // each other's writes. A data report that cannot be stored changes
    // nothing. A held image is saved when the hold ends.
    const bool saveNow = m_imageFile && !m_hold;
    std::optional<FileLock> lock;
    if (saveNow) {
        lock = FileLock::Acquire(*m_imageFile, m_lastImageError);
        if (!lock || !ReloadImage()) {
            TellImageProblem(kImageUnusableText);
            m_phase.reset();
            return false;
        }
    }
    // The piece of the data phase this report carries began with the report
    // number, which the HID driver did not send.
    const std::size_t piece = std::min(m_phase->remaining, kReportSize);
    const std::size_t content = piece - 1;
    for (std::size_t i = 0; i < content; ++i) {
        const std::size_t address = m_phase->address + i;
        if (address < kMemorySize) {
            m_memory[address] = i < report.size() ? report[i] : 0;
        }
    }
    m_phase->address += content;
    m_phase->remaining -= piece;
    if (m_phase->remaining == 0) {
        m_phase.reset();
    }
    if (content == 0 || !saveNow) {
        m_changedSinceHold = m_changedSinceHold || content > 0;
        return true;
    }
    if (!SaveImage()) {
        TellImageProblem(kImageNotSavedText);
        return false;
    }
    return true;
}

bool EmulatedModule::TakeImage(std::string_view bytes) {
    if (bytes.size() != kMemorySize) {
        return false;
    }
    std::transform(bytes.begin(), bytes.end(), m_memory.begin(),
                   [](char c) { return static_cast<std::uint8_t>(c); });
    return true;
}

bool EmulatedModule::ReloadImage() {
    const FileContent image = ReadFileBounded(*m_imageFile, kMemorySize);
    if (image.state == FileContent::State::Missing) {
        m_lastImageError = PathToUtf8(*m_imageFile) + " no longer exists";
        return false;
    }
    if (!image.IsRead() || !TakeImage(image.bytes)) {
        m_lastImageError = image.IsRead() || image.state == FileContent::State::TooLarge
                               ? PathToUtf8(*m_imageFile) + " is no longer a memory image"
                               : image.error;
        return false;
    }
    return true;
}

bool EmulatedModule::SaveImage() {
    const FileOutcome saved = WriteFileAtomically(
        *m_imageFile,
        std::string_view(reinterpret_cast<const char*>(m_memory.data()), m_memory.size()));
    m_lastImageError = saved.Error();
    return saved.Ok();
}

}  // namespace vantrel
