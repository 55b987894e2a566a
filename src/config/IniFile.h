#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

/// The tool's INI-style settings store.
///
/// The file is made of section headers ("[name]") and key=value lines, in the
/// GBK code page, handled as bytes. Every value is stored scrambled (see
/// ScrambleValue); the stored text "NULL" means that the key has no value.
///
/// The store keeps the file's lines in memory between operations: Load and
/// every Lookup read them from disk, GetString and GetInt read the lines as
/// last loaded (loading the file once when it was not loaded yet), Store
/// edits the lines and Save rewrites the whole file from them. A write that
/// follows a read of the same file therefore keeps every other line; a write
/// before any successful read produces a file holding only the lines the
/// writes added. Reading and writing go through the tool's safe file access
/// (core/SafeFile.h): only regular files of at most kTextFileLimit bytes are
/// read, and a save replaces the file in one step. A caller that reads,
/// changes and saves while other processes may do the same holds a FileLock
/// on the file for the whole cycle.
///
/// Rules of the syntax:
/// - A line ends at LF; a CR just before the LF is dropped. Lines are written
///   with CR LF. A last line without a terminator is read.
/// - White space is the six bytes of IsCWhiteSpace.
/// - A header is a line whose first byte after leading white space is "[";
///   its name is the text up to the first "]", trimmed (no "]": the empty
///   name). Text after the "]" is ignored.
/// - Any other line is an entry: the key is the trimmed text before the first
///   "=", the value the trimmed text after it. A line without "=" matches no
///   key and stays in the file as it is. Lines before the first header belong
///   to no section.
/// - The searches for "[", "]" and "=" step over GBK double-byte characters
///   (a lead byte 0x81-0xFE and the byte after it), so a trail byte never
///   counts as one of these signs.
/// - Names compare byte for byte. Only the first header of a name, and in it
///   only the first entry of a key, is ever looked at.
class IniFile {
public:
    IniFile();
    virtual ~IniFile();

    /// Points the store at another file; reads nothing.
    void SetFileName(std::filesystem::path name);
    const std::filesystem::path& FileName() const { return m_fileName; }

    /// Reads the whole file into the lines. When the file cannot be read, the
    /// lines keep their previous content and the result is false.
    [[nodiscard]] bool Load();

    /// Rewrites the whole file from the lines. The text is written to a new
    /// file beside the old one, which replaces the old one only once it is
    /// complete: any failure leaves the old file as it was, and gives false.
    /// Lines that would make the file larger than kTextFileLimit, which Load
    /// would refuse, are not saved: the file stays as it was.
    [[nodiscard]] bool Save();

    /// The size of the file Save would write, in bytes.
    std::size_t SavedSize() const;

    /// Loads the file, then gives the stored (still scrambled) value of the
    /// key in the section, or "NULL" when there is none.
    std::string Lookup(std::string_view section, std::string_view key);

    /// Puts the line key=value into the lines as last loaded: in place of the
    /// key's first entry in the section's first header, else as the section's
    /// last line, else as a new section appended at the end. Touches no file.
    void Store(std::string_view section, std::string_view key, std::string_view rawValue);

    /// The key's value, descrambled and cut at its first zero byte; the
    /// default when the key has no value.
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view defaultValue);

    /// The key's value, descrambled and read as a leading decimal integer in
    /// the manner of the C library (no digits give 0); the default when the
    /// key has no value.
    std::int32_t GetInt(std::string_view section, std::string_view key, std::int32_t defaultValue);

    /// Stores the value as scrambled decimal text and saves the file. A failed
    /// save is not reported; the value stays in the lines for a later save.
    void SetInt(std::string_view section, std::string_view key, std::int32_t value);

    /// Whether the last Load or Save could open the file (and Load read it).
    bool LastOpenOk() const { return m_lastOpenOk; }
    /// Whether the last failed Load found no file at all.
    bool LastLoadMissing() const { return m_lastLoadMissing; }
    /// Why the last Load or Save failed, naming the file.
    const std::string& LastError() const { return m_lastError; }

    /// The names of the sections in the lines as last loaded, in file order,
    /// each once.
    std::vector<std::string> SectionNames() const;

    /// The keys of the section's first header in the lines as last loaded,
    /// in file order, each once: the keys a lookup can find there.
    std::vector<std::string> KeyNames(std::string_view section) const;

    /// The lines as last loaded and since edited.
    const std::vector<std::string>& Lines() const { return m_lines; }

private:
    /// The stored value in the lines as loaded, or "NULL".
    std::string LoadedValue(std::string_view section, std::string_view key);

    std::filesystem::path m_fileName;
    bool m_loaded = false;
    bool m_lastOpenOk = false;
    bool m_lastLoadMissing = false;
    std::string m_lastError;
    std::vector<std::string> m_lines;
};

/// The text that stands in the file for a key without a value.
inline constexpr std::string_view kIniNoValue = "NULL";

/// Scrambles or descrambles a value in place: bytes at even positions are
/// combined by exclusive-or with one key byte, bytes at odd positions with the
/// other. Applying it twice gives the bytes back.
void ScrambleValue(std::span<char> bytes);

/// A scrambled (or descrambled) copy of the text.
std::string ScrambledCopy(std::string_view text);

/// The text of a stored value: descrambled, up to its first zero byte.
std::string DescrambledValue(std::string_view rawValue);

/// The name of a header line, or nothing when the line is not a header.
std::optional<std::string_view> IniHeaderName(std::string_view line);

/// Key and value of an entry line (both trimmed), or nothing when the line is
/// a header or holds no "=".
struct IniEntry {
    std::string_view key;
    std::string_view value;
};
std::optional<IniEntry> IniEntryOf(std::string_view line);

/// Whether a section name, written as a header, is read back as itself.
bool IsStorableSection(std::string_view section);

/// Whether a key, written as an entry, is read back as itself.
bool IsStorableKey(std::string_view key);

/// Whether a raw (scrambled) value, written after "=", is read back as itself
/// and is not the no-value mark. Line ends, zero bytes, byte 26 (the end of
/// file of text-mode readers) and white space at either end do not survive.
bool IsStorableValue(std::string_view rawValue);

}  // namespace vantrel
