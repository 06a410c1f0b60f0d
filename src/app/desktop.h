#pragma once

namespace terrion {

// Starts the desktop program; argv may name a lot file to open.
int RunDesktop(int argc, char** argv);

} // namespace terrion
