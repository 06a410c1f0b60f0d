// The drawing verbs, plot and print, loaded by the terrion command without the desktop's
// windows and the geographic libraries the export verb writes with, so they start sooner.

#include "app/cli.h"

extern "C" __attribute__((visibility("default"))) int terrion_draw_main(int argc, char** argv) {
    return terrion::RunCli(argc, argv, nullptr);
}
