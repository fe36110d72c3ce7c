#include "video/Blocks.h"

#include "video/Screen.h"

#include <cstring>

namespace wob {

uint8_t BackdropImage[BackdropSize * BackdropSize];
int BackdropDivX = 0;
int BackdropDivY = 0;
int BackdropOffX = 0;
int BackdropOffY = 0;
ScanlineRecord ScanlineTable[168];

namespace {

const uint8_t* const* GraphicsTable = nullptr;
const uint16_t* GraphicsSizes = nullptr;
int GraphicsCount = 0;

// ---------------------------------------------------------------------------
// Pixels in groups: the colour offset is added to every byte of a group at
// once without a carry from one byte into the next, and a group whose
// pixels are all transparent costs one test.

template <class T> constexpr T Low7 = static_cast<T>(0x7F7F7F7F7F7F7F7Full);
template <class T> constexpr T High1 = static_cast<T>(0x8080808080808080ull);
template <class T> constexpr T Ones = static_cast<T>(0x0101010101010101ull);

template <class T> inline T Load(const uint8_t* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T> inline void Store(uint8_t* p, T v) { std::memcpy(p, &v, sizeof v); }

// The bytes of a group in the opposite order in memory.
inline uint64_t Reversed(uint64_t v) { return __builtin_bswap64(v); }
inline uint32_t Reversed(uint32_t v) { return __builtin_bswap32(v); }

// Every byte plus the matching byte of o, modulo 256.
template <class T> inline T AddBytes(T v, T o) { return ((v & Low7<T>) + (o & Low7<T>)) ^ ((v ^ o) & High1<T>); }

// 0xFF in every byte that is not 0, 0x00 in the others.
template <class T> inline T NonZeroBytes(T v)
{
    const T top = (((v & Low7<T>) + Low7<T>) | v) & High1<T>;
    return static_cast<T>((top >> 7) * 0xFF);
}

template <class T> inline void PutGroup(uint8_t* d, T s, T offsets) { Store(d, AddBytes(s, offsets)); }

template <class T> inline void PutMaskedGroup(uint8_t* d, T s, T offsets)
{
    const T mask = NonZeroBytes(s);
    if (!mask)
        return;
    T v = AddBytes(s, offsets);
    if (mask != static_cast<T>(~T(0)))
        v = (Load<T>(d) & static_cast<T>(~mask)) | (v & mask);
    Store(d, v);
}

// Sixteen pixels at once (GCC and Clang vector types: SSE2 on x86-64, NEON on
// ARM). Adding to a lane wraps modulo 256 like a palette offset.
typedef uint8_t Pixels16 __attribute__((vector_size(16)));

inline Pixels16 Load16(const uint8_t* p)
{
    Pixels16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void Store16(uint8_t* p, Pixels16 v) { std::memcpy(p, &v, sizeof v); }

inline Pixels16 Reversed16(Pixels16 v)
{
    return __builtin_shufflevector(v, v, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
}

// One whole 20-pixel block row: 16 + 4 pixels. Mirrored rows read the
// groups from the other end of the stored row and reverse them.
template <bool Transparent, bool Mirror> inline void BlockRow(uint8_t* d, const uint8_t* s, uint8_t offset)
{
    if (!Transparent && !Mirror && offset == 0) {
        std::memcpy(d, s, BlockWidth);
        return;
    }
    const Pixels16 head = Mirror ? Reversed16(Load16(s + 4)) : Load16(s);
    const uint32_t tail = Mirror ? Reversed(Load<uint32_t>(s)) : Load<uint32_t>(s + 16);
    const Pixels16 shaded = head + offset;
    if constexpr (Transparent) {
        const Pixels16 solid = reinterpret_cast<Pixels16>(head != 0);
        Store16(d, (Load16(d) & ~solid) | (shaded & solid));
        const uint32_t tailSolid = NonZeroBytes(tail);
        const uint32_t tailShaded = AddBytes(tail, Ones<uint32_t> * offset);
        Store(d + 16, (Load<uint32_t>(d + 16) & ~tailSolid) | (tailShaded & tailSolid));
    } else {
        Store16(d, shaded);
        PutGroup(d + 16, tail, Ones<uint32_t> * offset);
    }
}

// Columns first..last-1 of one row of a width-pixel image whose row starts
// at page offset base (which may lie left of the page when first > 0).
template <bool Transparent, bool Mirror>
inline void PartRow(int base, const uint8_t* s, int width, int first, int last, uint8_t offset)
{
    for (int i = first; i < last; ++i) {
        const uint8_t p = Mirror ? s[width - 1 - i] : s[i];
        if (!Transparent || p)
            PlayPage[base + i] = static_cast<uint8_t>(p + offset);
    }
}

// Rows of any width in groups of 8 pixels; the last width mod 8 pixels one
// by one.
template <bool Mirror> inline void SpriteRow(uint8_t* d, const uint8_t* s, int width, uint8_t offset)
{
    const uint64_t o64 = Ones<uint64_t> * offset;
    int i = 0;
    for (; i + 8 <= width; i += 8) {
        const uint64_t g = Mirror ? Reversed(Load<uint64_t>(s + width - 8 - i)) : Load<uint64_t>(s + i);
        PutMaskedGroup(d + i, g, o64);
    }
    for (; i < width; ++i) {
        const uint8_t p = Mirror ? s[width - 1 - i] : s[i];
        if (p)
            d[i] = static_cast<uint8_t>(p + offset);
    }
}

// True when every byte of a width x height image at page (c, r), rows
// running on at the page stride, lies inside the page buffer.
inline bool InsideBuffer(int c, int r, int width, int height)
{
    const int first = r * PageStride + c;
    const int end = (r + height - 1) * PageStride + c + width;
    return first >= 0 && end <= PageSize;
}

// Draws a width x height image to page column c, row r. Page row r + k
// shows stored row k, or height - 1 - k when flipped; page column c + i
// shows stored column i, or width - 1 - i when mirrored. With clip set, rows
// outside 0..167 and columns outside 0..323 are left out; without it the
// image runs on at the page stride as it stands.
template <bool Transparent, bool Mirror>
void Blit(int c, int r, int width, int height, const uint8_t* src, uint8_t offset, bool flipped, bool clip)
{
    if (width <= 0 || height <= 0)
        return;
    int k0 = 0, k1 = height, i0 = 0, i1 = width;
    if (clip) {
        if (r < 0)
            k0 = -r;
        if (r + height > PageRows)
            k1 = PageRows - r;
        if (c < 0)
            i0 = -c;
        if (c + width > PageStride)
            i1 = PageStride - c;
        if (k0 >= k1 || i0 >= i1)
            return;
    }
    // Stored rows in the order they go down the page.
    const uint8_t* s = src + (flipped ? height - 1 - k0 : k0) * width;
    const int step = flipped ? -width : width;
    int base = (r + k0) * PageStride + c;
    int rows = k1 - k0;
    if (i0 == 0 && i1 == width) {
        if (width == BlockWidth) {
            for (uint8_t* d = PlayPage + base; rows > 0; --rows, d += PageStride, s += step)
                BlockRow<Transparent, Mirror>(d, s, offset);
            return;
        }
        if constexpr (Transparent) {
            for (uint8_t* d = PlayPage + base; rows > 0; --rows, d += PageStride, s += step)
                SpriteRow<Mirror>(d, s, width, offset);
            return;
        }
    }
    for (; rows > 0; --rows, base += PageStride, s += step)
        PartRow<Transparent, Mirror>(base, s, width, i0, i1, offset);
}

// The unclipped members: drawn as they stand when the caller keeps them in
// the page, clipped when it does not, so nothing lands outside the buffer.
template <bool Transparent, bool Mirror>
inline void BlitUnclipped(int c, int r, int width, int height, const uint8_t* src, uint8_t offset, bool flipped)
{
    Blit<Transparent, Mirror>(c, r, width, height, src, offset, flipped, !InsideBuffer(c, r, width, height));
}

inline int PageColumn(int x) { return x - PageOriginX(); }
inline int PageRow(int y) { return y - PageOriginY(); }

// A masked block as the band of rows it stores: where that band lies in the
// block, and how many rows it has (never past the block's bottom row).
struct MaskedBand {
    int firstRow;
    int rows;
};

inline MaskedBand BandOf(const uint8_t* data, bool flipped, int storedRows)
{
    const int top = data[0];
    int rows = data[1] & 0x1F;
    if (rows > storedRows)
        rows = storedRows;
    if (top >= BlockHeight)
        rows = 0;
    else if (top + rows > BlockHeight)
        rows = BlockHeight - top;
    return {flipped ? BlockHeight - top - rows : top, rows};
}

// storedRows: how many rows the image's storage holds at most.
template <bool Mirror>
inline void MaskedBlock(int x, int y, const uint8_t* data, uint8_t offset, bool flipped, bool clip, int storedRows = 31)
{
    const MaskedBand band = BandOf(data, flipped, storedRows);
    if (band.rows == 0)
        return;
    const int c = PageColumn(x), r = PageRow(y) + band.firstRow;
    const uint8_t* src = data + MaskedBlockHeaderBytes;
    if (clip)
        Blit<true, Mirror>(c, r, BlockWidth, band.rows, src, offset, flipped, true);
    else
        BlitUnclipped<true, Mirror>(c, r, BlockWidth, band.rows, src, offset, flipped);
}

// ---------------------------------------------------------------------------
// Backdrop

inline int CameraX() { return PageOriginX() + FineScroll(); }

// 20 pixels of backdrop row `row` from column `column`, wrapping in the row.
inline void BackdropRow(uint8_t* d, int row, int column, int count)
{
    const uint8_t* s = BackdropImage + (row & 0xFF) * BackdropSize;
    column &= 0xFF;
    while (count > 0) {
        const int n = count < BackdropSize - column ? count : BackdropSize - column;
        std::memcpy(d, s + column, n);
        d += n;
        count -= n;
        column = 0;
    }
}

// The backdrop column and row of the cell at world (x, y).
struct BackdropOrigin {
    int column;
    int row;
};

inline BackdropOrigin BackdropAt(int x, int y)
{
    const int camX = CameraX();
    const int camY = PageOriginY();
    const int column = BackdropDivX ? (camX + BackdropOffX) / BackdropDivX + (x - camX) : x - camX;
    const int row = BackdropDivY ? (camY + BackdropOffY) / BackdropDivY + (y - camY) : y - camY;
    return {column, row};
}

// Overlay pixels below 0xF0 cover the page; the page and the backdrop
// picture never overlap, which lets the compiler do this a vector at a time.
inline void OverlayStretch(uint8_t* __restrict d, const uint8_t* __restrict from, int n)
{
    for (int i = 0; i < n; ++i)
        d[i] = from[i] < 0xF0 ? from[i] : d[i];
}

// One page row of a scanline run, width pixels from page offset base,
// whose left edge is `screenColumn` columns right of the camera.
inline void ScanlineRow(uint8_t* d, const ScanlineRecord& rec, int screenColumn, int width)
{
    if ((rec.base >> 8) == 0xFF)
        std::memset(d, rec.base & 0xFF, width);
    else
        BackdropRow(d, rec.base >> 8, (rec.base & 0xFF) + screenColumn, width);
    if (rec.overlay) {
        // In stretches that do not wrap, so the see-through test runs over
        // plain arrays.
        const uint8_t* s = BackdropImage + (rec.overlay >> 8) * BackdropSize;
        int column = ((rec.overlay & 0xFF) + screenColumn) & 0xFF;
        int left = width;
        while (left > 0) {
            const int n = left < BackdropSize - column ? left : BackdropSize - column;
            OverlayStretch(d, s + column, n);
            d += n;
            left -= n;
            column = 0;
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Graphics list

void SetBlockGraphics(const uint8_t* const* table, int count, const uint16_t* sizes)
{
    GraphicsTable = count > 0 ? table : nullptr;
    GraphicsCount = GraphicsTable ? count : 0;
    GraphicsSizes = GraphicsTable ? sizes : nullptr;
}

int BlockGraphicsLoaded() { return GraphicsCount; }

const uint8_t* BlockGraphic(int n)
{
    if (n < 1 || n > GraphicsCount)
        return nullptr;
    return GraphicsTable[n - 1];
}

// ---------------------------------------------------------------------------
// Blocks

void DrawBlock(int x, int y, const uint8_t* data, uint8_t offset, bool flipped)
{
    BlitUnclipped<false, false>(PageColumn(x), PageRow(y), BlockWidth, BlockHeight, data, offset, flipped);
}

void DrawBlockClipped(int x, int y, const uint8_t* data, uint8_t offset, bool flipped)
{
    Blit<false, false>(PageColumn(x), PageRow(y), BlockWidth, BlockHeight, data, offset, flipped, true);
}

void DrawBlockMirrored(int x, int y, const uint8_t* data, uint8_t offset, bool flipped)
{
    Blit<false, true>(PageColumn(x), PageRow(y), BlockWidth, BlockHeight, data, offset, flipped, true);
}

void DrawMaskedBlock(int x, int y, const uint8_t* data, uint8_t offset, bool flipped)
{
    MaskedBlock<false>(x, y, data, offset, flipped, false);
}

void DrawMaskedBlockClipped(int x, int y, const uint8_t* data, uint8_t offset, bool flipped)
{
    MaskedBlock<false>(x, y, data, offset, flipped, true);
}

void DrawMaskedBlockMirrored(int x, int y, const uint8_t* data, uint8_t offset, bool flipped)
{
    MaskedBlock<true>(x, y, data, offset, flipped, false);
}

void DrawMaskedBlockMirroredClipped(int x, int y, const uint8_t* data, uint8_t offset, bool flipped)
{
    MaskedBlock<true>(x, y, data, offset, flipped, true);
}

void DrawBlockGraphic(int x, int y, uint16_t word, uint8_t shade, bool clipped)
{
    const int n = word & GraphicNumberMask;
    const uint8_t* image = BlockGraphic(n);
    if (!image)
        return;
    const int size = GraphicsSizes ? GraphicsSizes[n - 1] : 0xFFFF;
    const bool flipped = (word & GraphicFlipped) != 0;
    if (word & GraphicOpaque) {
        if (size < OpaqueBlockBytes)
            return;
        if (word & GraphicMirrored)
            DrawBlockMirrored(x, y, image, shade, flipped);
        else if (clipped)
            DrawBlockClipped(x, y, image, shade, flipped);
        else
            DrawBlock(x, y, image, shade, flipped);
    } else {
        if (size < MaskedBlockHeaderBytes)
            return;
        const int storedRows = (size - MaskedBlockHeaderBytes) / BlockWidth;
        if (word & GraphicMirrored)
            MaskedBlock<true>(x, y, image, shade, flipped, clipped, storedRows);
        else
            MaskedBlock<false>(x, y, image, shade, flipped, clipped, storedRows);
    }
}

// ---------------------------------------------------------------------------
// Sprites and other images

void DrawSprite(int x, int y, int width, int height, const uint8_t* data, uint8_t offset, bool flipped)
{
    Blit<true, false>(PageColumn(x), PageRow(y), width, height, data, offset, flipped, true);
}

void DrawSpriteMirrored(int x, int y, int width, int height, const uint8_t* data, uint8_t offset, bool flipped)
{
    Blit<true, true>(PageColumn(x), PageRow(y), width, height, data, offset, flipped, true);
}

void DrawPageIcon(int x, int y, int width, int height, const uint8_t* data, uint8_t offset, bool flipped)
{
    BlitUnclipped<true, false>(PageColumn(x), PageRow(y), width, height, data, offset, flipped);
}

void DrawBehind(int pageOffset, uint16_t size, const uint8_t* data, uint8_t threshold)
{
    const int width = size & 0xFF;
    const int height = size >> 8;
    const int base = pageOffset + FineScroll();
    for (int j = 0; j < height; ++j) {
        const uint8_t* s = data + j * width;
        const int row = base + j * PageStride;
        if (row >= 0 && row + width <= PageSize) {
            uint8_t* d = PlayPage + row;
            for (int i = 0; i < width; ++i)
                if (s[i] && d[i] >= threshold)
                    d[i] = s[i];
        } else {
            for (int i = 0; i < width; ++i) {
                const int o = row + i;
                if (o >= 0 && o < PageSize && s[i] && PlayPage[o] >= threshold)
                    PlayPage[o] = s[i];
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Backdrop fills

void FillBackdropCell(int x, int y)
{
    const int c = PageColumn(x), r = PageRow(y);
    if (!InsideBuffer(c, r, BlockWidth, BlockHeight)) {
        FillBackdropCellClipped(x, y);
        return;
    }
    const BackdropOrigin o = BackdropAt(x, y);
    uint8_t* d = PlayPage + r * PageStride + c;
    for (int j = 0; j < BlockHeight; ++j, d += PageStride)
        BackdropRow(d, o.row + j, o.column, BlockWidth);
}

void FillBackdropCellClipped(int x, int y)
{
    const int c = PageColumn(x), r = PageRow(y);
    const int j0 = r < 0 ? -r : 0;
    const int j1 = r + BlockHeight > PageRows ? PageRows - r : BlockHeight;
    const int i0 = c < 0 ? -c : 0;
    const int i1 = c + BlockWidth > PageStride ? PageStride - c : BlockWidth;
    if (j0 >= j1 || i0 >= i1)
        return;
    const BackdropOrigin o = BackdropAt(x, y);
    for (int j = j0; j < j1; ++j)
        BackdropRow(PlayPage + (r + j) * PageStride + c + i0, o.row + j, o.column + i0, i1 - i0);
}

void FillScanlineRun(int x, int y, int n)
{
    if (n <= 0)
        return;
    const int c = PageColumn(x), r = PageRow(y);
    const int width = n * BlockWidth;
    if (r < 0 || r + BlockHeight > PageRows || c < 0 || c + width > PageStride) {
        // Not wholly inside: cell by cell with clipping (the table has a
        // record only for the page's own rows).
        for (int k = 0; k < n; ++k)
            FillScanlineCellClipped(x + k * BlockWidth, y);
        return;
    }
    const int screenColumn = x - CameraX();
    uint8_t* d = PlayPage + r * PageStride + c;
    for (int j = 0; j < BlockHeight; ++j, d += PageStride)
        ScanlineRow(d, ScanlineTable[r + j], screenColumn, width);
}

void FillScanlineCellClipped(int x, int y)
{
    const int c = PageColumn(x), r = PageRow(y);
    const int j0 = r < 0 ? -r : 0;
    const int j1 = r + BlockHeight > PageRows ? PageRows - r : BlockHeight;
    const int i0 = c < 0 ? -c : 0;
    const int i1 = c + BlockWidth > PageStride ? PageStride - c : BlockWidth;
    if (j0 >= j1 || i0 >= i1)
        return;
    const int screenColumn = x - CameraX() + i0;
    for (int j = j0; j < j1; ++j)
        ScanlineRow(PlayPage + (r + j) * PageStride + c + i0, ScanlineTable[r + j], screenColumn, i1 - i0);
}

void ResetBlocks()
{
    GraphicsTable = nullptr;
    GraphicsSizes = nullptr;
    GraphicsCount = 0;
    std::memset(BackdropImage, 0, sizeof BackdropImage);
    std::memset(ScanlineTable, 0, sizeof ScanlineTable);
    BackdropDivX = BackdropDivY = 0;
    BackdropOffX = BackdropOffY = 0;
}

} // namespace wob
