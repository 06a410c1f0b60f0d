// terrion: the desktop program, or a command-line verb when the first argument names one.

#include "app/cli.h"
#include "app/desktop.h"

int main(int argc, char** argv) {
    if (terrion::IsCliInvocation(argc, argv)) return terrion::RunCli(argc, argv);
    return terrion::RunDesktop(argc, argv);
}
