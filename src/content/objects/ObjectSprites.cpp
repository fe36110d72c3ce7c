#include "content/objects/ObjectSprites.h"

namespace wob {

// No object art has been drawn yet: every picture is empty, so objects are
// invisible until their pictures are added here.
const uint8_t* const ObjectSpriteBank[ObjectSpriteCount] = {};

} // namespace wob
