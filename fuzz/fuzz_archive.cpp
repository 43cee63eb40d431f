// Feeds arbitrary bytes to the archive reader as "interface.dat" and reads
// every member it lists, by name and by index.

#include "fuzz_temp_file.h"
#include "gPack.h"
#include "skUtils.h"
#include "uHooks.h"

#include <QBuffer>
#include <QFile>

#include <cstddef>
#include <cstdint>

namespace {

const QString &ArchivePath() {
    return FuzzTempFile(QStringLiteral("fuzz_archive"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    SetMessageHook([](const QString &, TMessageKind) {});
    {
        // The inner scope ends before the archive is opened, so the file's destructor has closed
        // it and flushed its buffered bytes by then.
        QFile file(ArchivePath());
        if (!file.open(QIODevice::WriteOnly)) {
            return 0;
        }
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    if (OpenArchive(ArchivePath())) {
        // Bounds the work of one input: a list of 1,000 members has its first 64 read, a list of 3
        // all 3.
        const qsizetype count = qMin<qsizetype>(DatPack().Members->size(), 64);
        for (qsizetype i = 0; i < count; ++i) {
            const QString name = DatPack().Members->at(i).MemberName;
            // OpenMember runs only for a name the look-up finds; ExtractMember below goes by index
            // whatever the look-up gave.
            if (FindMember(name) >= 0) {
                OpenMember(name);
            }
            QBuffer buffer;
            ExtractMember(buffer, int(i));
            ResourceExists(name);
        }
    }
    // Reached after a failed open too, before the next input reuses the same path.
    CloseArchive();
    return 0;
}
