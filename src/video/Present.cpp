#include "video/Present.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace wob {

uint32_t ColourLookup[256];
uint32_t DXScalerDIB[ScaledHeight][ScaledWidth];
uint32_t GLFrameBuffer[ScaledHeight * ScaledWidth];

namespace {

PresentDisplay* Display = nullptr;
PresentRecord Record;

// Rows of the source that SmoothDouble filters; the two rows at the top and
// bottom and the three columns at each side are doubled plainly, so the
// filter's reach (two pixels left, right and down, one up) stays inside the
// frame.
constexpr int SmoothFirstRow = 2;
constexpr int SmoothLastRow = FrameHeight - 3;
constexpr int SmoothFirstColumn = 3;
constexpr int SmoothLastColumn = FrameWidth - 4;

int BytesPerPixel(int depth)
{
    switch (depth) {
    case 8: return 1;
    case 15:
    case 16: return 2;
    case 32: return 4;
    default: return 0;
    }
}

// The surface takes a row of `width` pixels, and its rows start on whole
// pixels.
bool Usable(const PresentSurface& s, int width)
{
    const int bytes = BytesPerPixel(s.depth);
    return s.pixels && bytes != 0 && s.pitch >= width * bytes && s.pitch % bytes == 0 &&
           reinterpret_cast<uintptr_t>(s.pixels) % bytes == 0;
}

template <class Pixel>
inline Pixel* Row(const PresentSurface& s, int y)
{
    return reinterpret_cast<Pixel*>(s.pixels + static_cast<std::ptrdiff_t>(y) * s.pitch);
}

template <class Pixel>
inline void PlainPair(Pixel* top, Pixel* bottom, int x, Pixel v)
{
    top[2 * x] = v;
    top[2 * x + 1] = v;
    bottom[2 * x] = v;
    bottom[2 * x + 1] = v;
}

// Two equal pixels as one value of twice the size, written with one store.
template <class Pixel> struct PixelPair;
template <> struct PixelPair<uint8_t> {
    using Type = uint16_t;
    static constexpr Type Twice = 0x0101u;
};
template <> struct PixelPair<uint16_t> {
    using Type = uint32_t;
    static constexpr Type Twice = 0x00010001u;
};

template <class Pixel>
void PlainRowPair(const uint8_t* source, const uint32_t* lookup, Pixel* top, Pixel* bottom)
{
    if constexpr (sizeof(Pixel) == 4) {
        // Two plain stores: the compiler turns these into wide ones itself.
        for (int x = 0; x < FrameWidth; ++x) {
            const Pixel v = lookup[source[x]];
            top[2 * x] = v;
            top[2 * x + 1] = v;
        }
    } else {
        using Pair = typename PixelPair<Pixel>::Type;
        for (int x = 0; x < FrameWidth; ++x) {
            const Pair v = static_cast<Pair>(lookup[source[x]]) * PixelPair<Pixel>::Twice;
            std::memcpy(top + 2 * x, &v, sizeof v);
        }
    }
    std::memcpy(bottom, top, sizeof(Pixel) * ScaledWidth);
}

// Sixteen colour indices side by side; comparisons give 0xFF or 0 in each.
typedef uint8_t Lanes __attribute__((vector_size(16)));
constexpr int LaneCount = 16;

inline Lanes LoadLanes(const uint8_t* p)
{
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline Lanes Same(Lanes a, Lanes b) { return reinterpret_cast<Lanes>(a == b); }
// a where the mask is set, else b.
inline Lanes Pick(Lanes mask, Lanes a, Lanes b) { return (mask & a) | (~mask & b); }
inline bool NoneSet(Lanes mask)
{
    uint64_t half[2];
    std::memcpy(half, &mask, sizeof half);
    return (half[0] | half[1]) == 0;
}

template <class Pixel>
void Smooth(const FrameImageData& image, const uint32_t* lookup, const PresentSurface& target)
{
    for (int y = 0; y < FrameHeight; ++y) {
        const uint8_t* row = image.pixels[y];
        Pixel* top = Row<Pixel>(target, 2 * y);
        Pixel* bottom = Row<Pixel>(target, 2 * y + 1);
        if (y < SmoothFirstRow || y > SmoothLastRow) {
            PlainRowPair(row, lookup, top, bottom);
            continue;
        }
        const uint8_t* above = image.pixels[y - 1];
        const uint8_t* below = image.pixels[y + 1];
        const uint8_t* below2 = image.pixels[y + 2];
        for (int x = 0; x < SmoothFirstColumn; ++x)
            PlainPair(top, bottom, x, static_cast<Pixel>(lookup[row[x]]));
        for (int x = SmoothLastColumn + 1; x < FrameWidth; ++x)
            PlainPair(top, bottom, x, static_cast<Pixel>(lookup[row[x]]));

        // Sixteen source pixels at a time; the last group overlaps the one
        // before it so that it ends at the last filtered column.
        for (int start = SmoothFirstColumn; start <= SmoothLastColumn; start += LaneCount) {
            const int x0 = std::min(start, SmoothLastColumn + 1 - LaneCount);
            const Lanes E = LoadLanes(row + x0);
            const Lanes D = LoadLanes(row + x0 - 1);
            const Lanes F = LoadLanes(row + x0 + 1);
            const Lanes B = LoadLanes(above + x0);
            const Lanes H = LoadLanes(below + x0);
            const Lanes dE = Same(D, E), fE = Same(F, E);
            const Lanes db = Same(D, B), bf = Same(B, F), dh = Same(D, H), hf = Same(H, F);
            // The four rules:
            //   c0: D = B, B != F, D != H, D != E
            //   c1: B = F, B != D, F != H, F != E
            //   c2: D = H, D != B, H != F, D != E
            //   c3: H = F, D != H, B != F, F != E
            const Lanes c0 = db & ~bf & ~dh & ~dE;
            const Lanes c1 = bf & ~db & ~hf & ~fE;
            const Lanes c2 = dh & ~db & ~hf & ~dE;
            const Lanes c3 = hf & ~dh & ~bf & ~fE;
            if (NoneSet(c0 | c1 | c2 | c3)) {
                for (int i = 0; i < LaneCount; ++i)
                    PlainPair(top, bottom, x0 + i, static_cast<Pixel>(lookup[E[i]]));
                continue;
            }
            const Lanes B1 = LoadLanes(above + x0 - 1);
            const Lanes B2 = LoadLanes(above + x0 + 1);
            const Lanes D2 = LoadLanes(row + x0 - 2);
            const Lanes F2 = LoadLanes(row + x0 + 2);
            const Lanes H2 = LoadLanes(below2 + x0);
            // The upper row also follows shallow and steep slopes (a line
            // that goes on two pixels away); the lower row only the corners.
            // Each choice is made weakest rule first, so the stronger one
            // picked later wins.
            Lanes tl = Pick(c0, D, E);
            tl = Pick(c2 & Same(H2, H) & Same(B1, H), D, tl);
            tl = Pick(c1 & Same(F2, F) & Same(B1, F), F, tl);
            Lanes tr = Pick(c1, F, E);
            tr = Pick(c3 & Same(H2, H) & Same(B2, H), F, tr);
            tr = Pick(c0 & Same(D2, D) & Same(B2, D), D, tr);
            const Lanes bl = Pick(c2, D, E);
            const Lanes br = Pick(c3, F, E);
            for (int i = 0; i < LaneCount; ++i) {
                const int x = x0 + i;
                top[2 * x] = static_cast<Pixel>(lookup[tl[i]]);
                top[2 * x + 1] = static_cast<Pixel>(lookup[tr[i]]);
                bottom[2 * x] = static_cast<Pixel>(lookup[bl[i]]);
                bottom[2 * x + 1] = static_cast<Pixel>(lookup[br[i]]);
            }
        }
    }
}

template <class Pixel>
void Blocky(const FrameImageData& image, const uint32_t* lookup, const PresentSurface& target)
{
    for (int y = 0; y < FrameHeight; ++y)
        PlainRowPair(image.pixels[y], lookup, Row<Pixel>(target, 2 * y), Row<Pixel>(target, 2 * y + 1));
}

template <class Pixel>
void Direct(const FrameImageData& image, const uint32_t* lookup, const PresentSurface& target)
{
    if constexpr (sizeof(Pixel) == 1) {
        // 8 bits: the indices themselves, the colour table goes to the palette.
        for (int y = 0; y < FrameHeight; ++y)
            std::memcpy(Row<Pixel>(target, y), image.pixels[y], FrameWidth);
        return;
    }
    for (int y = 0; y < FrameHeight; ++y) {
        const uint8_t* source = image.pixels[y];
        Pixel* out = Row<Pixel>(target, y);
        for (int x = 0; x < FrameWidth; ++x)
            out[x] = static_cast<Pixel>(lookup[source[x]]);
    }
}

// Runs Convert<Pixel> for the pixel size of the target's depth.
template <template <class> class Convert>
void ForDepth(const FrameImageData& image, const uint32_t* lookup, const PresentSurface& target, int width)
{
    if (!Usable(target, width))
        return;
    switch (BytesPerPixel(target.depth)) {
    case 1: Convert<uint8_t>::Run(image, lookup, target); break;
    case 2: Convert<uint16_t>::Run(image, lookup, target); break;
    case 4: Convert<uint32_t>::Run(image, lookup, target); break;
    default: break;
    }
}

template <class Pixel> struct SmoothRun {
    static void Run(const FrameImageData& i, const uint32_t* l, const PresentSurface& t) { Smooth<Pixel>(i, l, t); }
};
template <class Pixel> struct BlockyRun {
    static void Run(const FrameImageData& i, const uint32_t* l, const PresentSurface& t) { Blocky<Pixel>(i, l, t); }
};
template <class Pixel> struct DirectRun {
    static void Run(const FrameImageData& i, const uint32_t* l, const PresentSurface& t) { Direct<Pixel>(i, l, t); }
};

void RepaintHook()
{
    if (Display)
        Display->Repaint();
}

void ClearHook()
{
    if (Display)
        Display->ClearSurface();
}

} // namespace

PresentChoice ChoosePresentType(uint8_t filterMode, bool fullScreen, int modeWidth, int modeHeight)
{
    bool scale = filterMode != 0;
    uint8_t type = PresentLoaded;
    if (fullScreen) {
        if (modeWidth < ScaledWidth || modeHeight < ScaledHeight) {
            scale = false;
            const bool frameSized = modeWidth == FrameWidth && modeHeight == FrameHeight;
            type = frameSized ? PresentDirect : PresentLoaded;
        } else if (modeWidth == ScaledWidth && modeHeight == ScaledHeight) {
            type = scale ? PresentSmooth : PresentBlocky;
        }
        // A larger mode: the display stretches the frame, or SmoothDouble
        // when high resolution is chosen.
    } else {
        scale = filterMode == 2;
    }
    PresentChoice choice;
    if (scale || type != PresentLoaded) {
        choice.scaled = true;
        choice.type = type != PresentLoaded ? type : uint8_t(PresentSmooth);
    }
    return choice;
}

int PresentWidth(const PresentChoice& c)
{
    return c.scaled && c.type != PresentDirect ? ScaledWidth : FrameWidth;
}

int PresentHeight(const PresentChoice& c)
{
    return c.scaled && c.type != PresentDirect ? ScaledHeight : FrameHeight;
}

void BuildColourLookup(const ColourTableEntry* colours, int depth, uint32_t lookup[256])
{
    for (int i = 0; i < 256; ++i) {
        const uint32_t r = colours[i].r, g = colours[i].g, b = colours[i].b;
        switch (depth) {
        case 8: lookup[i] = static_cast<uint32_t>(i); break;
        case 15: lookup[i] = (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3); break;
        case 16: lookup[i] = (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3); break;
        case 32: lookup[i] = r << 16 | g << 8 | b; break;
        default: lookup[i] = 0; break;
        }
    }
}

void SmoothDouble(const FrameImageData& image, const uint32_t lookup[256], const PresentSurface& target)
{
    ForDepth<SmoothRun>(image, lookup, target, ScaledWidth);
}

void BlockyDouble(const FrameImageData& image, const uint32_t lookup[256], const PresentSurface& target)
{
    ForDepth<BlockyRun>(image, lookup, target, ScaledWidth);
}

void DirectCopy(const FrameImageData& image, const uint32_t lookup[256], const PresentSurface& target)
{
    ForDepth<DirectRun>(image, lookup, target, FrameWidth);
}

void ScaleFrame(const PresentSurface& target, uint8_t type)
{
    BuildColourLookup(FrameImage.colours, target.depth, ColourLookup);
    switch (type) {
    case PresentSmooth: SmoothDouble(FrameImage, ColourLookup, target); break;
    case PresentDirect: DirectCopy(FrameImage, ColourLookup, target); break;
    case PresentBlocky: BlockyDouble(FrameImage, ColourLookup, target); break;
    default: break;
    }
}

PresentSurface ScalerSurface()
{
    PresentSurface s;
    s.pixels = reinterpret_cast<uint8_t*>(&DXScalerDIB[0][0]);
    s.pitch = ScaledWidth * 4;
    s.depth = 32;
    return s;
}

void FillGLFrame(const FrameImageData& image)
{
    uint32_t lookup[256];
    for (int i = 0; i < 256; ++i) {
        const ColourTableEntry& c = image.colours[i];
        lookup[i] = uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8;
    }
    for (int y = 0; y < FrameHeight; ++y) {
        uint32_t* out = GLFrameBuffer + (FrameHeight - 1 - y) * FrameWidth;
        const uint8_t* source = image.pixels[y];
        for (int x = 0; x < FrameWidth; ++x)
            out[x] = lookup[source[x]];
    }
}

void FillGLFrame(const uint32_t* pixels, int width, int height)
{
    if (!pixels || width <= 0 || height <= 0 || width * height > ScaledWidth * ScaledHeight)
        return;
    for (int y = 0; y < height; ++y) {
        uint32_t* out = GLFrameBuffer + (height - 1 - y) * width;
        const uint32_t* source = pixels + y * width;
        for (int x = 0; x < width; ++x)
            out[x] = source[x] << 8;
    }
}

void AttachPresenter(PresentDisplay* display)
{
    Display = display;
    SetPresenterHook(display ? PresentToDisplay : nullptr);
    SetDisplayRepaintHook(display ? RepaintHook : nullptr);
    SetDisplayClearHook(display ? ClearHook : nullptr);
}

void PresentToDisplay()
{
    if (!Display || !Display->WantsPicture())
        return;
    const DisplayState state = Display->PresentState();
    PresentChoice choice = ChoosePresentType(FilterMode(), state.fullScreen, state.modeWidth, state.modeHeight);

    if (state.openGL) {
        if (!state.openGLReady)
            return;
        // A 320 x 200 picture goes to OpenGL as the frame image itself: the
        // scaler image is 640 x 400, and a 1:1 copy into it would show the
        // frame in one quarter of the window.
        if (choice.scaled && choice.type == PresentDirect)
            choice = PresentChoice{};
        if (choice.scaled) {
            ScaleFrame(ScalerSurface(), choice.type);
            FillGLFrame(&DXScalerDIB[0][0], ScaledWidth, ScaledHeight);
            Display->DrawOpenGLFrame(GLFrameBuffer, ScaledWidth, ScaledHeight);
        } else {
            FillGLFrame(FrameImage);
            Display->DrawOpenGLFrame(GLFrameBuffer, FrameWidth, FrameHeight);
        }
    } else {
        if (!state.canDraw)
            return;
        if (choice.scaled) {
            PresentSurface surface;
            if (!Display->LockSurface(surface))
                return;
            ScaleFrame(surface, choice.type);
            Display->UnlockSurface(PresentWidth(choice), PresentHeight(choice));
            if (surface.depth == 8)
                Display->SetPalette(FrameImage.colours);
        } else {
            Display->LoadFrameImage(FrameImage);
        }
    }
    Record.choice = choice;
    Record.openGL = state.openGL;
    Record.width = PresentWidth(choice);
    Record.height = PresentHeight(choice);
    ++Record.count;
}

const PresentRecord& LastPresent() { return Record; }

void ResetPresenter()
{
    if (Display)
        AttachPresenter(nullptr);
    Display = nullptr;
    Record = PresentRecord{};
    std::memset(ColourLookup, 0, sizeof ColourLookup);
    std::memset(DXScalerDIB, 0, sizeof DXScalerDIB);
    std::memset(GLFrameBuffer, 0, sizeof GLFrameBuffer);
}

} // namespace wob
