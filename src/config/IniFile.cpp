/*
 * Implements the settings store as a vector of raw GBK lines, together with the free parsing and
 * scrambling helpers it shares with callers. Load splits the file into lines, and lookups walk
 * those lines with FindSection and FindKey, which use IniHeaderName and IniEntryOf to classify
 * each line. Store edits the lines in place, and Save joins them with CR LF and writes them in one
 * step. The IsStorable checks format a name, key or value the way Store would and parse it back
 * with the same functions, so they agree with the reader by construction.
 */
#include "config/IniFile.h"

#include <algorithm>

#include "core/PathText.h"
#include "core/SafeFile.h"
#include "core/TextNumber.h"

namespace vantrel {

namespace {

namespace fs = std::filesystem;

// The two key bytes of ScrambleValue. Every byte that does not survive in a
// value (NUL, TAB, LF, VT, FF, CR, byte 26 and the blank) lies below 0x40, so
// exclusive-or with a key byte of 0x80 or above moves it to 0x80-0xFF: no
// printable ASCII character (0x20-0x7E), and so no digit or minus sign, can
// scramble to such a byte, nor to the "[" or "=" that the file's syntax uses.
// Of those key bytes, 0x80 alone also keeps every byte of the common Chinese
// characters (GB2312 area, 0xA1-0xFE) clear of them: the bytes that scramble
// to a lost byte are then 0x80, 0x89-0x8D, 0x9A and 0xA0. Using it at both
// positions lets vendor texts in those characters survive at any offset.
constexpr unsigned char kEvenKey = 0x80;
constexpr unsigned char kOddKey = 0x80;

// Only FindSign uses this. The bytes 0x80 and 0xFF count as single bytes.
constexpr bool IsGbkLeadByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x81 && byte <= 0xFE;
}

// Position of the first `sign` at or after `from`, stepping over GBK
// double-byte characters; npos when there is none.
std::size_t FindSign(std::string_view text, char sign, std::size_t from = 0) {
    std::size_t i = from;
    while (i < text.size()) {
        if (text[i] == sign) {
            return i;
        }
        // A lead byte skips its trail byte, so for the bytes B0 5D 5D a search for "]" from 0
        // jumps to index 2 and finds it there. A lead byte in the last position advances by one,
        // so the index never passes the end.
        i += (IsGbkLeadByte(text[i]) && i + 1 < text.size()) ? 2 : 1;
    }
    return std::string_view::npos;
}

// Returns a view into the caller's buffer, which must outlive it.
std::string_view TrimLeft(std::string_view text) {
    while (!text.empty() && IsCWhiteSpace(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

std::string_view Trim(std::string_view text) {
    text = TrimLeft(text);
    while (!text.empty() && IsCWhiteSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool IsHeader(std::string_view line) {
    const std::string_view rest = TrimLeft(line);
    // A "[" with no "]" still makes a header, with the empty name.
    return !rest.empty() && rest.front() == '[';
}

// Index of the first header named `section`, or the number of lines.
std::size_t FindSection(const std::vector<std::string>& lines, std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Lines before the first header have no name and are never matched. The section "" matches
        // "[]" and also every header that lacks "]".
        const auto name = IniHeaderName(lines[i]);
        if (name && *name == section) {
            return i;
        }
    }
    return lines.size();
}

// Index of the first entry of `key` after the header at `header`, or the
// index of the line that ends the section (the next header or the end).
std::size_t FindKey(const std::vector<std::string>& lines, std::size_t header, std::string_view key,
                    bool& found) {
    found = false;
    std::size_t i = header + 1;
    for (; i < lines.size(); ++i) {
        // The search stops at any header, even one repeating the same name, so a later duplicate
        // section is never searched.
        if (IsHeader(lines[i])) {
            break;
        }
        const auto entry = IniEntryOf(lines[i]);
        if (entry && entry->key == key) {
            found = true;
            break;
        }
    }
    // When the key is absent, this is the index just past the section's last line, which Store
    // uses as the insertion point.
    return i;
}

}  // namespace

void ScrambleValue(std::span<char> bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // With both keys at 0x80 the parity makes no difference, and each byte only has its top
        // bit flipped: "5" (0x35) becomes 0xB5. Parity counts from the start of the span.
        const unsigned char key = (i % 2 == 0) ? kEvenKey : kOddKey;
        bytes[i] = static_cast<char>(static_cast<unsigned char>(bytes[i]) ^ key);
    }
}

std::string ScrambledCopy(std::string_view text) {
    std::string copy(text);
    ScrambleValue(copy);
    return copy;
}

std::string DescrambledValue(std::string_view rawValue) {
    // Descrambling comes before the cut, so a stored 0x80 becomes a zero byte and ends the text:
    // the raw bytes B1 80 B2 give "1".
    std::string value = ScrambledCopy(rawValue);
    const std::size_t zero = value.find('\0');
    if (zero != std::string::npos) {
        value.resize(zero);
    }
    return value;
}

std::optional<std::string_view> IniHeaderName(std::string_view line) {
    const std::string_view rest = TrimLeft(line);
    if (rest.empty() || rest.front() != '[') {
        return std::nullopt;
    }
    // The search starts at 1 to step over the "[" itself.
    const std::size_t close = FindSign(rest, ']', 1);
    if (close == std::string_view::npos) {
        // This gives the empty name rather than nothing, so the line still ends the section above
        // it.
        return std::string_view();
    }
    return Trim(rest.substr(1, close - 1));
}

std::optional<IniEntry> IniEntryOf(std::string_view line) {
    // Headers are tested first, so "[a=b]" is a header and not an entry.
    if (IsHeader(line)) {
        return std::nullopt;
    }
    // The split is at the first "=", so "k=a=b" has the key "k" and the value "a=b".
    const std::size_t equals = FindSign(line, '=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    return IniEntry{Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))};
}

bool IsStorableSection(std::string_view section) {
    if (section.find_first_of(std::string_view("\r\n\0\x1a", 4)) != std::string_view::npos) {
        return false;
    }
    const std::string header = "[" + std::string(section) + "]";
    const auto name = IniHeaderName(header);
    // The round trip rejects any name that parsing would change, such as "a]b" (read back as "a")
    // or a name with white space at either end.
    return name && *name == section;
}

bool IsStorableKey(std::string_view key) {
    // The empty key is refused outright. The round trip then rejects keys that hold "=", begin
    // with "[" or carry white space at an end.
    if (key.empty() ||
        key.find_first_of(std::string_view("\r\n\0\x1a", 4)) != std::string_view::npos) {
        return false;
    }
    const std::string line = std::string(key) + "=";
    const auto entry = IniEntryOf(line);
    return entry && entry->key == key;
}

bool IsStorableValue(std::string_view rawValue) {
    if (rawValue == kIniNoValue ||
        rawValue.find_first_of(std::string_view("\r\n\0\x1a", 4)) != std::string_view::npos) {
        return false;
    }
    // A value may contain "=", since only the first "=" splits a line. The raw text "NULL" is
    // refused because it would read back as no value.
    return Trim(rawValue) == rawValue;
}

// The relative name is resolved against the working directory.
IniFile::IniFile() : m_fileName("ini.ini") {}

IniFile::~IniFile() = default;

void IniFile::SetFileName(std::filesystem::path name) {
    m_fileName = std::move(name);
    // Clearing m_loaded makes the next GetString or GetInt read the new file. The old lines stay
    // in place until then.
    m_loaded = false;
}

bool IniFile::Load() {
    FileContent file = ReadFileBounded(m_fileName, kTextFileLimit);
    m_lastOpenOk = file.IsRead();
    m_lastLoadMissing = file.state == FileContent::State::Missing;
    m_lastError = m_lastLoadMissing ? PathToUtf8(m_fileName) + " does not exist" : file.error;
    if (!m_lastOpenOk) {
        // On failure m_lines and m_loaded are left as they were, so values from an earlier load
        // remain in use.
        return false;
    }
    const std::string& content = file.bytes;
    std::vector<std::string> lines;
    std::size_t start = 0;
    // An empty file gives no lines, and a final LF adds no empty line: "a\r\nb" gives "a" and "b",
    // while "a\n" gives only "a".
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        const bool terminated = end != std::string::npos;
        if (!terminated) {
            end = content.size();
        }
        std::size_t length = end - start;
        // Only a CR directly before an LF is dropped. A CR ending an unterminated last line is
        // kept.
        if (terminated && length > 0 && content[end - 1] == '\r') {
            --length;
        }
        lines.emplace_back(content, start, length);
        start = terminated ? end + 1 : end;
    }
    m_lines = std::move(lines);
    m_loaded = true;
    return true;
}

std::size_t IniFile::SavedSize() const {
    std::size_t size = 0;
    for (const std::string& line : m_lines) {
        // Each line adds 2 bytes for the CR LF that Save appends.
        size += line.size() + 2;
    }
    return size;
}

bool IniFile::Save() {
    // The size check runs before any text is built, so an oversized set of lines writes nothing.
    if (SavedSize() > kTextFileLimit) {
        m_lastOpenOk = false;
        m_lastError = "\"" + PathToUtf8(m_fileName) + "\" would take " +
                      std::to_string(SavedSize()) + " bytes, more than the " +
                      std::to_string(kTextFileLimit) + " the tool reads back; nothing was written";
        return false;
    }
    std::string content;
    content.reserve(SavedSize());
    for (const std::string& line : m_lines) {
        content.append(line).append("\r\n");
    }
    const FileOutcome outcome = WriteFileAtomically(m_fileName, content);
    m_lastOpenOk = outcome.Ok();
    m_lastError = outcome.Error();
    return outcome.Ok();
}

void IniFile::Store(std::string_view section, std::string_view key, std::string_view rawValue) {
    std::string entry = std::string(key) + "=" + std::string(rawValue);
    const std::size_t header = FindSection(m_lines, section);
    // A missing section is appended at the end of the lines, together with its single entry.
    if (header == m_lines.size()) {
        m_lines.push_back("[" + std::string(section) + "]");
        m_lines.push_back(std::move(entry));
        return;
    }
    bool found = false;
    const std::size_t line = FindKey(m_lines, header, key, found);
    if (found) {
        m_lines[line] = std::move(entry);
    } else {
        // For the lines "[a]", "x=1", "[b]", Store("a", "y", v) gets 2 from FindKey and inserts
        // before "[b]".
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(line), std::move(entry));
    }
}

std::string IniFile::LoadedValue(std::string_view section, std::string_view key) {
    // The file is read only once here; changes made on disk afterwards are seen only after a Load
    // or Lookup.
    if (!m_loaded && !Load()) {
        return std::string(kIniNoValue);
    }
    const std::size_t header = FindSection(m_lines, section);
    if (header == m_lines.size()) {
        return std::string(kIniNoValue);
    }
    bool found = false;
    const std::size_t line = FindKey(m_lines, header, key, found);
    if (!found) {
        return std::string(kIniNoValue);
    }
    // A found line always parses as an entry, so the optional is never empty here.
    return std::string(IniEntryOf(m_lines[line])->value);
}

std::vector<std::string> IniFile::SectionNames() const {
    std::vector<std::string> names;
    for (const std::string& line : m_lines) {
        const auto name = IniHeaderName(line);
        // The empty name of headers without "]" is listed too.
        if (name && std::find(names.begin(), names.end(), *name) == names.end()) {
            names.emplace_back(*name);
        }
    }
    return names;
}

std::vector<std::string> IniFile::KeyNames(std::string_view section) const {
    std::vector<std::string> keys;
    // An absent section gives header == size, so the loop starts past the end and returns an empty
    // list.
    const std::size_t header = FindSection(m_lines, section);
    for (std::size_t i = header + 1; i < m_lines.size() && !IsHeader(m_lines[i]); ++i) {
        const auto entry = IniEntryOf(m_lines[i]);
        if (entry && std::find(keys.begin(), keys.end(), entry->key) == keys.end()) {
            keys.emplace_back(entry->key);
        }
    }
    return keys;
}

std::string IniFile::Lookup(std::string_view section, std::string_view key) {
    // Unlike GetString, this reloads on every call, and a failed load gives "NULL" even when older
    // lines are held.
    if (!Load()) {
        return std::string(kIniNoValue);
    }
    return LoadedValue(section, key);
}

std::string IniFile::GetString(std::string_view section, std::string_view key,
                               std::string_view defaultValue) {
    const std::string raw = LoadedValue(section, key);
    if (raw == kIniNoValue) {
        return std::string(defaultValue);
    }
    return DescrambledValue(raw);
}

std::int32_t IniFile::GetInt(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) {
    const std::string raw = LoadedValue(section, key);
    if (raw == kIniNoValue) {
        return defaultValue;
    }
    // The text is descrambled before parsing, so a value without digits gives 0, not the default.
    return ParseLeadingInteger(DescrambledValue(raw));
}

void IniFile::SetInt(std::string_view section, std::string_view key, std::int32_t value) {
    Store(section, key, ScrambledCopy(std::to_string(value)));
    // The outcome is still recorded in LastOpenOk and LastError.
    [[maybe_unused]] const bool saved = Save();
}

}  // namespace vantrel
