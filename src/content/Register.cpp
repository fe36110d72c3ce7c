#include "content/Register.h"

#include "content/BlockGraphics.h"
#include "gameflow/FlowLinks.h"
#include "gameflow/SaveFiles.h"
#include "play/Play.h"
#include "play/PlayLinks.h"
#include "play/hero/Hero.h"
#include "play/objects/Objects.h"
#include "video/Blocks.h"
#include "video/Font.h"

namespace wob {

namespace {

// The line under the title logo while the title scene plays.
void DrawCreditLine() { DrawText(0, 0, "FREE SOFTWARE BY THE WOBBERT II TEAM"); }

} // namespace

void RegisterGame()
{
    RegisterFont();
    SetBlockGraphics(BlockGraphics, BlockGraphicsEntries, BlockGraphicsSizes);
    PlayHooks.DrawCreditLine = DrawCreditLine;
    RegisterPlay();
    RegisterObjectEngine();
    RegisterHero();
    Links.LoadSaveFiles = LoadSaveFiles;
    Links.SaveSaveFiles = SaveSaveFiles;
}

} // namespace wob
