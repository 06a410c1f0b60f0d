// The command line's argument reading on any arguments (the input cut at NUL bytes), in the
// running process and without the file system: it never crashes, and it either names what is
// wrong or gives a request the verbs can run as it is. Arguments that the plain command runs
// without the whole program read there as they read here: the same verb, lot and output.

#include "app/cli_args.h"
#include "app/cli_survey.h"
#include "app/text_verbs.h"
#include "fuzz_support.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace terrion;
using fuzz::check;

// Lives to the end of the process: destroyed among the exit handlers it would outlive Qt.
QCoreApplication* g_app = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    g_app = new QCoreApplication(*argc, *argv);
    QCoreApplication::setApplicationName(QStringLiteral("terrion"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.5a"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QStringList args{QStringLiteral("terrion")};
    std::vector<std::string> bytes{"terrion"};
    const char* p = reinterpret_cast<const char*>(data);
    const char* end = p + size;
    while (p < end) {
        const char* nul = std::find(p, end, '\0');
        args << QString::fromLocal8Bit(p, nul - p);
        bytes.emplace_back(p, nul);
        p = nul + 1;
    }
    std::vector<char*> argv;
    for (std::string& b : bytes) argv.push_back(b.data());
    argv.push_back(nullptr);
    const auto plain = ReadPlainInvocation(static_cast<int>(bytes.size()), argv.data());
    Settings settings;
    settings.PrintFrame = 7;  // not 0 or 1: a default that an option did not change shows
    QString usage;
    static const SurveyVerbOptions surveyOptions;
    static const std::vector<VerbSpec> extras = SurveyVerbs(surveyOptions);
    const CliRequest r = ReadCliArguments(args, settings, usage, extras);
    if (plain) {
        using Plain = PlainInvocation::Verb;
        check(usage.isEmpty());
        check(r.verb == (plain->verb == Plain::Report     ? CliRequest::Verb::Report
                         : plain->verb == Plain::Describe ? CliRequest::Verb::Describe
                                                          : CliRequest::Verb::Plot));
        check(r.lotPath == plain->lot);
        check(QFile::encodeName(r.out).toStdString() == plain->out);
        if (plain->verb == Plain::SvgPlot)
            check(QFileInfo(r.out).suffix().toLower() == QLatin1String("svg"));
    }
    if (!usage.isEmpty()) return 0;

    using Verb = CliRequest::Verb;
    const QString suffix = r.out.section(QLatin1Char('.'), -1).toLower();
    switch (r.verb) {
    case Verb::Help: check(!r.helpText.isEmpty()); break;
    case Verb::Version: break;
    case Verb::Report:
    case Verb::Describe: check(r.out.isEmpty()); break;
    case Verb::Plot: check(r.out.contains(QLatin1Char('.'))); break;
    case Verb::Extra:
        check(r.parser != nullptr);
        check(std::any_of(extras.begin(), extras.end(),
                          [&](const VerbSpec& v) { return v.name == r.extraVerb; }));
        break;
    case Verb::Print:
        check(r.out.contains(QLatin1Char('.')) && suffix == QLatin1String("pdf"));
        check(r.print.copies >= 1 && r.print.copies <= 99);
        for (int option : {r.print.options.PrintLabels, r.print.options.PrintRefList,
                           r.print.options.PrintDescription, r.print.options.BalanceGap})
            check(option == 0 || option == 1);
        check(r.print.options.PrintFrame == 0 || r.print.options.PrintFrame == 1 ||
              r.print.options.PrintFrame == 7);
        break;
    }
    if (r.verb != Verb::Help && r.verb != Verb::Version)
        check(args.size() >= 3);  // the verb and the lot file at least
    return 0;
}
