// orvelo: the catalogue viewer.
//
//   orvelo              the catalogue of the program folder
//   orvelo /info        the same; every assembly shown tells its id first
//   orvelo --show NAME  the developer's preview of one description
//   orvelo --find NUMBER, orvelo --open MODEL/ASSEMBLY-ID[/LABEL]
//                       see uCommandLine.h; a running program takes them over

#include "gPack.h"
#include "uApplication.h"
#include "uBase.h"
#include "uHooks.h"
#include "uLaunchChannel.h"
#include "uMain.h"
#include "uShow.h"
#include "uUserHooks.h"
#include "uUtils.h"

#include <QDir>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

int RunPreview(const QString &description) {
    OpenArchive(QStringLiteral("interface.dat"));
    const int result = ShowDescription(description);
    CloseArchive();
    return result;
}

// The catalogue lies in the program folder, wherever the program was started
// from: the folder becomes the working directory before the engine opens it.
int RunCatalogue(TApplication &app) {
    const QString folder = GetExeFolder();
    const RLaunchRequest request = ReadLaunchRequest(TApplication::arguments());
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
    const bool preview = argc >= 2 && std::strcmp(argv[1], "--show") == 0;
    if (preview && argc != 3) {
        std::fputs("usage: orvelo [/info] | orvelo --show DESCRIPTION"
                   "   (e.g. orvelo --show struct_main.txt)\n",
                   stderr);
        return 2;
    }
    TApplication app(argc, argv);
    TApplication::setApplicationName(QStringLiteral("orvelo"));
    QDir::setCurrent(QCoreApplication::applicationDirPath()); // the program folder
    InstallUserHooks();
    return preview ? RunPreview(TApplication::arguments().at(2)) : RunCatalogue(app);
}
