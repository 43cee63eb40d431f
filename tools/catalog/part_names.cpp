/*
 * Walks the parts rows in order and compares each name with the first one given to the same
 * number.
 */
#include "part_names.h"

#include "text_codec.h"

#include <map>

namespace catalog {

void warnOfNumbersWithTwoNames(const SourceCatalogue &source, Diagnostics &diag) {
    std::map<std::string, const SourcePart *> first; // number -> the row that named it first
    for (const SourcePartsList &list : source.partsLists) {
        for (const SourcePart &part : list.parts) {
            // try_emplace() keeps the first row, so for names A, B, A just the second row warns. A
            // new number meets itself and passes.
            const SourcePart *named = first.try_emplace(part.number, &part).first->second;
            if (named->name != part.name) {
                diag.warning(part.place, "part number \"" + cp1251ToUtf8(part.number) +
                                             "\" is named \"" + cp1251ToUtf8(part.name) +
                                             "\" here but \"" + cp1251ToUtf8(named->name) +
                                             "\" at " + describe(named->place));
            }
        }
    }
}

} // namespace catalog
