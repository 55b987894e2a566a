#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/Reporter.h"
#include "core/SafeFile.h"

namespace vantrel {

/// The key module itself, as the USB side of the HID driver sees it: it
/// receives 64-byte output reports (the driver has dropped the report number
/// the tool writes first) and sends 64-byte input reports.
///
/// It holds the 256-byte configuration memory, decodes every command report
/// (signature, data length, direction, address), takes the announced data
/// phase from the reports that follow a write command and stores them at the
/// address, and answers a read command with input reports from its memory.
/// The tool counts the report number in each piece of a data phase it writes
/// (at most 64 bytes, the first the report number), so a received data
/// report carries one byte fewer of the phase than its piece.
///
/// This is the one model of the module in the project. The virtual module
/// reaches it through the tool's port interface; the tests' module double
/// reaches it through real hidraw device nodes. With an image file it keeps
/// its memory there, so that several tools can share one module, in one of
/// two ways:
/// - report by report (for a user of long standing, the main window): it
///   reads the image for every read command and, under the image's lock,
///   reads, changes and saves it for every data report;
/// - held for one command (HoldImage ... SaveHeldImage): the image is locked
///   and read once, every command works on the memory, and what was written
///   is saved once, in one atomic replace, when the hold ends.
/// A failure to read, lock or save the image is told through the reporter
/// given to WithImageFile, naming the file and the cause.
class EmulatedModule {
public:
    static constexpr std::size_t kMemorySize = 256;
    static constexpr std::size_t kReportSize = 64;
    using Memory = std::array<std::uint8_t, kMemorySize>;
    using InputReport = std::array<std::uint8_t, kReportSize>;

    /// A module fresh from the factory.
    EmulatedModule();
    /// Saves an image still held (SaveHeldImage).
    ~EmulatedModule();
    EmulatedModule(const EmulatedModule&) = delete;
    EmulatedModule& operator=(const EmulatedModule&) = delete;

    /// The memory of a module fresh from the factory: marker 0x5A, factory
    /// parameters and the default key table.
    static Memory FactoryMemory();

    /// What opening an image file may do.
    enum class ImageUse {
        CreateIfMissing,  ///< a missing image is created with a new module's memory
        /// Only an existing image is read: nothing is created or locked, and a
        /// missing image is refused. For commands that only look at the memory.
        ExistingOnly,
    };

    /// A module whose memory lives in `imageFile`, a raw 256-byte image. A
    /// missing file is created with a new module's memory (ImageUse::
    /// CreateIfMissing) or refused (ImageUse::ExistingOnly). On a refused,
    /// unreadable or wrongly sized image, or when the new image cannot be
    /// written, shows a message through `reporter` and returns null.
    /// `reporter` must outlive the module: it is told of every later failure
    /// to read, lock or save the image.
    static std::unique_ptr<EmulatedModule> WithImageFile(const std::filesystem::path& imageFile,
                                                         Reporter& reporter,
                                                         ImageUse use = ImageUse::CreateIfMissing);

    /// From now until SaveHeldImage, the image file is locked and the module
    /// works on its memory alone: the image is read once now, and data
    /// reports change the memory only. False (told through the reporter)
    /// when the image cannot be locked or read; the module then stays as it
    /// was. True at once without an image file, or when it is held already.
    [[nodiscard]] bool HoldImage();

    /// Ends the hold of HoldImage: saves the memory to the image file when a
    /// data report changed it since, then lets the lock go. False when it
    /// could not be saved (told through the reporter, naming the file and
    /// the cause); the image file is then as it was before the hold. True
    /// when nothing was held.
    [[nodiscard]] bool SaveHeldImage();

    /// One output report as the module receives it. A command report starts
    /// a new command (and ends any data phase in progress); a report that
    /// arrives during a write's data phase is stored. Missing bytes of a
    /// short report count as zeros. False when a data report could not be
    /// stored (its image could not be read or saved); the phase ends then.
    [[nodiscard]] bool Receive(std::span<const std::uint8_t> report);

    /// Whether the next output report belongs to a write's data phase.
    bool ExpectsData() const;

    /// The next input report of the read in progress, or nothing when no
    /// read is in progress. Bytes past the end of the memory read as zeros,
    /// and so do the bytes of the last report beyond the announced length.
    std::optional<InputReport> NextInputReport();

    /// The host gave up on the command in progress (a failed transfer).
    void EndCommand() { m_phase.reset(); }

    /// How the module answers a read command. A module is only known to
    /// answer the identity read (64 bytes from address 0); what it does with
    /// reads elsewhere is its own matter, and these are the answers met.
    enum class ReadAnswer {
        AnyAddress,      ///< from the address the command names
        IgnoresAddress,  ///< always from address 0, whatever the command names
        /// Only bytes of addresses 0-63: a read that starts beyond them gets
        /// no answer at all; of one that runs past them, the bytes beyond
        /// read as zeros.
        FirstBlockOnly,
    };
    void SetReadAnswer(ReadAnswer answer) { m_readAnswer = answer; }

    Memory& MemoryBytes() { return m_memory; }
    const Memory& MemoryBytes() const { return m_memory; }
    /// Why the last read or save of the image file failed.
    const std::string& LastImageError() const { return m_lastImageError; }

private:
    struct Phase {
        std::uint8_t direction = 0;
        std::size_t remaining = 0;
        std::size_t address = 0;
    };

    void StartCommand(std::span<const std::uint8_t> report);
    void StartRead(std::size_t length, std::size_t address);
    bool StoreDataReport(std::span<const std::uint8_t> report);
    /// Takes a 256-byte image as the memory; false for any other size.
    bool TakeImage(std::string_view bytes);
    /// Reads the image file into the memory; false (with m_lastImageError)
    /// when it is not a 256-byte image any more.
    bool ReloadImage();
    bool SaveImage();
    /// Tells the reporter, if any, that the image cannot be used (pattern
    /// with %1 the file and %2 m_lastImageError).
    void TellImageProblem(std::string_view pattern) const;

    Memory m_memory;
    std::optional<Phase> m_phase;
    ReadAnswer m_readAnswer = ReadAnswer::AnyAddress;
    std::optional<std::filesystem::path> m_imageFile;
    std::string m_lastImageError;
    Reporter* m_reporter = nullptr;
    /// The image's lock while the image is held (HoldImage).
    std::optional<FileLock> m_hold;
    /// A data report changed the memory since the image was held.
    bool m_changedSinceHold = false;
};

}  // namespace vantrel
