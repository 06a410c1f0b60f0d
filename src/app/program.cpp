// The whole program, loaded by the terrion command for the desktop and the verbs that draw:
// the windowing libraries come with it, so the text verbs start without them.

#include "app/cli.h"
#include "app/cli_extras.h"
#include "app/desktop.h"

extern "C" __attribute__((visibility("default"))) int terrion_program_main(int argc, char** argv) {
    if (terrion::IsCliInvocation(argc, argv)) return terrion::RunCli(argc, argv, terrion::RunExtraVerb);
    return terrion::RunDesktop(argc, argv);
}
