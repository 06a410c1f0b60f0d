#pragma once
// The main window's editor state, shared by the entry editor and the commands.

#include <cstdint>

namespace terrion {

struct WindowState {
    int DataChanged = 0;     // unsaved changes
    int EditRow = 1;         // the grid row the entry fields hold
    int LastClickedRow = 1;  // row of the last table click or commit
    int FlagSync = 0;        // 1 while code sets the flag boxes
    int SkipFieldEcho = 0;   // 1: the next field change is neither echoed nor counted
    std::uint32_t FocusColor = 16777215;  // background of the focused field (white)
};

} // namespace terrion
