/*
 * Carries out the safe-file steps on Windows. ResolveTarget turns a path into the file that will
 * actually be read or replaced. ReadTarget reads that file whole, within a size limit.
 * ReplaceTarget writes a new file beside the target and moves it over the target, and falls back
 * to RewriteInPlace when an existing target sits in a folder where no file can be made.
 * FileLock::Acquire holds an exclusive byte-range lock on "<target>.lock", or on the target itself
 * when no lock file can be made, retrying while the backoff allows. The lock lasts as long as the
 * handle kept in Held.
 */
#include "core/SafeFilePlatform.h"

#include "core/Utf8.h"
#include "core/WindowsApi.h"

#include <memory>
#include <utility>

// Windows: the safe-file facility's platform steps and FileLock.

namespace vantrel {

namespace fs = std::filesystem;

namespace safe_file {

namespace {

// The system's text for `code`, in UTF-8 (the narrow form would be in the
// ANSI code page), without the line break it ends with.
std::string WindowsErrorText(DWORD code) {
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
    // through the pointer passed in, hence the cast of &buffer. `owned` then frees it with
    // LocalFree on every return.
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    const std::unique_ptr<wchar_t, decltype(&LocalFree)> owned(buffer, &LocalFree);
    // When FormatMessageW fails, buffer stays null and length is 0. The view is then empty and the
    // result becomes "error N", for example "error 5".
    std::wstring_view text(buffer != nullptr ? buffer : L"", length);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) {
        text.remove_suffix(1);
    }
    return text.empty() ? "error " + std::to_string(code) : WideToUtf8(text);
}

// A handle, closed when it goes.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    Handle(Handle&& other) noexcept
        : m_handle(std::exchange(other.m_handle, INVALID_HANDLE_VALUE)) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            Close();
            m_handle = std::exchange(other.m_handle, INVALID_HANDLE_VALUE);
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { Close(); }

    HANDLE Get() const { return m_handle; }
    // Both INVALID_HANDLE_VALUE and null count as no handle, so a failed CreateFileW and a default
    // Handle are both treated as empty.
    bool Valid() const { return m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr; }
    void Close() {
        if (Valid()) {
            CloseHandle(m_handle);
        }
        m_handle = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

bool WriteAll(HANDLE handle, std::string_view content) {
    std::size_t done = 0;
    while (done < content.size()) {
        // Each call writes at most 1 << 20 bytes, 1 MiB, so the count fits a DWORD. A 2.5 MiB
        // content goes out as 1 MiB, 1 MiB, then 0.5 MiB. A call that writes nothing counts as
        // failure, so the loop cannot spin forever.
        const DWORD piece =
            static_cast<DWORD>(std::min<std::size_t>(content.size() - done, 1 << 20));
        DWORD written = 0;
        if (!WriteFile(handle, content.data() + done, piece, &written, nullptr) || written == 0) {
            return false;
        }
        done += written;
    }
    return true;
}

// Where no new file can be made: the target's own content is replaced. The
// part past the old end is written first, so that a full disk is met before
// the old content is touched and leaves the file as it was.
FileOutcome RewriteInPlace(const Target& target, const fs::path& file, std::string_view content) {
    const std::string failed =
        "cannot write " + Quoted(file) + " in place (no new file can be made in its folder): ";
    const std::string unchanged = "; " + Quoted(file) + " is unchanged";
    // OPEN_EXISTING never creates the file. Sharing only FILE_SHARE_READ keeps other writers out
    // while the content is overwritten.
    Handle handle(CreateFileW(target.path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!handle.Valid() || !GetFileSizeEx(handle.Get(), &size)) {
        return FileOutcome::Failure(failed + WindowsErrorText(GetLastError()) + unchanged);
    }
    const auto oldSize = static_cast<std::size_t>(size.QuadPart);
    const auto moveTo = [&handle](std::size_t offset) {
        LARGE_INTEGER position{};
        position.QuadPart = static_cast<LONGLONG>(offset);
        return SetFilePointerEx(handle.Get(), position, nullptr, FILE_BEGIN) != 0;
    };
    // Example: old size 10 and new size 15. Bytes 10 to 14 go in first at offset 10. If that
    // fails, cutting the file back to 10 bytes restores it exactly. When the new content is not
    // longer, this step is skipped.
    if (content.size() > oldSize &&
        (!moveTo(oldSize) || !WriteAll(handle.Get(), content.substr(oldSize)))) {
        // The cause is saved before moveTo and SetEndOfFile can overwrite the last error.
        const DWORD cause = GetLastError();
        if (moveTo(oldSize) && SetEndOfFile(handle.Get())) {
            return FileOutcome::Failure(failed + WindowsErrorText(cause) + unchanged);
        }
        return FileOutcome::Failure(failed + WindowsErrorText(cause) + "; " + Quoted(file) +
                                    " may now end in part of the new content");
    }
    // SetEndOfFile cuts off the old tail when the new content is shorter, so old 10 bytes and new
    // 4 leave a 4-byte file. FlushFileBuffers makes success mean the data reached the disk.
    if (!moveTo(0) || !WriteAll(handle.Get(), content) || !SetEndOfFile(handle.Get()) ||
        !FlushFileBuffers(handle.Get())) {
        return FileOutcome::Failure(failed + WindowsErrorText(GetLastError()) + "; " +
                                    Quoted(file) + " may now hold part of the new content");
    }
    return FileOutcome::Success();
}

}  // namespace

std::optional<Target> ResolveTarget(const fs::path& file, std::string& error) {
    Target target;
    std::error_code code;
    const fs::file_status link = fs::symlink_status(file, code);
    // The path does not exist, so it is a new file. It is accepted only when its folder is there;
    // is_directory reports false on error as well.
    if (link.type() == fs::file_type::not_found) {
        target.path = file;
        if (!fs::is_directory(FolderOf(file), code)) {
            error =
                "the folder " + Quoted(FolderOf(file)) + " of " + Quoted(file) + " does not exist";
            return std::nullopt;
        }
        return target;
    }
    target.path = file;
    // A symbolic link is swapped for its canonical destination, so the file the link leads to is
    // replaced rather than the link. A link that leads nowhere is refused.
    if (link.type() == fs::file_type::symlink) {
        target.path = fs::canonical(file, code);
        if (code) {
            error =
                Quoted(file) + " is a symbolic link that leads nowhere (" + code.message() + ")";
            return std::nullopt;
        }
    }
    target.exists = true;
    // fs::status follows links. If it fails, its type is not regular, so the path is refused as
    // "not a regular file".
    const fs::file_status status = fs::status(target.path, code);
    if (status.type() == fs::file_type::directory) {
        error = Quoted(file) + " is a directory, not a regular file";
        return std::nullopt;
    }
    if (status.type() != fs::file_type::regular) {
        error = Quoted(file) + " is not a regular file";
        return std::nullopt;
    }
    return target;
}

bool NothingAt(const fs::path& file) {
    std::error_code code;
    // symlink_status does not follow links, so a dangling link counts as something being there.
    return fs::symlink_status(file, code).type() == fs::file_type::not_found;
}

FileContent ReadTarget(const Target& target, const fs::path& file, std::uintmax_t maxBytes) {
    FileContent result;
    // Sharing read, write and delete lets other processes keep working with the file while it is
    // read.
    Handle handle(CreateFileW(target.path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!handle.Valid()) {
        result.error = "cannot read " + Quoted(file) + ": " + WindowsErrorText(GetLastError());
        return result;
    }
    // Pipes, consoles and devices open fine but are not disk files, so they are refused here.
    if (GetFileType(handle.Get()) != FILE_TYPE_DISK) {
        result.error = Quoted(file) + " is not a regular file";
        return result;
    }
    if (!GetFileSizeEx(handle.Get(), &size)) {
        result.error = "cannot read " + Quoted(file) + ": " + WindowsErrorText(GetLastError());
        return result;
    }
    // The size is checked against maxBytes before any buffer is allocated.
    if (static_cast<std::uintmax_t>(size.QuadPart) > maxBytes) {
        return TooLarge(file, static_cast<std::uintmax_t>(size.QuadPart), maxBytes);
    }
    // One byte more than the size: a file that grew since is noticed.
    std::string bytes(static_cast<std::size_t>(size.QuadPart) + 1, '\0');
    std::size_t done = 0;
    for (;;) {
        DWORD got = 0;
        // The loop stops when the buffer is full or ReadFile reports end of file (got == 0). A
        // file that shrank simply yields fewer bytes, and the buffer is cut down to what was read.
        if (done == bytes.size()) {
            break;
        }
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
        if (!ReadFile(handle.Get(), bytes.data() + done, piece, &got, nullptr)) {
            result.error = "cannot read " + Quoted(file) + ": " + WindowsErrorText(GetLastError());
            return result;
        }
        if (got == 0) {
            break;
        }
        done += got;
    }
    // Example: size 100 gives a buffer of 101 bytes. Reading all 101 means the file grew after
    // GetFileSizeEx.
    if (done > static_cast<std::size_t>(size.QuadPart)) {
        result.error = Quoted(file) + " changed while it was being read";
        return result;
    }
    bytes.resize(done);
    result.state = FileContent::State::Read;
    result.bytes = std::move(bytes);
    return result;
}

bool MayWrite(const Target& target, std::string& reason) {
    // Only the read-only attribute refuses a write. Attributes that cannot be read, for instance
    // for a missing file, let the write go ahead.
    const DWORD attributes = GetFileAttributesW(target.path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        reason = "it is read-only";
        return false;
    }
    return true;
}

FileOutcome ReplaceTarget(const Target& target, const fs::path& file, std::string_view content,
                          WriteMode mode) {
    fs::path temporary;
    Handle handle;
    // CREATE_NEW fails with ERROR_FILE_EXISTS when a name is taken, and a fresh name is then
    // tried, up to 100 times. Any other error stops at once. Share mode 0 keeps every other opener
    // out while the file is written.
    for (int attempt = 0; attempt < 100 && !handle.Valid(); ++attempt) {
        temporary = TemporaryNameFor(target.path, static_cast<long>(GetCurrentProcessId()));
        handle = Handle(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!handle.Valid() && GetLastError() != ERROR_FILE_EXISTS) {
            break;
        }
    }
    if (!handle.Valid()) {
        const DWORD cause = GetLastError();
        // Access denied while creating, with an existing target, is taken to mean the folder
        // allows no new file, so the target is overwritten in place instead.
        if (target.exists && cause == ERROR_ACCESS_DENIED) {
            return RewriteInPlace(target, file, content);
        }
        return FileOutcome::Failure("cannot create a file in " + Quoted(FolderOf(target.path)) +
                                    ": " + WindowsErrorText(cause) + "; " + Quoted(file) +
                                    " is unchanged");
    }
    const bool written = WriteAll(handle.Get(), content) && FlushFileBuffers(handle.Get());
    // The write error is saved before Close, which could change the last error.
    const DWORD writeError = GetLastError();
    handle.Close();
    // Write-through makes MoveFileExW return only once the move is flushed. Without
    // MOVEFILE_REPLACE_EXISTING, a target that appeared meanwhile makes the move fail, and the
    // temporary file is deleted.
    DWORD flags = MOVEFILE_WRITE_THROUGH;
    if (mode == WriteMode::Replace) {
        flags |= MOVEFILE_REPLACE_EXISTING;
    }
    if (!written) {
        DeleteFileW(temporary.c_str());
        return FileOutcome::Failure("cannot write " + Quoted(temporary) + ": " +
                                    WindowsErrorText(writeError) + "; " + Quoted(file) +
                                    " is unchanged");
    }
    if (!MoveFileExW(temporary.c_str(), target.path.c_str(), flags)) {
        const DWORD cause = GetLastError();
        DeleteFileW(temporary.c_str());
        return FileOutcome::Failure("cannot replace " + Quoted(file) + ": " +
                                    WindowsErrorText(cause) + "; it is unchanged");
    }
    return FileOutcome::Success();
}

}  // namespace safe_file

// The helpers above and the common ones (SafeFilePlatform.h).
using namespace safe_file;

// Closing the handle frees its lock.
struct FileLock::Held {
    Handle handle;
};

std::optional<FileLock> FileLock::Acquire(const fs::path& target, std::string& error,
                                          std::chrono::milliseconds patience) {
    const std::optional<Target> resolved = ResolveTarget(target, error);
    if (!resolved) {
        return std::nullopt;
    }
    // The lock file is named after the resolved path, so a link and the file it leads to share one
    // lock.
    fs::path lockFile = resolved->path;
    lockFile += ".lock";
    const std::string cannotLock = "cannot lock " + Quoted(target) + ": ";
    // Only a regular file serves as the lock file; a link is not followed.
    const DWORD kind = GetFileAttributesW(lockFile.c_str());
    const bool lockFileThere = kind != INVALID_FILE_ATTRIBUTES;
    // GetFileAttributesW reports a link's own attributes, so a link or directory at the lock path
    // is refused rather than opened.
    if (lockFileThere && (kind & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
        error = cannotLock + "its lock file " + Quoted(lockFile) + " is " +
                ((kind & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? "a link" : "a directory") +
                ", not a regular file; remove or rename it, then try again";
        return std::nullopt;
    }
    // The lock file stays: Windows offers no removal that a waiting process
    // could not mistake for a free lock.
    constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    // OPEN_ALWAYS creates the lock file or opens the existing one. Sharing everything lets every
    // other process open it too, so they all contend on the same lock.
    Handle handle(CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.Valid() && lockFileThere) {
        // One this user may only read is locked through a read-only handle;
        // locking anything else would lock what the others do not.
        handle = Handle(CreateFileW(lockFile.c_str(), GENERIC_READ, kShareAll, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!handle.Valid()) {
            error = cannotLock + "this user cannot open its lock file " + Quoted(lockFile) + " (" +
                    WindowsErrorText(GetLastError()) +
                    "); if no vantrel is running, remove it and try again";
            return std::nullopt;
        }
    }
    // Reached only when the lock file was absent and could not be made; an existing lock file that
    // could not be opened has already returned.
    if (!handle.Valid()) {
        const DWORD cause = GetLastError();
        if (!resolved->exists) {
            error = cannotLock + "no lock file can be made in " + Quoted(FolderOf(lockFile)) +
                    " (" + WindowsErrorText(cause) + "), and " + Quoted(target) + " does not exist";
            return std::nullopt;
        }
        // A writable file in a folder where this user can make no file: the
        // file itself, which cannot be replaced while it is open without
        // FILE_SHARE_DELETE, so no other tool's rename takes its place.
        handle = Handle(CreateFileW(resolved->path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!handle.Valid()) {
            error = "cannot lock " + Quoted(target) + ": " + WindowsErrorText(GetLastError());
            return std::nullopt;
        }
    }
    Backoff backoff(patience);
    for (;;) {
        // The exclusive lock covers one byte at offset 0, taken from the zeroed OVERLAPPED.
        // LOCKFILE_FAIL_IMMEDIATELY leaves the waiting to the backoff loop, and this works through
        // a read-only handle as well.
        OVERLAPPED whole{};
        if (LockFileEx(handle.Get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                       &whole)) {
            break;
        }
        // When backoff.Wait() reports that patience is spent, acquiring fails with kLockedText.
        if (!backoff.Wait()) {
            error = Quoted(target) + std::string(kLockedText);
            return std::nullopt;
        }
    }
    // The handle moves into Held. The lock stays held until the FileLock holding it is destroyed,
    // which closes the handle.
    auto held = std::make_unique<Held>();
    held->handle = std::move(handle);
    return FileLock(std::move(held));
}

FileLock::FileLock() = default;
FileLock::FileLock(std::unique_ptr<Held> held) : m_held(std::move(held)) {}
// A moved-from FileLock keeps no Held, so only the new owner's destruction frees the lock.
FileLock::FileLock(FileLock&& other) noexcept = default;
FileLock& FileLock::operator=(FileLock&& other) noexcept = default;
FileLock::~FileLock() = default;

}  // namespace vantrel
