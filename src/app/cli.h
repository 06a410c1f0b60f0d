#pragma once
// The command-line verbs: report, describe, plot and print.

namespace terrion {

// True when argv[1] names a verb, asks for help or the version, or is a word that names no
// file (an unknown verb, which RunCli refuses).
bool IsCliInvocation(int argc, char** argv);

struct CliExtras;
struct CliRequest;
struct LotSession;

// Runs the verbs beside report, describe, plot and print (RunExtraVerb in the whole program).
using ExtraVerbRunner = int (*)(const CliRequest&, const CliExtras&, LotSession&);

// Runs a verb; returns the exit status: 0 success, 1 unreadable file, 2 bad usage. Without a
// runner of the extra verbs, their arguments are read alike but the verbs refused.
int RunCli(int argc, char** argv, ExtraVerbRunner runExtra);

} // namespace terrion
