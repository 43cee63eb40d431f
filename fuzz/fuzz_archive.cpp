// Feeds arbitrary bytes to the archive reader as "interface.dat" and reads
// every member it lists, by name and by index.

#include "gPack.h"
#include "skUtils.h"
#include "uHooks.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>

namespace {

// The file each input is written to; removed when the fuzzer ends.
struct TTempArchive {
    QString Path = QDir::temp().filePath(
        QStringLiteral("fuzz_archive_%1.dat").arg(QCoreApplication::applicationPid()));
    ~TTempArchive() { QFile::remove(Path); }
};

const QString &ArchivePath() {
    static const TTempArchive archive;
    return archive.Path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    SetMessageHook([](const QString &, TMessageKind) {});
    {
        QFile file(ArchivePath());
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    if (OpenArchive(ArchivePath())) {
        const qsizetype count = qMin<qsizetype>(DatPack().Members->size(), 64);
        for (qsizetype i = 0; i < count; ++i) {
            const QString name = DatPack().Members->at(i).MemberName;
            if (FindMember(name) >= 0)
                OpenMember(name);
            QBuffer buffer;
            ExtractMember(buffer, int(i));
            ResourceExists(name);
        }
    }
    CloseArchive();
    return 0;
}
