/*
 * Paints a section's backdrop into BackdropImage by running a byte script, and fills Backdrop with
 * the overlays, bands and row flags that go with it. RunBackdropScript finds the section's scripts
 * in the library and hands their bytes to PaintBackdrop, which reads them front to back through a
 * ScriptReader. The Records functions take a count and then that many records, and drop a record
 * that the script ends in. Painting goes through WritePixel, which knows the mode's pixel layout,
 * wraps coordinates and charges one shared work budget. The lists carry no tags, so the order of
 * calls in PaintBackdrop is the script format. Many steps draw from GameRandom, so the number and
 * order of draws shape the picture as much as the bytes do.
 */
#include "content/backdrops/BackdropScript.h"

#include "data/PackedStream.h"
#include "play/BackGr.h"
#include "play/LevelDescriptor.h"
#include "play/levels/GameRandom.h"
#include "video/Blocks.h"
#include "video/Palette.h"
#include "video/Screen.h"

#include <cstdlib>
#include <cstring>

namespace wob {

// Its mode decides how the bytes of BackdropImage are read, as one pixel each or two, so image and
// state belong to the same painting.
BackdropState Backdrop;

namespace {

const BackdropLibrary* gLibrary = &GameBackdrops;

// A script runs during a fade, so its work is bounded: the game's scripts
// stay far below this many pixel writes, and a damaged one that asks for
// more (a million full-picture rectangles) stops painting instead of
// holding up the game.
constexpr int64_t PaintingWorkLimit = int64_t{1} << 26;
// Counted down by pixel writes and by the looks of Smooth and the conditional stamps, refilled by
// PaintBackdrop. It is signed because loops test it only between steps, so it can fall below 0
// before they stop.
int64_t gWorkLeft = PaintingWorkLimit;

bool WorkExhausted() { return gWorkLeft <= 0; }

// ---------------------------------------------------------------------------
// Reading the script: every read is checked against the end, and once the
// script has ended every further read gives 0 and the painting stops.

struct ScriptReader {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    // Set by a read past the last byte, not by reading the last byte itself, so a script that ends
    // exactly with its last record still counts as complete.
    bool ended = false;

    int Byte()
    {
        if (pos >= size) {
            ended = true;
            return 0;
        }
        return data[pos++];
    }
    // 0 stands for 256 (a full row or column).
    int Byte0()
    {
        const int b = Byte();
        return b == 0 ? 256 : b;
    }
    // The byte as -128 to 127: 200 reads as -56.
    int Signed() { return static_cast<int8_t>(Byte()); }
    int Word()
    {
        // The low byte is read in its own statement: C++ does not fix which operand of | is
        // evaluated first, so two reads in one expression could swap the bytes. 0x34 followed by
        // 0x12 gives 0x1234.
        const int lo = Byte();
        return lo | (Byte() << 8);
    }
    // Offsets are kept as signed words so that a band can sit above the
    // picture's top.
    int SignedWord() { return static_cast<int16_t>(Word()); }
    // Four bytes, low byte first. PaintBackdrop reads the random seed with it as well as the
    // stamps' picture numbers.
    uint32_t Ref()
    {
        uint32_t r = 0;
        for (int i = 0; i < 4; ++i)
            r |= static_cast<uint32_t>(Byte()) << (8 * i);
        return r;
    }
    // How many records follow; 0 once the script has ended.
    int Count()
    {
        const int n = Byte();
        return ended ? 0 : n;
    }
};

// ---------------------------------------------------------------------------
// The picture under the mode's rules.

inline int Wrap256(int v) { return v & 0xFF; }

// Row and column may lie outside the picture: masking wraps them, so -1 becomes 255 and a shape
// that leaves by one edge comes back in at the opposite one.
int ReadPixel(int row, int column)
{
    switch (Backdrop.mode) {
    case BackdropNibbles:
    case BackdropNibblesB: {
        // Two picture rows share one row of bytes, the even row in the low half and the odd row in
        // the high half: row 5 is the high half of byte row 2. Pixels come back as 240 to 255, and
        // WritePixel keeps only the low four bits, so a pixel that was read can be written back
        // unchanged.
        const int r = row & 0x1FF;
        const uint8_t b = BackdropImage[(r >> 1) * BackdropSize + Wrap256(column)];
        return ((r & 1) ? (b >> 4) : (b & 0x0F)) + 240;
    }
    case BackdropBands:
        // In band mode the corner pixel lives in extraPixel, and the image byte at its place is
        // neither read nor written here. Code that goes straight to BackdropImage has to keep away
        // from that byte, as Smooth does.
        if (Wrap256(row) == 255 && Wrap256(column) == 255)
            return Backdrop.extraPixel;
        [[fallthrough]];
    default:
        return BackdropImage[Wrap256(row) * BackdropSize + Wrap256(column)];
    }
}

void WritePixel(int row, int column, int value)
{
    // The budget is charged before the pixel is stored and a spent budget turns the write into
    // nothing, so loops that do not test WorkExhausted still cannot paint past the limit.
    if (--gWorkLeft < 0)
        return;
    // Stamps pass pixel plus colour offset, and only the low 8 bits are kept: 250 + 10 is stored
    // as 4.
    const uint8_t v = static_cast<uint8_t>(value);
    switch (Backdrop.mode) {
    case BackdropNibbles:
    case BackdropNibblesB: {
        const int r = row & 0x1FF;
        uint8_t& b = BackdropImage[(r >> 1) * BackdropSize + Wrap256(column)];
        b = (r & 1) ? static_cast<uint8_t>((b & 0x0F) | ((v & 0x0F) << 4))
                    : static_cast<uint8_t>((b & 0xF0) | (v & 0x0F));
        return;
    }
    case BackdropBands:
        if (Wrap256(row) == 255 && Wrap256(column) == 255) {
            Backdrop.extraPixel = v;
            return;
        }
        [[fallthrough]];
    default:
        BackdropImage[Wrap256(row) * BackdropSize + Wrap256(column)] = v;
    }
}

void FillRectangle(int row, int column, int rows, int columns, int colour)
{
    for (int i = 0; i < rows && !WorkExhausted(); ++i)
        for (int j = 0; j < columns; ++j)
            WritePixel(row + i, column + j, colour);
}

void FillWholePicture(int colour)
{
    const int rows = (Backdrop.mode == BackdropNibbles || Backdrop.mode == BackdropNibblesB) ? 512 : 256;
    FillRectangle(0, 0, rows, 256, colour);
}

// ---------------------------------------------------------------------------
// Painting steps.

// A sky that turns from colourB at its top row gradually into colourA.
void Dither(int row, int column, int rows, int columns, int colourB, int colourA)
{
    // Each pixel makes its own draw, and the further down the row, the more draws fall below i.
    // With 8 rows, a draw of 5 gives colourB in rows 0 to 5 and colourA in rows 6 and 7.
    for (int i = 0; i < rows && !WorkExhausted(); ++i)
        for (int j = 0; j < columns; ++j)
            WritePixel(row + i, column + j, GameRandom(rows) < i ? colourA : colourB);
}

void DitherRecords(ScriptReader& in)
{
    const int n = in.Count();
    for (int k = 0; k < n && !in.ended; ++k) {
        // Declarators are initialised from left to right, so the names stand in the script's byte
        // order. Swapping two of them misreads the record.
        const int column = in.Byte(), row = in.Byte();
        const int columns = in.Byte0(), rows = in.Byte0();
        const int colourB = in.Byte(), colourA = in.Byte();
        // One check after the whole record is enough, because reads past the end give 0; a
        // half-read record must not be painted with those zeros.
        if (in.ended)
            return;
        Dither(row, column, rows, columns, colourB, colourA);
    }
}

int Sign(int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// A hill widening downward with jagged, slowly changing edges, shaded from
// colourB on its left to colourA on its right.
void Hill(int centre, int top, int rows, int seed, int width, int roughness, int colourB, int colourA)
{
    // The hill restarts the shared generator with its own seed, so its outline does not depend on
    // what was painted before it. An added, dropped or moved draw below changes the shape of every
    // hill in the scripts.
    GameRandomSeed = static_cast<uint32_t>(seed);
    int g = std::abs(roughness);
    int stepLeft = GameRandom(g);
    int stepRight = GameRandom(g);
    // Width is signed: at -8 the left edge starts 4 columns right of the centre and the right edge
    // 4 columns left of it, and nothing is painted until the growing steps make the edges meet.
    // The hill's tip then sits lower than `top`.
    int left = centre - width / 2;
    int right = centre + width / 2;
    const int span = std::abs(colourA - colourB) + 1;
    const int direction = Sign(colourA - colourB);
    for (int i = 0; i < rows && !WorkExhausted(); ++i) {
        // Negative roughness shrinks the draw range by one each row, so the edges calm down toward
        // the foot; positive roughness keeps it constant.
        if (roughness < 0 && g > 0)
            --g;
        const int u = GameRandom(g);
        const int v = GameRandom(g);
        right += stepRight;
        left -= stepLeft;
        for (int x = left; x <= right && !WorkExhausted(); ++x) {
            // The shade goes by the position between the edges. From colour 32 to 39 the span is
            // 8, so in a row 16 pixels wide the sixth pixel gets 32 + 8 * 5 / 16 = 34. The loop
            // runs only while left <= right, so the divisor is at least 1.
            int value = colourB + direction * (span * (x - left) / (right - left + 1));
            if (GameRandom(3) == 0)
                value += GameRandom(2) - GameRandom(2);
            if (value < colourB)
                value = colourB;
            WritePixel(top + i, x, value < colourA ? value : colourA);
        }
        // The new step is one third fresh draw and two thirds old step, rounded up. A step of 3
        // with a draw of 6 becomes 14 / 3 = 4; with draws of 0 it falls to 2 and stays there, so
        // an edge that has begun to spread does not turn vertical.
        stepRight = (v + 2 * stepRight + 2) / 3;
        stepLeft = (u + 2 * stepLeft + 2) / 3;
    }
}

void HillRecords(ScriptReader& in)
{
    const int n = in.Count();
    for (int k = 0; k < n && !in.ended; ++k) {
        const int centre = in.Byte(), top = in.Byte(), rows = in.Byte(), seed = in.Byte();
        const int width = in.Signed(), roughness = in.Signed();
        const int colourB = in.Byte(), colourA = in.Byte();
        if (in.ended)
            return;
        Hill(centre, top, rows, seed, width, roughness, colourB, colourA);
    }
}

// A stepped pyramid: its edges move out by one step every `stepRows` rows,
// left of `split` (out of 255 across) in colourLeft, right of it in
// colourRight, the step rows speckled.
void Pyramid(int centre, int top, int rows, int split, int stepWidth, int stepRows, int colourLeft, int colourRight)
{
    // The top step covers stepWidth + 1 columns, as both edges are painted. Centre 100 and
    // stepWidth 8 give columns 96 to 104, and the next step 88 to 112.
    int left = centre + stepWidth / 2 - stepWidth;
    int right = centre + stepWidth / 2;
    const int noise = std::abs(colourRight - colourLeft + 1) / 2;
    for (int i = 0; i < rows && !WorkExhausted(); ++i) {
        // With stepRows 0 only the first row counts as a step row. That avoids a division by zero
        // and leaves a plain rectangle, since the edges do not move at row 0.
        const bool stepRow = stepRows == 0 ? i == 0 : i % stepRows == 0;
        if (stepRow && i != 0) {
            left -= stepWidth;
            right += stepWidth;
        }
        const int n = stepRow ? noise : 0;
        for (int x = left; x <= right && !WorkExhausted(); ++x) {
            // The position across the row, scaled to 0..254. In a row of 9 pixels with split 128,
            // the fifth gives 4 * 255 / 9 = 113 and is left, the sixth gives 141 and is right.
            // Split 0 makes the whole row right, 255 the whole row left.
            const int f = (x - left) * 255 / (right - left + 1);
            const int value = f < split ? colourLeft + GameRandom(n) : colourRight - GameRandom(n);
            WritePixel(top + i, x, value);
        }
    }
}

void PyramidRecords(ScriptReader& in)
{
    const int n = in.Count();
    for (int k = 0; k < n && !in.ended; ++k) {
        int f[8];
        for (int& v : f)
            v = in.Byte();
        if (in.ended)
            return;
        Pyramid(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]);
    }
}

// One line of the vein's brush, brightest on the path and fading outward;
// it only lightens the picture.
void BrushLine(int x, int y, bool across, int width, int brush, int fade)
{
    const int half = width / 2;
    for (int k = 0; k < width; ++k) {
        const int d = std::abs(k - half);
        // Dividing by half + 2 keeps the loss below `fade`, so with Vein's brush the outermost
        // pixel is still at least `colour`. Width 5, brush 50 and fade 4 give 48 49 50 49 48.
        const int value = brush - d * fade / (half + 2);
        const int px = across ? x - half + k : x;
        const int py = across ? y : y - half + k;
        // Neighbouring lines overlap along the path. Keeping the brighter pixel stops the faded
        // rim of one line from darkening the core of another.
        if (ReadPixel(py, px) < value)
            WritePixel(py, px, value);
    }
}

// A winding vein of ore or a crack: straight segments, alternately up or
// down and sideways, of random lengths, drawn with a soft brush.
void Vein(const int f[9])
{
    const int segments = f[0], hBase = f[1], hRange = f[2], vBase = f[3], vRange = f[4];
    const int vWidth = f[5], hWidth = f[6], colour = f[7], fade = f[8];
    int x = GameRandom(256);
    int y = GameRandom(256);
    bool vertical = GameRandom(2) == 0;
    // The brightest value, so that for a fade above 0 the vein uses the colours from `colour` to
    // colour + fade - 1.
    const int brush = colour + fade - 1;
    for (int s = 0; s < segments && !WorkExhausted(); ++s, vertical = !vertical) {
        const int direction = GameRandom(2) ? 1 : -1;
        if (vertical) {
            const int steps = GameRandom(vRange) + vBase;
            for (int k = 0; k < steps; ++k) {
                y += direction;
                BrushLine(x, y, true, vWidth, brush, fade);
            }
            // The next, sideways segment starts half a brush further on so
            // the two lines meet without a notch.
            y += hWidth * direction / 2;
        } else {
            const int steps = GameRandom(hRange) + hBase;
            for (int k = 0; k < steps; ++k) {
                x += direction;
                BrushLine(x, y, false, hWidth, brush, fade);
            }
            x += vWidth * direction / 2;
        }
    }
}

void VeinRecords(ScriptReader& in)
{
    const int n = in.Count();
    for (int k = 0; k < n && !in.ended; ++k) {
        int f[9];
        for (int& v : f)
            v = in.Byte();
        if (in.ended)
            return;
        Vein(f);
    }
}

// The picture painted with the level's own blocks, 13 cells across and 19
// down, from map column firstColumn + columnOffset and map row `row`.
void MapCopy(int columnOffset, int row)
{
    for (int cellRow = 0; cellRow < 19; ++cellRow)
        for (int cellColumn = 0; cellColumn < 13; ++cellColumn) {
            // The cell is read back from the top left corner of PlayPage straight after this call,
            // so it must be copied before the next cell is drawn.
            DrawOneCell(CurrentLevel.firstColumn + columnOffset + cellColumn, row + cellRow);
            for (int j = 0; j < CellScratchHeight; ++j) {
                const int pr = 14 * cellRow + j;
                // 19 cells of 14 rows make 266 and 13 cells of 20 columns make 260. The surplus is
                // cut here, because WritePixel would wrap it over the picture's first rows and
                // columns.
                if (pr > 255)
                    break;
                for (int i = 0; i < CellScratchWidth; ++i) {
                    const int pc = 20 * cellColumn + i;
                    if (pc > 255)
                        break;
                    WritePixel(pr, pc, PlayPage[j * PageStride + i]);
                }
            }
        }
}

// ---------------------------------------------------------------------------
// Stamps.

const BackdropBytes* Picture(uint32_t ref)
{
    // Reference 0 means "no picture" (Stamp fills a rectangle for it), so entry 0 of the library's
    // table is never used. Callers get null for a number out of range or an empty entry.
    if (ref == 0 || ref >= static_cast<uint32_t>(gLibrary->pictureCount) || !gLibrary->pictures)
        return nullptr;
    const BackdropBytes* p = &gLibrary->pictures[ref];
    return p->data && p->size ? p : nullptr;
}

// 127 x 127 is a marker, not a size: the picture is packed and its first two unpacked bytes are
// its real width and height.
bool IsPackedSize(int width, int height) { return width == 127 && height == 127; }

// The height a stamp really has (a packed picture carries its own).
int StampHeight(int width, int height, uint32_t ref)
{
    if (!IsPackedSize(width, height) || ref == 0)
        return height;
    const BackdropBytes* p = Picture(ref);
    if (!p)
        return 0;
    // This restarts the shared PackedStream. Stamp begins it again for its own reading, so the
    // height has to be asked for before a stamp is painted, not in the middle of one.
    PackedStream.Begin(p->data, p->size);
    PackedStream.NextByte();
    return PackedStream.NextByte();
}

void Stamp(int row, int column, int width, int height, uint32_t ref, int colour)
{
    if (ref == 0) {
        // The script's `colour` plays two parts: here it is the fill colour, for a picture it is
        // an offset added to each visible pixel.
        FillRectangle(row, column, height, width, colour);
        return;
    }
    const BackdropBytes* p = Picture(ref);
    if (!p)
        return; // a picture that does not exist paints nothing
    if (IsPackedSize(width, height)) {
        PackedStream.Begin(p->data, p->size);
        const int w = PackedStream.NextByte();
        const int h = PackedStream.NextByte();
        for (int i = 0; i < h; ++i)
            for (int j = 0; j < w; ++j) {
                const int pixel = PackedStream.NextByte();
                // Tested after each pixel, so a packed picture that ends early keeps the part
                // already painted and adds nothing made up.
                if (PackedStream.Overrun())
                    return;
                // The test for 0 comes before the offset is added, so see-through pixels stay
                // see-through whatever the offset.
                if (pixel)
                    WritePixel(row + i, column + j, pixel + colour);
            }
        return;
    }
    if (static_cast<uint32_t>(width) * static_cast<uint32_t>(height) > p->size)
        return; // the picture is smaller than the stamp asks for
    const uint8_t* s = p->data;
    for (int i = 0; i < height; ++i)
        for (int j = 0; j < width; ++j, ++s)
            if (*s)
                WritePixel(row + i, column + j, *s + colour);
}

struct StampRecord {
    int column, row, width, height;
    uint32_t picture;
};

StampRecord ReadStampPlace(ScriptReader& in)
{
    StampRecord s;
    s.column = in.Byte();
    s.row = in.Byte();
    s.width = in.Byte0();
    s.height = in.Byte0();
    s.picture = in.Ref();
    return s;
}

void StampRecords(ScriptReader& in)
{
    const int n = in.Count();
    for (int k = 0; k < n && !in.ended; ++k) {
        const StampRecord s = ReadStampPlace(in);
        const int offset = in.Byte();
        if (in.ended)
            return;
        Stamp(s.row, s.column, s.width, s.height, s.picture, offset);
    }
}

// The row range less the stamp's height in band mode, so that scattered
// stamps stay inside their band's rows.
int RowChoices(int rowRange, int width, int height, uint32_t ref)
{
    // Outside band mode the height counts as 0 and stamps may run over the range's lower end. In
    // band mode a range of 60 rows with a stamp 20 high leaves 40 choices, and a stamp taller than
    // its range leaves 0.
    const int h = Backdrop.mode == BackdropBands ? StampHeight(width, height, ref) : 0;
    return rowRange - h > 0 ? rowRange - h : 0;
}

void ScatteredStampRecords(ScriptReader& in)
{
    const int n = in.Count();
    for (int k = 0; k < n && !in.ended; ++k) {
        const int count = in.Word();
        const int column = in.Byte(), row = in.Byte();
        const int columnRange = in.Byte0(), rowRange = in.Byte0();
        const int width = in.Byte0(), height = in.Byte0();
        const uint32_t picture = in.Ref();
        const int colourBase = in.Byte(), colourRange = in.Byte();
        if (in.ended)
            return;
        const int rowChoices = RowChoices(rowRange, width, height, picture);
        for (int t = 0; t < count && !WorkExhausted(); ++t) {
            // The three draws are separate statements because C++ does not fix the order in which
            // call arguments are evaluated; inside the Stamp call the same seed could give
            // different pictures.
            const int c = GameRandom(columnRange);
            const int r = GameRandom(rowChoices);
            const int shade = GameRandom(colourRange);
            Stamp(row + r, column + c, width, height, picture, colourBase + shade);
        }
    }
}

void ConditionalStampRecords(ScriptReader& in)
{
    const int n = in.Count();
    for (int k = 0; k < n && !in.ended; ++k) {
        const int count = in.Word();
        const int low = in.Byte(), high = in.Byte();
        const int column = in.Byte(), row = in.Byte();
        const int columnRange = in.Byte0(), rowRange = in.Byte0();
        const int width = in.Byte0(), height = in.Byte0();
        const uint32_t picture = in.Ref();
        const int colourBase = in.Byte(), colourRange = in.Byte();
        if (in.ended)
            return;
        const int rowChoices = RowChoices(rowRange, width, height, picture);
        for (int t = 0; t < count && !WorkExhausted(); ++t) {
            --gWorkLeft; // a stamp that does not land still costs its look
            const int c = GameRandom(columnRange);
            const int r = GameRandom(rowChoices);
            const int shade = GameRandom(colourRange);
            // The look is at the middle of the stamp's given size. All three draws are made before
            // it, so each try uses the same number of draws whether or not the stamp lands.
            // Earlier stamps are already in the picture and can decide where later ones go.
            const int under = ReadPixel(row + r + height / 2, column + c + width / 2);
            if (under >= low && under <= high)
                Stamp(row + r, column + c, width, height, picture, colourBase + shade);
        }
    }
}

// ---------------------------------------------------------------------------
// Scatter and smoothing.

void ScatterRecords(ScriptReader& in)
{
    const int n = in.Count();
    for (int k = 0; k < n && !in.ended; ++k) {
        const int count = in.Word();
        const int column = in.Byte(), row = in.Byte();
        const int columnRange = in.Byte0(), rowRange = in.Byte0();
        const int colour = in.Byte();
        if (in.ended)
            return;
        for (int t = 0; t < count; ++t) {
            const int c = GameRandom(columnRange);
            const int r = GameRandom(rowRange);
            WritePixel(row + r, column + c, colour);
        }
    }
}

// Softens colours inside low..high: a pixel becomes the rounded average of
// the pixels of that range around it.
void Smooth(int count, int column, int row, int columnRange, int rowRange, int low, int high)
{
    for (int t = 0; t < count && !WorkExhausted(); ++t) {
        gWorkLeft -= 25; // the look round the pixel
        const int c = GameRandom(columnRange);
        const int r = GameRandom(rowRange);
        const int R = row + r, C = column + c;
        const int centre = ReadPixel(R, C);
        // Pixels outside the range are left alone, and the test also guarantees that the pixel
        // itself is counted below, so n is at least 1 when the sum is divided.
        if (centre < low || centre > high)
            continue;
        int sum = 0, n = 0;
        const auto take = [&](int p) {
            if (p >= low && p <= high) {
                sum += p;
                ++n;
            }
        };
        // The look round reads 25 pixels for every one it softens: in a
        // picture of whole bytes (and away from the bands' one extra pixel)
        // they are read straight from their rows.
        const bool wholeBytes = Backdrop.mode != BackdropNibbles && Backdrop.mode != BackdropNibblesB &&
                                !(Backdrop.mode == BackdropBands && Wrap256(R + 3) < 5 && Wrap256(C + 3) < 5);
        for (int y = R - 2; y <= R + 2; ++y) {
            if (wholeBytes) {
                const uint8_t* line = &BackdropImage[Wrap256(y) * BackdropSize];
                for (int x = C - 2; x <= C + 2; ++x)
                    take(line[Wrap256(x)]);
            } else {
                for (int x = C - 2; x <= C + 2; ++x)
                    take(ReadPixel(y, x));
            }
        }
        // Adding n / 2 rounds to the nearest: a sum of 107 over 3 pixels gives 108 / 3 = 36. The
        // result stays inside low..high and is written in place, so later picks average pixels
        // that are already softened.
        WritePixel(R, C, (sum + n / 2) / n);
    }
}

void SmoothingRecords(ScriptReader& in)
{
    const int n = in.Count();
    for (int k = 0; k < n && !in.ended; ++k) {
        const int count = in.Word();
        const int column = in.Byte(), row = in.Byte();
        const int columnRange = in.Byte0(), rowRange = in.Byte0();
        const int low = in.Byte(), high = in.Byte();
        if (in.ended)
            return;
        Smooth(count, column, row, columnRange, rowRange, low, high);
    }
}

// ---------------------------------------------------------------------------
// Declarations: overlays, bands, palette ramps.

void OverlayRecords(ScriptReader& in)
{
    const int n = in.Count();
    for (int k = 0; k < n && !in.ended; ++k) {
        BackdropOverlay o;
        o.x = static_cast<uint8_t>(in.Byte());
        o.y = static_cast<uint8_t>(in.Byte());
        o.width = static_cast<uint8_t>(in.Byte());
        o.height = static_cast<uint8_t>(in.Byte());
        const BackdropBytes* p = Picture(in.Ref());
        if (in.ended)
            return;
        // Room for 16; a picture smaller than its overlay is left out.
        if (Backdrop.overlayCount >= MaxBackdropOverlays || !p ||
            static_cast<uint32_t>(o.width) * o.height > p->size)
            continue;
        // Only the pointer is kept, so the library's picture data must outlive the overlay.
        o.pixels = p->data;
        Backdrop.overlays[Backdrop.overlayCount++] = o;
    }
}

void BandRecords(ScriptReader& in, int bandOffset)
{
    const int n = in.Count();
    for (int k = 0; k < n && !in.ended; ++k) {
        BackdropBand b;
        b.xNum = in.Byte();
        b.xDen = in.Byte();
        b.yNum = in.Byte();
        b.yDen = in.Byte();
        b.firstRow = static_cast<uint8_t>(in.Byte());
        b.rowCount = static_cast<uint8_t>(in.Byte());
        b.colourAbove = static_cast<uint8_t>(in.Byte());
        b.colourBelow = static_cast<uint8_t>(in.Byte());
        b.xOffset = in.SignedWord();
        // The section's own offset moves all bands up or down together, so sections can share one
        // script at different heights.
        b.yOffset = in.SignedWord() + bandOffset;
        if (in.ended)
            return;
        // Bands beyond the table's room are still read in full and then dropped, so the next list
        // starts at the right byte.
        if (Backdrop.bandCount < MaxBackdropBands)
            Backdrop.bands[Backdrop.bandCount++] = b;
    }
}

void RampRecords(ScriptReader& in)
{
    const int n = in.Count();
    for (int k = 0; k < n && !in.ended; ++k) {
        int f[8];
        for (int& v : f)
            v = in.Byte();
        if (in.ended)
            return;
        PaletteGradient(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]);
    }
}

void RebuildPlainRows()
{
    for (int r = 0; r < 256; ++r) {
        bool plain = true;
        // A row is plain when all its 256 pixels are below 240. In the nibble modes ReadPixel
        // gives 240 or more, so no row is plain there.
        for (int c = 0; c < 256 && plain; ++c)
            plain = ReadPixel(r, c) < 240;
        Backdrop.plainRow[r] = plain;
    }
}

// ---------------------------------------------------------------------------
// The background: one colour, or a colour and a list of painting commands.

enum BackgroundCommand { EndCommands = 0, Veins = 1, CopyMap = 2, Pyramids = 3, Dithers = 4, Hills = 5 };
// As the first byte, 15 announces a base colour and commands instead of being a colour. A picture
// filled with colour 15 therefore needs the bytes 15, 15, 0.
constexpr int PaintedBackground = 15;

void Background(ScriptReader& in)
{
    const int background = in.Byte();
    if (in.ended)
        return;
    if (background != PaintedBackground) {
        FillWholePicture(background);
        return;
    }
    FillWholePicture(in.Byte());
    while (!in.ended) {
        switch (in.Byte()) {
        case EndCommands:
            return;
        case Veins:
            VeinRecords(in);
            break;
        case CopyMap: {
            const int column = in.Byte(), row = in.Byte();
            if (!in.ended)
                MapCopy(column, row);
            break;
        }
        case Pyramids:
            PyramidRecords(in);
            break;
        case Dithers:
            DitherRecords(in);
            break;
        case Hills:
            HillRecords(in);
            break;
        default:
            // A command the painter does not know: the rest cannot be read.
            in.ended = true;
            return;
        }
    }
}

void RunExtraScript(ScriptReader& in)
{
    // All four lists must be there, even when empty: an extra script of four zero bytes changes
    // nothing, while a shorter one counts as ended and makes the painting incomplete.
    OverlayRecords(in);
    StampRecords(in);
    RampRecords(in);
    ScatterRecords(in);
}

} // namespace

// Only the address is kept, so the library must live as long as it is in use. The picture already
// painted does not change; the next painting reads from the new library.
void UseBackdropLibrary(const BackdropLibrary& library) { gLibrary = &library; }
const BackdropLibrary& CurrentBackdropLibrary() { return *gLibrary; }

int ReadBackdropPixel(int row, int column) { return ReadPixel(row, column); }
// Charged to the same budget as the scripts, which only PaintBackdrop refills.
void WriteBackdropPixel(int row, int column, int value) { WritePixel(row, column, value); }

void PaintBackdrop(const uint8_t* script, size_t size, const uint8_t* extra, size_t extraSize, int bandOffset)
{
    gWorkLeft = PaintingWorkLimit;
    ScriptReader in{script, script ? size : 0};
    Backdrop.bandCount = 0;
    Backdrop.overlayCount = 0;
    Backdrop.complete = false;
    const int mode = in.Byte();
    // A missing script has size 0 and ends at this first read, so it leaves by the same way as an
    // unknown mode. The bands and overlays are already cleared, but BackdropImage keeps its old
    // pixels, so readers must go by the mode.
    if (in.ended || mode < BackdropPicture || mode > BackdropBands) {
        Backdrop.mode = BackdropNone;
        return;
    }
    Backdrop.mode = static_cast<uint8_t>(mode);
    const uint32_t seed = in.Ref();
    OverlayRecords(in);
    Background(in);
    DitherRecords(in);
    // Set only now because each hill of the background replaces the seed. From here on the draws
    // start from the script's own seed, however many the background used.
    GameRandomSeed = seed;
    ScatteredStampRecords(in);
    StampRecords(in);
    BandRecords(in, bandOffset);
    RebuildPlainRows();
    RampRecords(in);
    SmoothingRecords(in);
    ScatterRecords(in);
    ConditionalStampRecords(in);
    // A second, separate list: the first one smooths before the scatter and the conditional
    // stamps, this one can soften what they added.
    SmoothingRecords(in);
    bool complete = !in.ended;
    if (extra && extraSize) {
        // The extra script has its own reader, so it still runs when the main script ended early.
        // It goes on with the same random sequence and the same remaining budget.
        ScriptReader more{extra, extraSize};
        RunExtraScript(more);
        complete = complete && !more.ended;
    }
    Backdrop.complete = complete && !WorkExhausted();
}

void ScatterSnow()
{
    // The flakes go on with the generator where the painting left it, so a change in a script's
    // number of draws also moves the snow.
    for (uint16_t& flake : Backdrop.snow)
        flake = static_cast<uint16_t>(GameRandom(65535));
    Backdrop.snowFrame = 0;
}

void RunBackdropScript(int section)
{
    if (section < 0 || section > 3)
        section = 0;
    BackdropOffX = BackdropOffY = 0;
    BackdropDivX = CurrentLevel.BackdropDivX;
    BackdropDivY = CurrentLevel.BackdropDivY;
    CurrentLevel.section = static_cast<uint8_t>(section);
    CurrentLevel.fillColour = CurrentLevel.sectionFill[section];
    // One byte holds two settings, particles in the low four bits and icy above them: 0x23 gives
    // particles 3 and icy 2.
    CurrentLevel.particles = CurrentLevel.sectionFlags[section] & 15;
    CurrentLevel.icy = CurrentLevel.sectionFlags[section] >> 4;

    const BackdropLibrary& lib = *gLibrary;
    const int number = CurrentLevel.sectionScript[section];
    const int extraNumber = CurrentLevel.sectionExtra[section];
    // Number 0 means the section has no script. It is treated like a number past the table, and
    // PaintBackdrop then sets BackdropNone.
    const BackdropBytes* script = number > 0 && number < lib.sectionCount ? &lib.sections[number] : nullptr;
    const BackdropBytes* extra = extraNumber > 0 && extraNumber < lib.extraCount ? &lib.extras[extraNumber] : nullptr;
    PaintBackdrop(script ? script->data : nullptr, script ? script->size : 0, extra ? extra->data : nullptr,
                  extra ? extra->size : 0, CurrentLevel.sectionBandOffset[section]);
    // Copied after the painting, because only PaintBackdrop settles the mode and a script it
    // rejects ends as BackdropNone.
    CurrentLevel.backdropMode = Backdrop.mode;
    const bool nibbles = Backdrop.mode == BackdropNibbles || Backdrop.mode == BackdropNibblesB;
    CurrentLevel.backdropWidth = 256;
    CurrentLevel.backdropHeight = nibbles ? 512 : 256;
    if (CurrentLevel.particles)
        ScatterSnow();
}

void ResetBackdrop()
{
    // Clears the state but not BackdropImage, whose pixels stay until the next painting writes
    // over them.
    Backdrop = BackdropState{};
    gLibrary = &GameBackdrops;
}

} // namespace wob
