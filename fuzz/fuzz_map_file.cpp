// Any bytes read as a lot file without harm, and what was read survives being written and read
// again: same rows, heading, unit and scale text, and the same bytes on a second write. The
// bytes also go through the two cell readings and the settings reader.

#include "io/map_file.h"
#include "io/settings.h"
#include "model/cell_number.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using namespace terrion;

void check(bool ok) {
    if (!ok) std::abort();
}

bool sameLot(const MapFileContent& a, const MapFileContent& b) {
    return a.rows == b.rows && a.heading == b.heading && a.unit == b.unit &&
           a.scaleText == b.scaleText;
}

// Line breaks in memory are CR LF only.
bool crLfOnly(std::string_view s) {
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\n') return false;
        if (s[i] == '\r' && (i + 1 == s.size() || s[i + 1] != '\n')) return false;
        if (s[i] == '\r') ++i;
    }
    return true;
}

void checkCellReadings(std::string_view text) {
    double value = CellValue(text);
    check(!std::isnan(value));  // an overflow may give infinity, never NaN
    if (auto strict = StrictNumber(text)) {
        check(std::isfinite(*strict));
        check(*strict == value);
    }
}

void checkMapFile(std::string_view bytes) {
    const MapFileContent first = ParseMapFile(bytes);
    check(crLfOnly(first.heading) && crLfOnly(first.scaleText));

    // What was read from bytes can always be written: nothing unmappable or altered.
    const EncodedText saved = FormatMapFile(first.rows, first.heading, first.unit, first.scaleText);
    check(saved.unmappable.empty() && !saved.cellsAltered && !saved.headingHasSpec);
    const MapFileContent second = ParseMapFile(saved.bytes);
    check(second.hasHeader && second.hasSpec && sameLot(first, second));
    check(FormatMapFile(second.rows, second.heading, second.unit, second.scaleText).bytes ==
          saved.bytes);

    const EncodedText backup = FormatBackupFile(first.rows, first.heading);
    const MapFileContent restored = ParseMapFile(backup.bytes);
    check(restored.rows == first.rows && restored.heading == first.heading &&
          !restored.hasSpec && restored.unit == LotUnit::Feet &&
          restored.scaleText == "Standard");

    for (const CourseRow& row : first.rows)
        for (const std::string& cell : row) checkCellReadings(cell);
}

void checkSettings(std::string_view bytes) {
    const Settings s = ReadSettings(Profile::fromText(bytes), false);
    check(s.ScaleList.size() <= 99 * 4);  // 99 characters of at most four bytes
    check(s.PrintFrame >= -9 && s.PrintFrame <= 99);
    const std::vector<std::string> entries = ScaleBoxEntries(s.ScaleList);
    check(entries.size() >= 5 && entries.front() == "Minimum" && entries.back() == "Custom");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkMapFile(bytes);
    checkCellReadings(bytes);
    checkSettings(bytes);
    return 0;
}
