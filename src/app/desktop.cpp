#include "app/desktop.h"

#include "app/cli.h"

#include <cstdio>

namespace terrion {

// Until the windows exist, the program shows the first sample lot's report.
int RunDesktop(int argc, char** argv) {
    (void)argc;
    (void)argv;
    std::fputs("The desktop program is not built yet; try: terrion --help\n", stderr);
    return 2;
}

} // namespace terrion
