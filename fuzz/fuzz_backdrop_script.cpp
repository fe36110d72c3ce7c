// Any bytes as a backdrop script, the first byte choosing where the extra
// script starts: the painter must stay inside the script, its pictures and
// the backdrop picture, whatever the bytes ask for.
#include "content/backdrops/BackdropScript.h"
#include "play/LevelDescriptor.h"
#include "video/Blocks.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Pictures the bytes can name: a plain one, a packed one whose stream is
// cut short, and one smaller than any stamp asks for.
const uint8_t Plain[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
const uint8_t PackedCut[3] = {0x02, 200, 200};
const uint8_t Small[1] = {3};
const wob::BackdropBytes Pictures[4] = {{}, {Plain, sizeof Plain}, {PackedCut, sizeof PackedCut}, {Small, sizeof Small}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    wob::BackdropLibrary library;
    library.pictures = Pictures;
    library.pictureCount = 4;
    wob::UseBackdropLibrary(library);
    const size_t split = 1 + (size - 1) * data[0] / 255;
    // Copies of exactly their size, so that one byte too far is seen.
    std::vector<uint8_t> script(data + 1, data + split);
    std::vector<uint8_t> extra(data + split, data + size);
    wob::PaintBackdrop(script.data(), script.size(), extra.data(), extra.size(), 0);
    if (wob::Backdrop.bandCount > wob::MaxBackdropBands || wob::Backdrop.overlayCount > wob::MaxBackdropOverlays)
        std::abort();
    wob::ResetBackdrop();
    return 0;
}
