#include "io/map_file.h"

#include "model/codepage.h"

#include <algorithm>
#include <cstring>

namespace terrion {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kSpecMarker = "*spec=";

// Cuts bytes into lines at CR LF, a lone CR or a lone LF; the last line needs no line end.
class LineReader {
public:
    explicit LineReader(std::string_view bytes) : m_bytes(bytes) {}

    bool next(std::string_view& line) {
        if (m_pos >= m_bytes.size()) return false;
        // The first CR or LF: memchr for each, the CR looked for only before the LF.
        const char* from = m_bytes.data() + m_pos;
        const size_t left = m_bytes.size() - m_pos;
        const void* lf = std::memchr(from, '\n', left);
        const size_t toLf = lf ? static_cast<size_t>(static_cast<const char*>(lf) - from) : left;
        const void* cr = std::memchr(from, '\r', toLf);
        const size_t end =
            m_pos + (cr ? static_cast<size_t>(static_cast<const char*>(cr) - from) : toLf);
        line = m_bytes.substr(m_pos, end - m_pos);
        m_pos = end;
        if (m_pos < m_bytes.size()) {
            bool crLf = m_bytes[m_pos] == '\r' && m_pos + 1 < m_bytes.size() &&
                        m_bytes[m_pos + 1] == '\n';
            m_pos += crLf ? 2 : 1;
        }
        return true;
    }

    size_t remaining() const { return m_bytes.size() - m_pos; }

private:
    std::string_view m_bytes;
    size_t m_pos = 0;
};

bool isAscii(std::string_view s) {
    unsigned char any = 0;  // without an early exit the loop is vectorised
    for (char c : s) any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

void appendRow(CourseRows& rows, std::string_view line) {
    if (isAscii(line)) rows.appendText(line);
    else rows.appendText(Cp1252ToUtf8(line));
}

LotUnit unitFromDigit(char digit) {
    switch (digit) {
    case '1': return LotUnit::Meters;
    case '2': return LotUnit::Other;
    default: return LotUnit::Feet;  // "0", and any other character of a hand-edited file
    }
}

char unitDigit(LotUnit unit) {
    switch (unit) {
    case LotUnit::Meters: return '1';
    case LotUnit::Other: return '2';
    default: return '0';
    }
}

// Splits the joined header text (bytes) at its first "*spec=".
void splitHeader(std::string_view joined, MapFileContent& content) {
    size_t marker = joined.find(kSpecMarker);
    if (marker == std::string_view::npos) {
        content.heading = Cp1252ToUtf8(joined);
        return;
    }
    std::string_view heading = joined.substr(0, marker);
    if (heading.ends_with(kCrLf)) heading.remove_suffix(kCrLf.size());
    content.heading = Cp1252ToUtf8(heading);
    content.hasSpec = true;
    size_t digit = marker + kSpecMarker.size();
    // A "*spec=" that ends its line has no unit digit: the line break belongs to the scale
    // text, so that writing the content back reads the same again.
    if (digit < joined.size() && joined[digit] != '\r') {
        content.unit = unitFromDigit(joined[digit]);
        ++digit;
    }
    content.scaleText = Cp1252ToUtf8(joined.substr(digit));
}

// Appends text with every line break (CR LF, lone CR, lone LF) written as CR LF.
void appendWithCrLf(std::string& out, std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            out += kCrLf;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += c;
        }
    }
}

// A cell character that would break the line structure of the file.
bool breaksLine(char c) { return c == '\t' || c == '\r' || c == '\n'; }

void appendRows(std::string& out, const std::vector<CourseRow>& rows, bool& cellsAltered) {
    for (const CourseRow& row : rows) {
        for (int col = 0; col < kCourseColumns; ++col) {
            if (col) out += '\t';
            const std::string& cell = row[col];
            for (size_t i = 0; i < cell.size(); ++i) {
                char c = cell[i];
                // A line starting with "~" would begin the header section.
                if (breaksLine(c) || (col == 0 && i == 0 && c == '~')) {
                    c = '?';
                    cellsAltered = true;
                }
                out += c;
            }
        }
        out += kCrLf;
    }
}

size_t rowsSize(const std::vector<CourseRow>& rows) {
    size_t n = 0;
    for (const CourseRow& row : rows) {
        n += kCourseColumns + 1;  // nine TABs and CR LF
        for (const std::string& cell : row) n += cell.size();
    }
    return n;
}

EncodedText encode(const std::vector<CourseRow>& rows, std::string_view heading,
                   const LotUnit* unit, std::string_view scaleText) {
    std::string text;
    text.reserve(rowsSize(rows) + heading.size() * 2 + scaleText.size() * 2 + 16);
    EncodedText result;
    appendRows(text, rows, result.cellsAltered);
    text += '~';
    appendWithCrLf(text, heading);
    text += kCrLf;
    if (unit) {
        text += kSpecMarker;
        text += unitDigit(*unit);
        appendWithCrLf(text, scaleText);
        text += kCrLf;
    }
    result.headingHasSpec = heading.find(kSpecMarker) != std::string_view::npos;
    Cp1252Result bytes = Utf8ToCp1252(text);
    result.bytes = std::move(bytes.bytes);
    result.unmappable = std::move(bytes.unmappable);
    return result;
}

} // namespace

MapFileContent ParseMapFile(std::string_view bytes) {
    MapFileContent content;
    // Room for every line, and for the cell text: the bytes less their TABs and line ends.
    size_t lineEnds = 0, tabs = 0;
    for (char c : bytes) {
        lineEnds += c == '\n';
        tabs += c == '\t';
    }
    content.rows.reserveFront();
    content.rows.reserve(lineEnds + 3, bytes.size() - lineEnds - tabs);
    LineReader lines(bytes);
    std::string_view line;
    while (lines.next(line)) {
        if (line.empty()) return content;  // an empty line ends the file
        if (line.front() != '~') {
            appendRow(content.rows, line);
            continue;
        }
        content.hasHeader = true;
        std::string joined(line.substr(1));
        joined.reserve(joined.size() + lines.remaining() + lines.remaining() / 2);
        while (lines.next(line)) {
            joined += kCrLf;
            joined += line;
        }
        splitHeader(joined, content);
        break;
    }
    return content;
}

EncodedText FormatMapFile(const std::vector<CourseRow>& rows, std::string_view heading,
                          LotUnit unit, std::string_view scaleText) {
    return encode(rows, heading, &unit, scaleText);
}

EncodedText FormatBackupFile(const std::vector<CourseRow>& rows, std::string_view heading) {
    return encode(rows, heading, nullptr, {});
}

std::string WithMapExtension(const std::string& name) {
    // Walk back four characters (UTF-8 sequences, not bytes).
    size_t pos = name.size();
    for (int chars = 0; chars < 4; ++chars) {
        if (pos == 0) return name + ".map";
        --pos;
        while (pos > 0 && (static_cast<unsigned char>(name[pos]) & 0xC0) == 0x80) --pos;
    }
    return name[pos] == '.' ? name : name + ".map";
}

} // namespace terrion
