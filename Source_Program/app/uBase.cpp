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
    Held().Owned = true;
    Held().PictureFileSize =
        QFileInfo(ToNativePath(AddTrailingBackslash(folder) + QStringLiteral("pics.bin"))).size();
    return true;
}

void CloseBase() {
    if (Held().Owned) {
        FreeBase(Held().Table);
    }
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

QString BaseFailureMessage(const QString &folder) {
    QStringList missing;
    for (const QString &name : RequiredBaseFiles()) {
        if (!FileExists(AddTrailingBackslash(folder) + name)) {
            missing.append(name);
        }
    }
    QString text = QStringLiteral("Не удалось открыть каталог запчастей в папке\r\n") +
                   ToNativePath(folder) + QStringLiteral("\r\n");
    if (missing.isEmpty()) {
        return text + QStringLiteral("Файлы каталога повреждены.");
    }
    return text + QStringLiteral("Не найдены файлы каталога: ") +
           missing.join(QStringLiteral(", ")) + u'.';
}
