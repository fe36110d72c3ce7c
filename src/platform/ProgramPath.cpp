/*
 * Copies the path SDL reports, then frees SDL's buffer.
 */
#include "platform/ProgramPath.h"

#include <SDL.h>

namespace wob {

std::string ExecutableFolder()
{
    std::string folder;
    if (char* base = SDL_GetBasePath()) {
        folder = base;
        SDL_free(base);
    }
    return folder;
}

} // namespace wob
