#pragma once
// Lets the window breathe during a long pass: at most once every few milliseconds, and the
// clock is looked at only every 256 rows so short draws pay nothing.

#include "engine/engine_state.h"

#include <chrono>

namespace terrion {

class Breather {
public:
    explicit Breather(EngineSink& sink) : m_sink(sink), m_last(Clock::now()) {}
    void row() {
        if ((++m_count & 255u) != 0) return;
        auto now = Clock::now();
        if (now - m_last < std::chrono::milliseconds(8)) return;
        m_sink.breathe();
        m_last = Clock::now();
    }
    void now() {
        m_sink.breathe();
        m_last = Clock::now();
    }

private:
    using Clock = std::chrono::steady_clock;
    EngineSink& m_sink;
    Clock::time_point m_last;
    unsigned m_count = 0;
};

} // namespace terrion
