/*
 * Handles the switches in two passes. A cheap scan of raw argv spots help or version requests
 * before any window system exists. A full QCommandLineParser pass then either prints help, version
 * or a usage error and exits, or records whether a self-check was asked for.
 */
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Version.h"

namespace lanchou::app {

bool CommandLine::asksForInformation(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // A lone -- ends the scan, so a later -h counts as a plain argument, which process then
        // rejects as unexpected.
        if (std::strcmp(arg, "--") == 0) return false;
        for (const char* name : {"-h", "--help", "-?", "--help-all", "-v", "--version"})
            if (std::strcmp(arg, name) == 0) return true;
    }
    return false;
}

void CommandLine::process(const QCoreApplication& application) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("岚筹 works out one month's pay: type the figures into the payroll window\n"
                       "and press 计算. Without options the program starts with its splash."));
    parser.addHelpOption();
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Displays version information."));
    parser.addOption(version);
    const QCommandLineOption check(
        QStringLiteral("self-check"),
        QStringLiteral("Loads the splash picture, the banner and the web-engine plug-in from "
                       "the program's folder, reports each, and exits; non-zero when any is "
                       "missing."));
    parser.addOption(check);
    parser.process(application.arguments());  // help and unknown options end the process here
    if (parser.isSet(version)) {
        std::printf("lanchou %s\n", version::kText);
        std::exit(EXIT_SUCCESS);
    }
    // No positional arguments are accepted: the first one is named in the error, and the process
    // exits with failure.
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "lanchou: unexpected argument '%s'\nTry 'lanchou --help'.\n",
                     qPrintable(parser.positionalArguments().constFirst()));
        std::exit(EXIT_FAILURE);
    }
    selfCheck_ = parser.isSet(check);
}

}  // namespace lanchou::app
