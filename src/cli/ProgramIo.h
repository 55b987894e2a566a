#pragma once

// What vantrel-cli takes from and gives to the system it runs on: its
// arguments as UTF-8 and the streams its texts go to. The one place of the
// tool's entry point that differs between platforms (ProgramIoPosix.cpp,
// ProgramIoWindows.cpp; CMake builds one of them).

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vantrel::cli {

class ProgramIo {
public:
    /// Takes the arguments of `main`. On Windows they are read again from the
    /// wide command line, since `argv` there is in the ANSI code page.
    ProgramIo(int argc, char** argv);
    ~ProgramIo();
    ProgramIo(const ProgramIo&) = delete;
    ProgramIo& operator=(const ProgramIo&) = delete;

    /// The arguments, argv[0] included, in UTF-8; the pointers stay valid as
    /// long as this object.
    int Argc() const { return static_cast<int>(m_pointers.size()); }
    const char* const* Argv() const { return m_pointers.data(); }

    /// The standard output and error streams, taking UTF-8 text. On a Windows
    /// console the text is shown through the wide console interface; on a
    /// pipe or file the bytes go out as they are. The output is buffered (by
    /// lines on a terminal); once a write of it fails, the rest is dropped.
    std::ostream& Out();
    std::ostream& Err();

    /// Writes out what the output stream holds. Nothing when all of the
    /// output was written, or when its reader closed the pipe (a pager that
    /// quits: the rest is not wanted); else the system's reason why some of
    /// it could not be written (a full disk, say).
    std::optional<std::string> FlushOut();

private:
    struct Streams;

    std::vector<std::string> m_arguments;
    std::vector<const char*> m_pointers;
    std::unique_ptr<Streams> m_streams;
};

}  // namespace vantrel::cli
