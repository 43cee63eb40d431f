// orvelo: the catalogue viewer (uCommandLine.h lists its command line; a
// running program takes over "--find" and "--open", see uLaunchChannel.h).

#include "gPack.h"
#include "skMediaPlayback.h"
#include "uApplication.h"
#include "uBase.h"
#include "uCommandLine.h"
#include "uHooks.h"
#include "uLaunchChannel.h"
#include "uMain.h"
#include "uShow.h"
#include "uUserHooks.h"
#include "uUtils.h"

#include <QDir>
#include <QTimer>

#include <optional>

namespace {

int RunPreview(const QString &description) {
    OpenArchive(QStringLiteral("interface.dat"));
    const int result = ShowDescription(description);
    CloseArchive();
    return result;
}

// The catalogue lies in the program folder, wherever the program was started
// from: the folder becomes the working directory before the engine opens it.
int RunCatalogue(TApplication &app, const RLaunchRequest &request) {
    const QString folder = GetExeFolder();
    const QString channel = LaunchChannelName(folder);
    if (request.Kind != RLaunchRequest::EKind::None && HandOverRequest(channel, request)) {
        return 0;
    }
    const bool opened = OpenBase(QStringLiteral("."));
    int result = 0;
    {
        TfrmMain window(folder);
        TLaunchServer server(channel, nullptr);
        QObject::connect(&server, &TLaunchServer::RequestArrived, &window,
                         &TfrmMain::ApplyLaunchRequest);
        window.show();
        if (request.Kind != RLaunchRequest::EKind::None) {
            QTimer::singleShot(0, &window,
                               [&window, request] { window.ApplyLaunchRequest(request); });
        }
        if (!opened) {
            QTimer::singleShot(0, &window, [folder] {
                ShowMessage(BaseFailureMessage(RemoveTrailingBackslash(folder)));
            });
        }
        result = app.exec();
    }
    CloseBase();
    return result;
}

} // namespace

int main(int argc, char **argv) {
    // Checked before any window exists, so that it works without a display.
    TCommandLine commandLine;
    commandLine.Parse(argc, argv);
    if (const std::optional<int> exitCode = commandLine.AnswerAlone()) {
        return *exitCode;
    }
    PinMediaBackend();
    TApplication app(argc, argv);
    TApplication::setApplicationName(QStringLiteral("orvelo"));
    QDir::setCurrent(QCoreApplication::applicationDirPath()); // the program folder
    InstallUserHooks();
    return commandLine.Action() == ECommandLineAction::Preview
               ? RunPreview(commandLine.Description())
               : RunCatalogue(app, commandLine.LaunchRequest());
}
