/*
 * Gives the tool its arguments and output streams on Windows. The arguments come from the wide
 * command line, converted to UTF-8, with `argv` as the fallback. Output and error each go through
 * a HandleBuffer that collects UTF-8 text: on a console it is converted to UTF-16 and written with
 * WriteConsoleW, and elsewhere the bytes are written with WriteFile. A partial flush stops at a
 * whole character, and a full flush writes everything. The first failed write is kept and later
 * text is dropped; FlushOut reports that failure unless the reader closed the pipe.
 */
#include "cli/ProgramIo.h"

#include "core/Utf8.h"
#include "core/WindowsApi.h"
// CommandLineToArgvW
#include <shellapi.h>

#include <streambuf>
#include <string_view>
#include <system_error>

// Windows: the wide command line, and the wide console interface on a console.

namespace vantrel::cli {

namespace {

// Calls MultiByteToWideChar twice, first for the length and then to convert. Empty input, or input
// the first call cannot convert, gives an empty string, so WriteToConsole then sends nothing for
// that text.
std::wstring Utf8ToWide(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int needed = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    if (needed <= 0) {
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), needed);
    return wide;
}

// Deleter for the array from CommandLineToArgvW, which has to be released with LocalFree; the
// unique_ptr frees it on every return path.
struct LocalFreer {
    void operator()(LPWSTR* block) const { LocalFree(block); }
};

// An empty result means the system gave no array; the constructor then falls back to `argv`.
std::vector<std::string> WideCommandLine() {
    int count = 0;
    const std::unique_ptr<LPWSTR, LocalFreer> wide(CommandLineToArgvW(GetCommandLineW(), &count));
    std::vector<std::string> arguments;
    if (!wide) {
        return arguments;
    }
    for (int i = 0; i < count; ++i) {
        arguments.push_back(WideToUtf8(wide.get()[i]));
    }
    return arguments;
}

// The length of the longest start of `text` that ends on a whole UTF-8
// character, so that a console never gets half a character.
std::size_t WholeCharacters(std::string_view text) {
    // Looks back at most three bytes for a lead byte. If the text ends E4 B8, B8 is a continuation
    // byte, E4 starts a 3-byte character and 3 > 2, so end = size - 2 and both bytes stay pending.
    // A complete 3-byte ending gives length 3, which is not more than back 3, so nothing is cut.
    // Three continuation bytes end the loop with the whole text, the tail of a complete 4-byte
    // character.
    std::size_t end = text.size();
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0) == 0x80) {
            continue;  // a continuation byte: look further back for the lead
        }
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        if (length > back) {
            end = text.size() - back;
        }
        break;
    }
    return end;
}

// A stream buffer on a standard handle: WriteConsoleW on a console, the bytes
// unchanged on anything else.
class HandleBuffer : public std::streambuf {
public:
    // GetConsoleMode fails on a pipe or file, so redirected output is written as raw bytes.
    explicit HandleBuffer(DWORD which) : m_handle(GetStdHandle(which)) {
        DWORD mode = 0;
        m_console = m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE &&
                    GetConsoleMode(m_handle, &mode) != 0;
    }
    // Writes everything, even a trailing incomplete character, since no more text will come to
    // finish it.
    ~HandleBuffer() override { Flush(true); }
    HandleBuffer(const HandleBuffer&) = delete;
    HandleBuffer& operator=(const HandleBuffer&) = delete;

    /// Writes out everything held; then why a write failed, unless the
    /// reader closed the pipe (see ProgramIo::FlushOut).
    std::optional<std::string> FlushAll() {
        Flush(true);
        // Both codes are taken to mean the reader closed the pipe, which is not reported as a
        // failure.
        if (m_error == 0 || m_error == ERROR_BROKEN_PIPE || m_error == ERROR_NO_DATA) {
            return std::nullopt;
        }
        return std::system_category().message(static_cast<int>(m_error));
    }

protected:
    // Flushes only when kFlushSize is reached, with no flush at line ends.
    int_type overflow(int_type ch) override {
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            m_pending.push_back(traits_type::to_char_type(ch));
            if (m_pending.size() >= kFlushSize) {
                Flush(false);
            }
        }
        return traits_type::not_eof(ch);
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        m_pending.append(text, static_cast<std::size_t>(count));
        if (m_pending.size() >= kFlushSize) {
            Flush(false);
        }
        return count;
    }
    // A std::flush makes only a partial flush, so an unfinished character at the end waits for
    // more text or for the final Flush(true).
    int sync() override { return Flush(false) ? 0 : -1; }

private:
    static constexpr std::size_t kFlushSize = 4096;

    // After the first failure, the rest is dropped: what follows a gap is
    // of no use.
    bool Flush(bool everything) {
        // With no usable standard handle, the pending text is thrown away and the flush counts as
        // failed.
        if (m_handle == nullptr || m_handle == INVALID_HANDLE_VALUE) {
            m_pending.clear();
            return false;
        }
        const std::size_t length = everything ? m_pending.size() : WholeCharacters(m_pending);
        const std::string_view text(m_pending.data(), length);
        // Once m_error is set, nothing more is written, but the text is still erased below, so it
        // is dropped.
        if (m_error == 0 && !text.empty() &&
            !(m_console ? WriteToConsole(text) : WriteBytes(text))) {
            m_error = GetLastError();
            // Falls back to ERROR_WRITE_FAULT when GetLastError gives 0, so a failure always
            // leaves m_error nonzero.
            m_error = m_error == 0 ? ERROR_WRITE_FAULT : m_error;
        }
        m_pending.erase(0, length);
        return m_error == 0;
    }

    bool WriteToConsole(std::string_view text) const {
        const std::wstring wide = Utf8ToWide(text);
        std::size_t done = 0;
        while (done < wide.size()) {
            DWORD written = 0;
            // Writes at most 8192 UTF-16 units per call. A call that writes nothing counts as
            // failure so the loop cannot spin.
            const auto piece = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
            if (!WriteConsoleW(m_handle, wide.data() + done, piece, &written, nullptr) ||
                written == 0) {
                return false;
            }
            done += written;
        }
        return true;
    }

    bool WriteBytes(std::string_view text) const {
        std::size_t done = 0;
        while (done < text.size()) {
            DWORD written = 0;
            // The same loop for bytes, at most 1 MiB per WriteFile call.
            const auto piece =
                static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1 << 20));
            if (!WriteFile(m_handle, text.data() + done, piece, &written, nullptr) ||
                written == 0) {
                return false;
            }
            done += written;
        }
        return true;
    }

    HANDLE m_handle;
    bool m_console = false;
    std::string m_pending;
    DWORD m_error = 0;  ///< of the first write that failed
};

}  // namespace

struct ProgramIo::Streams {
    HandleBuffer outBuffer{STD_OUTPUT_HANDLE};
    HandleBuffer errBuffer{STD_ERROR_HANDLE};
    std::ostream out{&outBuffer};
    std::ostream err{&errBuffer};

    // With unitbuf, each insertion on the error stream flushes at once, up to the last whole
    // character.
    Streams() { err.setf(std::ios::unitbuf); }
    // The streams are flushed here. The buffers are destroyed after the streams, in reverse order
    // of declaration, and their destructors write whatever is still pending.
    ~Streams() {
        out.flush();
        err.flush();
    }
};

ProgramIo::ProgramIo(int argc, char** argv)
    : m_arguments(WideCommandLine()), m_streams(std::make_unique<Streams>()) {
    // The pointers are taken only after m_arguments is final, and the vector is not changed
    // afterwards, so the c_str pointers stay valid.
    if (m_arguments.empty()) {
        m_arguments.assign(argv, argv + argc);  // the system gave no wide command line
    }
    for (const std::string& argument : m_arguments) {
        m_pointers.push_back(argument.c_str());
    }
}

std::ostream& ProgramIo::Out() {
    return m_streams->out;
}
std::ostream& ProgramIo::Err() {
    return m_streams->err;
}

// The stream flush is partial (sync); FlushAll then writes the rest and gives the first failure,
// if any.
std::optional<std::string> ProgramIo::FlushOut() {
    m_streams->out.flush();
    return m_streams->outBuffer.FlushAll();
}

ProgramIo::~ProgramIo() = default;

}  // namespace vantrel::cli
