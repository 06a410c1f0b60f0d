#pragma once
// Windows-1252 text, the byte form of lot files, and UTF-8, the program's own text form.

#include <string>
#include <string_view>

namespace terrion {

// Every byte maps to a character; the five bytes Windows-1252 leaves undefined map to the
// C1 control of the same code, so any file reads and writes back byte for byte.
std::string Cp1252ToUtf8(std::string_view bytes);

struct Cp1252Result {
    std::string bytes;
    std::string unmappable;  // distinct characters (UTF-8) that had no byte; '?' was written
};

// Encodes UTF-8 text; a character without a byte becomes '?', and malformed UTF-8 bytes are
// taken as single Windows-1252 bytes.
Cp1252Result Utf8ToCp1252(std::string_view utf8);

} // namespace terrion
