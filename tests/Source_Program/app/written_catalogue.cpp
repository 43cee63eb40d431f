/*
 * Sets up the real main window on a catalogue written for one test and takes it down again. Open
 * writes the data and links the built interface beside it before it opens the base and makes the
 * window. TearDown goes backwards, so the window is gone before its base is closed.
 */
#include "written_catalogue.h"

#include "uBase.h"
#include "uHooks.h"
#include "uUtils.h"

#include <QDir>
#include <QFile>

void WrittenCatalogue::Open(const catalog::Catalogue &catalogue) {
    ASSERT_TRUE(Dir.isValid());
    SavedFolder = QDir::currentPath();
    qputenv("ORVELO_CONFIG_DIR", Dir.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", Dir.filePath(QStringLiteral("data")).toLocal8Bit());
    catalog::writeCatalogue(Dir.path().toStdString(), catalogue);
    const QDir built(QStringLiteral(ORVELO_PROGRAM_DIR));
    ASSERT_TRUE(QFile::link(built.filePath(QStringLiteral("interface.dat")),
                            Dir.filePath(QStringLiteral("interface.dat"))));
    SetMessageHook([this](const QString &text, TMessageKind) { Messages.append(text); });
    ASSERT_TRUE(OpenBase(FromNativePath(Dir.path())));
    Window = std::make_unique<TfrmMain>(FromNativePath(Dir.path()));
    Window->show();
}

void WrittenCatalogue::TearDown() {
    Window.reset();
    CloseBase();
    SetMessageHook({});
    // Empty if Open never got as far as saving the folder; there is nothing to return to then.
    if (!SavedFolder.isEmpty()) {
        QDir::setCurrent(SavedFolder);
    }
}
