#pragma once

// The program's command line, read before the application object exists so
// that "--help", "--version" and a wrong option work without a display.
//
//   orvelo                  the catalogue of the program folder
//   orvelo /info            the same; every assembly shown tells its id first
//   orvelo --show NAME      the developer's preview of one description
//   orvelo --find NUMBER    the search window with the number typed
//   orvelo --open MODEL/ASSEMBLY-ID[/LABEL]
//                           that assembly, the label's rows selected
//                           (both handed to a running program: uLaunchChannel)
//   orvelo --help | --version
//
// The options of Qt itself ("-platform offscreen", "-style ...") are accepted
// and left for the application object.

#include "uLaunchRequest.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

enum class ECommandLineAction {
    Catalogue, // open the catalogue window
    Preview,   // show one description alone
    Help,      // print Text to standard output, exit 0
    Version,   // print Text to standard output, exit 0
    Error      // print Text to standard error, exit kCommandLineErrorCode
};

// The exit code of a command line the program does not understand.
inline constexpr int kCommandLineErrorCode = 2;

class TCommandLine final {
public:
    TCommandLine();
    Q_DISABLE_COPY_MOVE(TCommandLine)

    // Reads the arguments, the program's own name first.
    void Parse(const QStringList &arguments);
    // The same for main()'s arguments, in the local 8-bit encoding.
    void Parse(int argc, const char *const *argv);
    // For the actions that need no window: prints Text() to standard output
    // or, for an error, to standard error, and gives the exit code. Nothing
    // for the actions that open a window.
    std::optional<int> AnswerAlone() const;

    ECommandLineAction Action() const { return action; }
    // The help, the version line or the error message, each ending with a newline.
    QString Text() const { return text; }
    // The description named by "--show"; empty for other actions.
    QString Description() const;
    // What "--find" or "--open" asks of the catalogue, the last of them given
    // counting; none for other actions.
    RLaunchRequest LaunchRequest() const;

    // "orvelo 0.1.0", the version of the build.
    static QString VersionLine();

private:
    void AddQtOptions();
    ECommandLineAction CheckedAction();
    QString ErrorText(const QString &problem) const;

    QCommandLineParser parser;
    QCommandLineOption helpOption;
    QCommandLineOption versionOption;
    QCommandLineOption showOption;
    QCommandLineOption findOption;
    QCommandLineOption openOption;
    ECommandLineAction action = ECommandLineAction::Catalogue;
    QString text;
};
