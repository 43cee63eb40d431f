/*
 * A function-local static keeps the path built on the first call, and its destructor deletes the
 * file at normal process exit.
 */
#include "fuzz_temp_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

struct TFuzzTempFile {
    QString Path;
    ~TFuzzTempFile() { QFile::remove(Path); }
};

} // namespace

const QString &FuzzTempFile(const QString &stem) {
    static const TFuzzTempFile file{QDir::temp().filePath(
        QStringLiteral("%1_%2.dat").arg(stem).arg(QCoreApplication::applicationPid()))};
    return file.Path;
}
