// The whole program, loaded by the terrion command for the desktop and the verbs that need
// fonts: the windowing libraries come with it, so the verbs that need none start without them.

#include "app/cli.h"
#include "app/desktop.h"

extern "C" __attribute__((visibility("default"))) int terrion_program_main(int argc, char** argv) {
    if (terrion::IsCliInvocation(argc, argv)) return terrion::RunCli(argc, argv);
    return terrion::RunDesktop(argc, argv);
}
