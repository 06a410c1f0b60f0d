// Any bytes read as a written description without harm: every call's offsets lie inside the
// text and in order, every row read is one the entry editor would commit and a lot file can
// hold, an unread call has no row, and the JSON form can be made; read a token at a time and
// with all its tokens at once, the text reads the same. Both the raw bytes and their text
// form (Windows-1252 converted) are read.

#include "describe/description_json.h"
#include "describe/description_reader.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using namespace terrion;

void check(bool ok) {
    if (!ok) std::abort();
}

bool same(const Description& a, const Description& b) {
    if (a.heading != b.heading || a.calls.size() != b.calls.size()) return false;
    if (a.statedArea.has_value() != b.statedArea.has_value()) return false;
    if (a.statedArea && (a.statedArea->value != b.statedArea->value ||
                         a.statedArea->unit != b.statedArea->unit ||
                         a.statedArea->start != b.statedArea->start ||
                         a.statedArea->end != b.statedArea->end))
        return false;
    for (size_t k = 0; k < a.calls.size(); ++k) {
        const DescribedCall &x = a.calls[k], &y = b.calls[k];
        if (x.start != y.start || x.end != y.end || x.kind != y.kind || x.row != y.row ||
            x.note != y.note)
            return false;
    }
    return true;
}

void checkReading(std::string_view text, const DescriptionOptions& o) {
    const Description d = ReadDescription(text, o);
    check(same(d, describe::ReadDescriptionInStretches(text, o, 1)));
    check(same(d, describe::ReadDescriptionInStretches(text, o, describe::kWholeText)));
    uint32_t last = 0;
    for (const DescribedCall& c : d.calls) {
        check(c.start >= last && c.start < c.end && c.end <= text.size());
        last = c.end;
        check(!c.note.empty());
        if (c.kind == CallKind::Unread) {
            check(IsBlank(c.row));
            continue;
        }
        check(CourseRowProblem(c.row).empty());
        check(!IsBlank(c.row));
        for (const std::string& cell : c.row)
            check(cell.find_first_of("\t\r\n") == std::string::npos);
        check(c.row[0].empty() || c.row[0][0] != '~');
    }
    if (d.statedArea) check(d.statedArea->end <= text.size());
    check(d.heading.find("*spec=") == std::string::npos);
    check(DescriptionRows(d).size() <= d.calls.size());
    check(!DescriptionJson(text, d).empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    DescriptionOptions feet;
    checkReading(bytes, feet);
    DescriptionOptions meters;
    meters.unit = DescriptionUnit::Meters;
    meters.varaInches = 33;
    checkReading(DescriptionTextFromBytes(bytes), meters);
    return 0;
}
