#pragma once
// Putting the finished 320 x 200 frame on the display. The frame is shown
// either as it is (the display stretches it) or doubled to 640 x 400, with a
// blocky doubling or with SmoothDouble, which rounds off the staircase of
// diagonal edges. Which one follows from FilterMode (the high-resolution
// choice) and the display mode.
//
// The presenter never owns the display: it writes into surfaces the display
// lends it (pixels, pitch, depth) and into two static 640 x 400 images of its
// own, the scaler image and the OpenGL frame buffer.
#include "video/Screen.h"

#include <cstdint>

namespace wob {

constexpr int ScaledWidth = 640;
constexpr int ScaledHeight = 400;

// How one frame reaches the display.
enum PresentType : uint8_t {
    PresentLoaded = 0,  // the frame image goes to the display, which stretches it
    PresentSmooth = 1,  // SmoothDouble to 640 x 400
    PresentDirect = 2,  // 1:1 copy into a 320 x 200 surface
    PresentBlocky = 3,  // every pixel becomes a 2 x 2 square, 640 x 400
};

struct PresentChoice {
    bool scaled = false;        // converted by ScaleFrame (else the frame image goes as it is)
    uint8_t type = PresentLoaded;
};

// The type for a frame from the high-resolution choice and the display mode.
// modeWidth and modeHeight are the chosen full-screen mode; they only count
// in full screen.
PresentChoice ChoosePresentType(uint8_t filterMode, bool fullScreen, int modeWidth, int modeHeight);

// Width and height of what a present of this choice produces.
int PresentWidth(const PresentChoice& choice);
int PresentHeight(const PresentChoice& choice);

// A surface lent by the display: rows `pitch` bytes apart, `depth` bits a
// pixel (8, 15, 16 or 32). It must hold the whole output of the present type
// (640 x 400 or 320 x 200).
struct PresentSurface {
    uint8_t* pixels = nullptr;
    int pitch = 0;
    int depth = 0;
};

// What the frame's 256 colour indices become on a surface of `depth` bits:
// the index itself (8), 5-5-5 (15), 5-6-5 (16) or 0x00RRGGBB (32). Any other
// depth gives all zeros.
void BuildColourLookup(const ColourTableEntry* colours, int depth, uint32_t lookup[256]);
// The lookup of the last conversion.
extern uint32_t ColourLookup[256];

// The three conversions of `image`, each through `lookup` into `target`.
// Nothing is written when the depth is not one of 8, 15, 16, 32 or the pitch
// is too small for a row of the output.
void SmoothDouble(const FrameImageData& image, const uint32_t lookup[256], const PresentSurface& target);
void BlockyDouble(const FrameImageData& image, const uint32_t lookup[256], const PresentSurface& target);
void DirectCopy(const FrameImageData& image, const uint32_t lookup[256], const PresentSurface& target);

// Converts FrameImage into the target with type 1, 2 or 3, the lookup built
// for the target's depth. Type 0 writes nothing.
void ScaleFrame(const PresentSurface& target, uint8_t type);

// The scaled image used with the OpenGL driver: 640 x 400, 0x00RRGGBB.
extern uint32_t DXScalerDIB[ScaledHeight][ScaledWidth];
PresentSurface ScalerSurface();

// The picture handed to glDrawPixels: each pixel 0xRRGGBBAA (red in the
// most significant byte), the bottom row first.
extern uint32_t GLFrameBuffer[ScaledHeight * ScaledWidth];
// An 8-bit image through its colour table into GLFrameBuffer.
void FillGLFrame(const FrameImageData& image);
// A 32-bit 0x00RRGGBB image (the scaler image) into GLFrameBuffer.
void FillGLFrame(const uint32_t* pixels, int width, int height);

// The display as the presenter sees it. The window's drivers and their
// headless twin implement it.
struct DisplayState {
    bool fullScreen = false;
    int modeWidth = 640;   // the chosen full-screen mode
    int modeHeight = 400;
    bool openGL = false;   // the OpenGL driver is in use
    bool openGLReady = false;
    bool canDraw = false;  // the surface path can draw now
};

class PresentDisplay {
public:
    virtual ~PresentDisplay() = default;
    virtual DisplayState PresentState() = 0;
    // The surface path. A refused lock skips the frame.
    virtual bool LockSurface(PresentSurface& surface) = 0;
    // The frame's picture is the top-left width x height of the surface.
    virtual void UnlockSurface(int width, int height) = 0;
    // The colour table an 8-bit surface shows its indices with.
    virtual void SetPalette(const ColourTableEntry* colours) = 0;
    // The frame image as it is; the display converts and stretches it.
    virtual void LoadFrameImage(const FrameImageData& image) = 0;
    // The OpenGL path: draws GLFrameBuffer (width x height) zoomed to the
    // view, from its lower-left corner.
    virtual void DrawOpenGLFrame(const uint32_t* pixels, int width, int height) = 0;
    // Shows the last picture again (the high-resolution choice changed).
    virtual void Repaint() {}
    // Fills the surface with colour 0 (the screen is blanked).
    virtual void ClearSurface() {}
    // False for a display whose picture nobody looks at (the headless runner
    // without a present snapshot): the presenter then spares the conversion.
    virtual bool WantsPicture() { return true; }
};

// Connects the presenter to a display (null: frames go nowhere). Registers
// the presenter, display-clear and repaint hooks of the screen.
void AttachPresenter(PresentDisplay* display);
// The work of PresentFrame on the attached display.
void PresentToDisplay();

// The last present that reached a display.
struct PresentRecord {
    PresentChoice choice;
    bool openGL = false;
    int width = 0, height = 0;
    uint32_t count = 0;
};
const PresentRecord& LastPresent();

// Presenter state back to nothing attached, buffers cleared. For tests.
void ResetPresenter();

} // namespace wob
