#include "content/Register.h"

#include "gameflow/FlowLinks.h"
#include "gameflow/SaveFiles.h"
#include "play/Play.h"

namespace wob {

void RegisterGame()
{
    RegisterPlay();
    Links.LoadSaveFiles = LoadSaveFiles;
    Links.SaveSaveFiles = SaveSaveFiles;
}

} // namespace wob
