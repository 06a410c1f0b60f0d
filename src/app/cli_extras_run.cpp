#include "app/cli_extras.h"

namespace terrion {

int RunExtraVerb(const CliRequest& request, const CliExtras& extras, LotSession& lot) {
    const std::string& path = request.lotPath;
    if (request.extraVerb == QLatin1String("export"))
        return RunExportVerb(*request.parser, extras.exportOptions, extras.survey, request.out,
                             lot, path);
    if (request.extraVerb == QLatin1String("parse"))
        return RunParseVerb(*request.parser, extras.parse, request.out, path);
    return RunSurveyVerb(request.extraVerb, *request.parser, extras.survey, lot, path);
}

} // namespace terrion
