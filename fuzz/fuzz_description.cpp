// Feeds arbitrary text to the description interpreter as the only member of
// an interface archive and builds the described window from it offscreen:
// every object, key, menu and form action, then a click on each object.
// Actions that would start programs ("run"), open modal windows
// ("form_show") or show help ("help") are taken out of the text first.
#include "fuzz_temp_file.h"
#include "gPack.h"
#include "gPackWriter.h"
#include "skUseStract.h"
#include "uFORM.h"
#include "uHooks.h"
#include "uUtils.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

const QString kDescription = QStringLiteral("d.txt");

const QString &ArchivePath() {
    return FuzzTempFile(QStringLiteral("fuzz_description"));
}

QByteArray WithoutOutsideActions(QByteArray text) {
    static const QRegularExpression outside(QStringLiteral("run|form_show|help"),
                                            QRegularExpression::CaseInsensitiveOption);
    return QString::fromLatin1(text).replace(outside, QStringLiteral("nil")).toLatin1();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    SetMessageHook([](const QString &, TMessageKind) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray text =
        WithoutOutsideActions(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    QString error;
    if (!WriteArchive(ArchivePath(), {{kDescription, text, false}}, &error) ||
        !OpenArchive(ArchivePath())) {
        return 0;
    }
    {
        auto window = std::make_unique<TfrmFORM>(nullptr);
        auto stract = std::make_unique<TSkStract>(window.get(), kDescription);
        try {
            stract->LoadStruct();
            stract->Activate();
            QList<QPointer<QObject>> objects;
            for (QObject *child : window->findChildren<QObject *>()) {
                objects.append(child);
            }
            for (const QPointer<QObject> &object : objects) {
                if (object != nullptr && !object->objectName().isEmpty() &&
                    stract->GetControl(object->objectName()) == object) {
                    stract->ObjectClick(object);
                }
            }
        } catch (const EConvertError &) {
        }
        stract.reset();
    }
    CloseArchive();
    QCoreApplication::processEvents();
    return 0;
}
