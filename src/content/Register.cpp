#include "content/Register.h"

#include "content/BlockGraphics.h"
#include "content/backdrops/BackdropDrawing.h"
#include "content/objects/Spawner.h"
#include "content/statusbar/StatusBar.h"
#include "play/PlayLinks.h"
#include "video/Blocks.h"
#include "video/Font.h"

namespace wob {

namespace {

// The line under the title logo while the title scene plays.
void DrawCreditLine() { DrawText(0, 0, "FREE SOFTWARE BY THE WOBBERT II TEAM"); }

const CreditLineLinks CreditLineTable{.DrawCreditLine = DrawCreditLine};

} // namespace

void RegisterLevelContent()
{
    SetBlockGraphics(BlockGraphics, BlockGraphicsEntries, BlockGraphicsSizes);
    RegisterLinks(CreditLineTable);
    RegisterSpawner();
    RegisterStatusBar();
    RegisterBackdrops();
}

} // namespace wob
