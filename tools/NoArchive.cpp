// The recording tool plays stages from their compiled entries while the
// archive that will hold its output is still to be built: an empty data
// directory, so every archive read finds nothing.
#include "data/Archive.h"

namespace wob {
const DataEntry DataDirectory[DataEntryCount] = {};
}
