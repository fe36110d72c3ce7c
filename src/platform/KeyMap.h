#pragma once
// SDL keys as the Windows virtual-key codes the engine's key table expects.
#include <cstdint>
#include <string>

namespace wob {

// 0 for a key the game has no code for.
uint16_t VirtualKeyFromSdlKey(int32_t sdlKeycode);
// An SDL key name ("Return", "Left Ctrl", "A", "F1", ...) as a virtual-key
// code; 0 when the name is unknown.
uint16_t VirtualKeyFromName(const std::string& sdlKeyName);

} // namespace wob
