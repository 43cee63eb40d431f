// The one-name-per-number check of a catalogue source's parts lists.
#pragma once

#include "catalog_source.h"
#include "diagnostics.h"

namespace catalog {

// A warning at every parts-list row whose part number was given another
// name before (in any list, in the order the source holds the lists); the
// warning names the place of the first name. The same number may stand in
// many lists as long as it names the same part.
void warnOfNumbersWithTwoNames(const SourceCatalogue &source, Diagnostics &diag);

} // namespace catalog
