/*
 * Puts the platform's steps from SafeFilePlatform.h together into ReadFileBounded and
 * WriteFileAtomically, and gives the shared helpers for messages and temporary file names. A read
 * first checks that nothing stands at the path, so that a missing file is reported as Missing and
 * not as an error. It then resolves the target and reads it. A write resolves the target, applies
 * the CreateOnly and permission checks to an existing target, and leaves the rest to
 * ReplaceTarget.
 */
#include "core/SafeFile.h"

#include "core/PathText.h"
#include "core/SafeFilePlatform.h"

#include <random>
#include <utility>

namespace vantrel {

namespace fs = std::filesystem;

namespace safe_file {

std::string Quoted(const fs::path& file) {
    return "\"" + PathToUtf8(file) + "\"";
}

fs::path FolderOf(const fs::path& file) {
    const fs::path folder = file.parent_path();
    // A bare name gets ".", so that the temporary file is still made beside the target.
    return folder.empty() ? fs::path(".") : folder;
}

std::string TemporaryPrefix(const fs::path& target) {
    std::string prefix(1, '.');
    prefix.append(PathToUtf8(target.filename())).append(1, '.');
    return prefix;
}

fs::path TemporaryNameFor(const fs::path& target, long processId) {
    // Each thread gets its own generator, seeded once, so no state is shared between threads.
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    static constexpr char kHex[] = "0123456789abcdef";
    std::uint64_t bits = generator();
    std::string suffix(16, '0');
    // Each of the 16 digits takes four bits of the 64, lowest first; bits ending in 0xA3 give a
    // suffix starting "3a".
    for (char& digit : suffix) {
        digit = kHex[bits & 0xF];
        bits >>= 4;
    }
    std::string name = TemporaryPrefix(target);
    // For example, target "conf.ini" and process 42 give ".conf.ini.42-" followed by the 16 digits
    // and ".tmp".
    name.append(std::to_string(processId)).append(1, '-').append(suffix).append(kTemporarySuffix);
    return FolderOf(target) / name;
}

FileContent TooLarge(const fs::path& file, std::uintmax_t size, std::uintmax_t maxBytes) {
    FileContent result;
    result.state = FileContent::State::TooLarge;
    result.size = size;
    result.error = Quoted(file) + " is too large (" + std::to_string(size) +
                   " bytes or more; at most " + std::to_string(maxBytes) + " are read)";
    return result;
}

}  // namespace safe_file

// The platform's steps (SafeFilePlatform.h), put together.
using namespace safe_file;

FileContent ReadFileBounded(const fs::path& file, std::uintmax_t maxBytes) {
    // This check comes before ResolveTarget, so a link that leads nowhere is not Missing:
    // ResolveTarget refuses it instead.
    if (NothingAt(file)) {
        FileContent missing;
        missing.state = FileContent::State::Missing;
        return missing;
    }
    std::string error;
    const std::optional<Target> target = ResolveTarget(file, error);
    if (!target) {
        // A default FileContent is already in the Refused state, so only the error needs setting.
        FileContent refused;
        refused.error = error;
        return refused;
    }
    return ReadTarget(*target, file, maxBytes);
}

FileOutcome WriteFileAtomically(const fs::path& file, std::string_view content, WriteMode mode) {
    std::string error;
    const std::optional<Target> target = ResolveTarget(file, error);
    if (!target) {
        return FileOutcome::Failure(error + "; nothing was written");
    }
    if (target->exists && mode == WriteMode::CreateOnly) {
        return FileOutcome::Failure(Quoted(file) + " exists already");
    }
    // Permission is checked only on an existing target, since a missing one has none to check.
    if (target->exists && !MayWrite(*target, error)) {
        return FileOutcome::Failure("cannot write " + Quoted(file) + ": " + error);
    }
    return ReplaceTarget(*target, file, content, mode);
}

}  // namespace vantrel
