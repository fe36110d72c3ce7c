/*
 * Holds the shared link table and can empty every group.
 */
#include "gameflow/FlowLinks.h"

namespace wob {

FlowLinks Links;

void ResetFlowLinks() { Links = FlowLinks{}; }

} // namespace wob
