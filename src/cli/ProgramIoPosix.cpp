#include "cli/ProgramIo.h"

#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <streambuf>
#include <string_view>
#include <system_error>

// POSIX: the arguments and the output as bytes.

namespace vantrel::cli {

namespace {

// A stream buffer on a file descriptor, written with write(2), so that the
// reason of a failed write is known: stdio's would be lost by the time the
// output is flushed at the end. Flushed when full, and at each line end on a
// terminal.
class DescriptorBuffer : public std::streambuf {
public:
    explicit DescriptorBuffer(int fd) : m_fd(fd), m_byLines(::isatty(fd) == 1) {}
    ~DescriptorBuffer() override { Flush(); }
    DescriptorBuffer(const DescriptorBuffer&) = delete;
    DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;

    /// Writes out everything held; then why a write failed, unless the
    /// reader closed the pipe (see ProgramIo::FlushOut).
    std::optional<std::string> FlushAll() {
        Flush();
        if (m_error == 0 || m_error == EPIPE) {
            return std::nullopt;
        }
        return std::generic_category().message(m_error);
    }

protected:
    int_type overflow(int_type ch) override {
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            const char c = traits_type::to_char_type(ch);
            m_pending.push_back(c);
            if (m_pending.size() >= kFlushSize || (m_byLines && c == '\n')) {
                Flush();
            }
        }
        return traits_type::not_eof(ch);
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        const std::string_view piece(text, static_cast<std::size_t>(count));
        m_pending.append(piece);
        if (m_pending.size() >= kFlushSize ||
            (m_byLines && piece.find('\n') != std::string_view::npos)) {
            Flush();
        }
        return count;
    }
    int sync() override { return Flush() ? 0 : -1; }

private:
    static constexpr std::size_t kFlushSize = 8192;

    // After the first failure, the rest is dropped: what follows a gap is of
    // no use. A closed pipe is not a failure of the stream.
    bool Flush() {
        std::size_t done = 0;
        while (m_error == 0 && done < m_pending.size()) {
            const ssize_t written = ::write(m_fd, m_pending.data() + done, m_pending.size() - done);
            if (written > 0) {
                done += static_cast<std::size_t>(written);
            } else if (written == 0) {
                m_error = EIO;  // no progress: never loop on it
            } else if (errno != EINTR) {
                m_error = errno;
            }
        }
        m_pending.clear();
        return m_error == 0 || m_error == EPIPE;
    }

    int m_fd;
    bool m_byLines;
    std::string m_pending;
    int m_error = 0;  ///< errno of the first write that failed
};

}  // namespace

// Arguments are already bytes, taken as UTF-8; the output goes out as bytes.
struct ProgramIo::Streams {
    DescriptorBuffer outBuffer{STDOUT_FILENO};
    std::ostream out{&outBuffer};

    ~Streams() { out.flush(); }
};

ProgramIo::ProgramIo(int argc, char** argv)
    : m_arguments(argv, argv + argc), m_streams(std::make_unique<Streams>()) {
    for (const std::string& argument : m_arguments) {
        m_pointers.push_back(argument.c_str());
    }
}

std::ostream& ProgramIo::Out() {
    return m_streams->out;
}
std::ostream& ProgramIo::Err() {
    return std::cerr;
}

std::optional<std::string> ProgramIo::FlushOut() {
    m_streams->out.flush();
    return m_streams->outBuffer.FlushAll();
}

ProgramIo::~ProgramIo() = default;

}  // namespace vantrel::cli
