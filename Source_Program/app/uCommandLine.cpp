/*
 * Turns the arguments into one action, with the text to print or the request to carry out. The
 * constructor teaches the parser its options, Parse settles action and text, and the other methods
 * read that result, so Parse has to run first. AnswerAlone then tells whether the program ends at
 * once or goes on to a window. An option the parser refuses is an error even beside "--help",
 * while help and version win over an unknown positional argument.
 */
#include "uCommandLine.h"

#include <QCommandLineOption>

#include <cstdio>

namespace {

// The usage line and the hint in ErrorText spell the name out themselves, so a new name has to be
// changed there too.
const QString kProgramName = QStringLiteral("orvelo");
// The positional argument the program knows; any other is refused.
const QString kInfoSwitch = QStringLiteral("/info");

// The options QGuiApplication and QApplication take out of the command line
// themselves, with whether each takes a value.
struct RQtOption {
    // Without the leading dash, as QCommandLineOption expects it.
    const char *Name;
    bool HasValue;
};
// HasValue has to be right: if "platform" were marked false, the "offscreen" of "-platform
// offscreen" would be taken for a positional argument and refused.
constexpr RQtOption kQtOptions[] = {
    {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"qwindowgeometry", true}, {"geometry", true},
    {"qwindowtitle", true},    {"title", true},
    {"qwindowicon", true},     {"icon", true},
    {"display", true},         {"name", true},
    {"style", true},           {"stylesheet", true},
    {"session", true},         {"reverse", false},
    {"widgetcount", false},    {"nograb", false},
    {"dograb", false},         {"sync", false},
};

} // namespace

TCommandLine::TCommandLine()
    : helpOption({QStringLiteral("h"), QStringLiteral("help")},
                 QStringLiteral("Show this help and exit.")),
      versionOption(QStringLiteral("version"), QStringLiteral("Show the version and exit.")),
      showOption(QStringLiteral("show"),
                 QStringLiteral("Preview one interface description alone "
                                "(for example struct_main.txt)."),
                 QStringLiteral("DESCRIPTION")),
      findOption(QStringLiteral("find"),
                 QStringLiteral("Open the search with the part number typed (in the running "
                                "program when there is one)."),
                 QStringLiteral("NUMBER")),
      openOption(QStringLiteral("open"),
                 QStringLiteral("Open that assembly of that model, with the position's rows "
                                "selected (in the running program when there is one)."),
                 QStringLiteral("MODEL/ASSEMBLY-ID[/LABEL]")) {
    parser.setApplicationDescription(
        QStringLiteral("The auto-parts catalogue viewer. It opens the catalogue of the folder "
                       "the program lives in, with the interface from interface.dat there."));
    // Qt's options are words behind a single dash. By default the parser would read "-style" as
    // the short options s, t, y, l and e.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(helpOption);
    parser.addOption(versionOption);
    parser.addOption(showOption);
    parser.addOption(findOption);
    parser.addOption(openOption);
    // This only feeds the help text; CheckedAction does the actual check of positional arguments.
    parser.addPositionalArgument(kInfoSwitch,
                                 QStringLiteral("Every assembly shown tells its id first."),
                                 QStringLiteral("[/info]"));
    AddQtOptions();
}

void TCommandLine::AddQtOptions() {
    for (const RQtOption &qt : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.Name));
        if (qt.HasValue) {
            // A value name is what makes the parser take the next argument as the option's value.
            option.setValueName(QStringLiteral("VALUE"));
        }
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

void TCommandLine::Parse(const QStringList &arguments) {
    // Drops the text of an earlier Parse, since the window actions set none.
    text.clear();
    // Unlike process(), parse() reports a failure to the caller instead of printing it and ending
    // the program.
    if (!parser.parse(arguments)) {
        action = ECommandLineAction::Error;
        text = ErrorText(parser.errorText());
        return;
    }
    action = CheckedAction();
}

void TCommandLine::Parse(int argc, const char *const *argv) {
    QStringList arguments;
    // Starts at 0 because the parser skips the first argument as the program's name.
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    Parse(arguments);
}

std::optional<int> TCommandLine::AnswerAlone() const {
    // The texts bring their own newline, as fputs adds none. No value tells the caller to go on
    // and open a window.
    switch (action) {
    case ECommandLineAction::Help:
    case ECommandLineAction::Version:
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    case ECommandLineAction::Error:
        std::fputs(text.toLocal8Bit().constData(), stderr);
        return kCommandLineErrorCode;
    case ECommandLineAction::Catalogue:
    case ECommandLineAction::Preview:
        break;
    }
    return std::nullopt;
}

ECommandLineAction TCommandLine::CheckedAction() {
    if (parser.isSet(helpOption)) {
        // The parser names the program by the running file, or by a placeholder
        // before the application object exists: the usage line is our own.
        const QString help = parser.helpText();
        // Replaces the first line only: the rest is kept from its newline on.
        text = QStringLiteral("Usage: orvelo [options] [/info]") + help.mid(help.indexOf(u'\n'));
        return ECommandLineAction::Help;
    }
    if (parser.isSet(versionOption)) {
        text = VersionLine() + u'\n';
        return ECommandLineAction::Version;
    }
    // "/info" passes here without changing the action.
    for (const QString &argument : parser.positionalArguments()) {
        if (argument != kInfoSwitch) {
            text = ErrorText(QStringLiteral("Unknown argument '%1'.").arg(argument));
            return ECommandLineAction::Error;
        }
    }
    // "--show" wins over "--find" and "--open", for which LaunchRequest then gives nothing.
    return parser.isSet(showOption) ? ECommandLineAction::Preview : ECommandLineAction::Catalogue;
}

QString TCommandLine::ErrorText(const QString &problem) const {
    return kProgramName + QStringLiteral(": ") + problem +
           QStringLiteral("\nTry 'orvelo --help' for more information.\n");
}

QString TCommandLine::Description() const {
    // When "--show" is given more than once, value() gives the last one.
    return action == ECommandLineAction::Preview ? parser.value(showOption) : QString();
}

// The parser lists the options in the order they were given.
RLaunchRequest TCommandLine::LaunchRequest() const {
    if (action != ECommandLineAction::Catalogue) {
        return {};
    }
    const QStringList given = parser.optionNames();
    // Walks from the last option back, so "--find A --open B" asks for B. As value() also gives
    // the last value of an option, "--find A --open B --find C" asks for C.
    for (auto name = given.crbegin(); name != given.crend(); ++name) {
        if (findOption.names().contains(*name)) {
            return {RLaunchRequest::EKind::Find, parser.value(findOption)};
        }
        if (openOption.names().contains(*name)) {
            return {RLaunchRequest::EKind::Open, parser.value(openOption)};
        }
    }
    return {};
}

QString TCommandLine::VersionLine() {
    // ORVELO_VERSION has to be defined as a quoted string, because QStringLiteral takes only a
    // literal.
    return kProgramName + u' ' + QStringLiteral(ORVELO_VERSION);
}
