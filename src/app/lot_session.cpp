#include "app/lot_session.h"

#include <cstdio>

namespace terrion {

void StderrSink::message(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

LotSession::LotSession(const Settings& settings) {
    state.PrintLabels = settings.PrintLabels;
    state.BalanceGap = settings.BalanceGap;
    SelectUnit(*this, settings.UnitFactor == 2.5f ? LotUnit::Meters : LotUnit::Feet);
}

void SelectUnit(LotSession& s, LotUnit unit) {
    s.unit = unit;
    s.state.UnitFactor = unit == LotUnit::Meters ? 2.5f : 1.0f;
}

void LotSession::load(MapFileContent content) {
    content.rows.emplace_back();  // the blank entry row
    grid.assignRows(std::move(content.rows));
    heading.clear();
    if (content.hasHeader) {
        SelectUnit(*this, content.unit);
        state.ScaleText = content.scaleText;
        heading = std::move(content.heading);
    }
}

} // namespace terrion
