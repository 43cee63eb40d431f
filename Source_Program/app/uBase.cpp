/*
 * Holds the one engine table that is reached through Base(), and words the messages for a
 * catalogue or model that fails to load. OpenBase and UseBase both go through CloseBase first, so
 * an owned table is released before another takes its place. The message functions do not ask the
 * engine for a reason: they look on disk for the files that should be there.
 */
#include "uBase.h"

#include "uUtils.h"

#include <QFile>
#include <QFileInfo>

namespace {

struct THeldBase {
    base_ops *Table = nullptr;
    bool Owned = false;         // from InitBase: FreeBase releases it
    qint64 PictureFileSize = 0; // of the open catalogue's "pics.bin"
};

// Built on first use, so callers do not depend on the order in which static objects are set up.
THeldBase &Held() {
    static THeldBase held;
    return held;
}

} // namespace

QStringList RequiredBaseFiles() {
    return {QStringLiteral("sdata.bin"), QStringLiteral("ndata.bin"), QStringLiteral("models.bin"),
            QStringLiteral("pics.bin"), QStringLiteral("nsdata.bin")};
}

bool OpenBase(const QString &folder) {
    CloseBase();
    const QByteArray path = QFile::encodeName(ToNativePath(folder));
    Held().Table = InitBase(path.constData(), 0);
    if (Held().Table == nullptr) {
        return false;
    }
    // Set only once a table exists, so closing after a failed open has nothing to free.
    Held().Owned = true;
    Held().PictureFileSize =
        QFileInfo(ToNativePath(AddTrailingBackslash(folder) + QStringLiteral("pics.bin"))).size();
    return true;
}

void CloseBase() {
    if (Held().Owned) {
        FreeBase(Held().Table);
    }
    // Clearing the record here keeps a second CloseBase from freeing the same table twice.
    Held() = {};
}

void UseBase(base_ops *table, qint64 pictureFileSize) {
    CloseBase();
    Held().Table = table;
    Held().PictureFileSize = table != nullptr ? pictureFileSize : 0;
}

qint64 BasePictureFileSize() {
    return Held().PictureFileSize;
}

base_ops *Base() {
    return Held().Table;
}

namespace {

// The message's end: the files of the list that the folder lacks, or that
// they are damaged when it holds them all.
QString MissingFilesText(const QString &folder, const QStringList &names, const QString &what) {
    QStringList missing;
    for (const QString &name : names) {
        if (!FileExists(AddTrailingBackslash(folder) + name)) {
            missing.append(ToNativePath(name));
        }
    }
    if (missing.isEmpty()) {
        return QStringLiteral("Файлы %1 повреждены.").arg(what);
    }
    return QStringLiteral("Не найдены файлы %1: ").arg(what) + missing.join(QStringLiteral(", ")) +
           u'.';
}

} // namespace

QString BaseFailureMessage(const QString &folder) {
    return QStringLiteral("Не удалось открыть каталог запчастей в папке\r\n") +
           ToNativePath(folder) + QStringLiteral("\r\n") +
           MissingFilesText(folder, RequiredBaseFiles(), QStringLiteral("каталога"));
}

QStringList ModelFiles(int32_t model) {
    const QString number = QStringLiteral("%1.bin").arg(model, 8, 10, QLatin1Char('0'));
    return {QStringLiteral("udata\\") + number, QStringLiteral("sdata\\") + number,
            QStringLiteral("ddata\\") + number};
}

QString ModelFailureMessage(const QString &folder, const QString &model) {
    const QString text = QStringLiteral("Не удалось загрузить модель %1 из папки\r\n").arg(model) +
                         ToNativePath(folder) + QStringLiteral("\r\n");
    bool number = false;
    const int32_t id = model.trimmed().toInt(&number);
    // Text such as "12a" or a number too large for an int fails the conversion; 0 and negatives
    // convert but are turned down here too.
    if (!number || id <= 0) {
        return text + QStringLiteral("Номер модели должен быть целым числом больше нуля.");
    }
    return text + MissingFilesText(folder, ModelFiles(id), QStringLiteral("модели"));
}
