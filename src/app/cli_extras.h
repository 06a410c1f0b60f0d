#pragma once
// The verbs beside report, describe, plot and print: closure, blunders, export and parse.
// Every program module reads the same arguments the same way, so each knows these verbs and
// their options; only the whole program runs them.

#include "app/cli_args.h"
#include "app/cli_parse.h"
#include "app/cli_survey.h"
#include "app/export_verb.h"

#include <vector>

namespace terrion {

struct LotSession;

struct CliExtras {
    SurveyVerbOptions survey;
    ExportVerbOptions exportOptions;
    ParseVerbOptions parse;

    // The verbs for the argument reader, in the order its help lists them.
    std::vector<VerbSpec> specs() const;
};

// Runs the extra verb the request names; its exit status.
int RunExtraVerb(const CliRequest& request, const CliExtras& extras, LotSession& lot);

} // namespace terrion
