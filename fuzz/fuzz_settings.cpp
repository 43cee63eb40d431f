// Feeds arbitrary bytes to the description-file reader and runs every look-up
// over what it parsed.

#include "uHooks.h"
#include "uIniFiles.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    // Set before the parse, so that messages passed to the hook are dropped.
    SetMessageHook([](const QString &, TMessageKind) {});
    TPakIniFile ini{QString()};
    ini.LoadFromBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    QStringList sections;
    ini.ReadSections(sections);
    // Both mid calls stop at the list's end if it is shorter than 16, so one input makes at most
    // 16 * 16 = 256 ReadString calls, however many names it holds.
    for (const QString &section : sections.mid(0, 16)) {
        QStringList names;
        QStringList values;
        ini.ReadSection(section, names);
        ini.ReadSectionValues(section, values);
        for (const QString &name : names.mid(0, 16)) {
            ini.ReadString(section, name, QStringLiteral("default"));
        }
    }
    return 0;
}
