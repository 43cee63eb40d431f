/*
 * Walks the engine's records for one number and turns each usable text from code page 1251 into a
 * trimmed QString, dropping blank ones.
 */
#include "uInfoRecords.h"

#include "cp1251codec.h"
#include "uBase.h"

#include <array>

QStringList ReadInfoTexts(int32_t numberId) {
    QStringList texts;
    base_ops *base = Base();
    if (base == nullptr) {
        return texts;
    }
    std::array<int32_t, 5> values{}; // the number, the text's id, three more
    int read = 0;
    // Skipped records count towards the limit too, so a chain of unusable ones also ends after
    // 100.
    for (const info_record *record = base->info_first(numberId);
         record != nullptr && read < kMaxInfoRecords; record = base->info_next(0, record), ++read) {
        if (base->info_values(record, values.data()) != 1 || values[1] == 0) {
            continue;
        }
        const char *text = base->nsdata_string(values[1]);
        const QString shown = text != nullptr ? FromCp1251(QByteArray(text)).trimmed() : QString();
        if (!shown.isEmpty()) {
            texts.append(shown);
        }
    }
    return texts;
}
