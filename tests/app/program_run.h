#pragma once
// Runs the real program, or any shell command, as a user would: no standard input, both
// streams captured through files in a scratch folder of the test process.

#include "../support/file_text.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace terrion::test {

struct Outcome {
    int status = -1;  // the exit status, or -1 when the command did not exit
    std::string out;
    std::string err;
};

inline Outcome RunShell(const std::string& command) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("terrion-run-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string cmd = command + " >'" + (dir / "out").string() + "' 2>'" +
                            (dir / "err").string() + "' </dev/null";
    const int raw = std::system(cmd.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir / "out"), Slurp(dir / "err")};
}

// The program under test (TERRION_EXE) with the arguments, which the caller quotes.
inline Outcome RunTerrion(const std::string& args) {
    return RunShell(std::string("'") + TERRION_EXE + "' " + args);
}

} // namespace terrion::test
