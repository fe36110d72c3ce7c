#include "content/Register.h"

#include "play/Play.h"

namespace wob {

void RegisterGame()
{
    RegisterPlay();
}

} // namespace wob
