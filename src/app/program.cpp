// The whole program, loaded by the terrion command for the desktop and the verbs neither the
// command itself nor the drawing verbs' module runs: the windowing libraries and the export's
// geographic libraries come with it, so the other verbs start without them.

#include "app/cli.h"
#include "app/cli_extras.h"
#include "app/desktop.h"

extern "C" __attribute__((visibility("default"))) int terrion_program_main(int argc, char** argv) {
    if (terrion::IsCliInvocation(argc, argv))
        return terrion::RunCli(argc, argv, terrion::RunExtraVerb);
    return terrion::RunDesktop(argc, argv);
}
