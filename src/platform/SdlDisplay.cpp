/*
 * Shows the game's picture in an SDL window through one of two drivers. The surface driver lets
 * the presenter write into a memory surface, which ShowSurface converts into a texture and scales
 * to the window; the OpenGL driver draws the caller's pixels straight into the back buffer and
 * SwapGl shows them. In both, the overlay draws after the picture and before it is presented. The
 * window outlives the drivers: StartDriver needs it to exist, and ReleaseDriver frees only what
 * hangs on it. In windowed mode a band for the menu bar lies above the picture, and the size
 * calculations take it off and add it back.
 */
#include "platform/SdlDisplay.h"

#include "data/Settings.h"
#include "platform/DisplayOverlay.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdio>

namespace wob {

// The OpenGL calls of the driver, fetched from the context's library so the
// program does not link against a GL library of its own.
struct SdlDisplay::Gl {
    // Null until LoadAll has run; the driver calls them only with its context current.
    void(GLAPIENTRY* ClearColor)(GLclampf, GLclampf, GLclampf, GLclampf) = nullptr;
    void(GLAPIENTRY* Clear)(GLbitfield) = nullptr;
    void(GLAPIENTRY* Enable)(GLenum) = nullptr;
    void(GLAPIENTRY* Disable)(GLenum) = nullptr;
    void(GLAPIENTRY* Viewport)(GLint, GLint, GLsizei, GLsizei) = nullptr;
    void(GLAPIENTRY* MatrixMode)(GLenum) = nullptr;
    void(GLAPIENTRY* LoadIdentity)() = nullptr;
    void(GLAPIENTRY* Ortho)(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble) = nullptr;
    void(GLAPIENTRY* PixelZoom)(GLfloat, GLfloat) = nullptr;
    void(GLAPIENTRY* PixelStorei)(GLenum, GLint) = nullptr;
    void(GLAPIENTRY* WindowPos2i)(GLint, GLint) = nullptr;
    void(GLAPIENTRY* RasterPos2i)(GLint, GLint) = nullptr;
    void(GLAPIENTRY* DrawPixels)(GLsizei, GLsizei, GLenum, GLenum, const void*) = nullptr;
    void(GLAPIENTRY* Finish)() = nullptr;

    template <class F> static bool Load(F& f, const char* name)
    {
        f = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
        return f != nullptr;
    }

    bool LoadAll()
    {
        // Stops at the first missing function, leaving the later pointers null, so a false answer
        // means that the whole table must be dropped.
        bool ok = Load(ClearColor, "glClearColor") && Load(Clear, "glClear") && Load(Enable, "glEnable") &&
                  Load(Disable, "glDisable") && Load(Viewport, "glViewport") && Load(MatrixMode, "glMatrixMode") &&
                  Load(LoadIdentity, "glLoadIdentity") && Load(Ortho, "glOrtho") && Load(PixelZoom, "glPixelZoom") &&
                  Load(PixelStorei, "glPixelStorei") && Load(RasterPos2i, "glRasterPos2i") &&
                  Load(DrawPixels, "glDrawPixels") && Load(Finish, "glFinish");
        Load(WindowPos2i, "glWindowPos2i"); // OpenGL 1.4; the raster position does without it
        return ok;
    }
};

namespace {

// Must agree with the depth passed on creating the surface: 15 and 16 both use 2-byte pixels but
// divide the bits differently.
constexpr uint32_t SurfaceFormatFor(int depth)
{
    switch (depth) {
    case 8: return SDL_PIXELFORMAT_INDEX8;
    case 15: return SDL_PIXELFORMAT_RGB555;
    case 16: return SDL_PIXELFORMAT_RGB565;
    default: return SDL_PIXELFORMAT_RGB888; // 0x00RRGGBB in 32 bits
    }
}

// The depth the presenter writes for a surface: a 16-bit surface that
// reports 15 colour bits is 5-5-5.
int PresentDepth(const SDL_Surface* s)
{
    switch (s->format->BytesPerPixel) {
    case 1: return 8;
    case 2: return s->format->BitsPerPixel == 15 ? 15 : 16;
    default: return 32;
    }
}

SDL_Rect ToSdl(const Rect& r) { return SDL_Rect{r.x, r.y, r.width, r.height}; }

} // namespace

SdlDisplay::SdlDisplay() : pacer_(SDL_GetPerformanceFrequency()) {}

SdlDisplay::~SdlDisplay()
{
    // The window goes last, because the renderer and the OpenGL context are tied to it.
    ShutDown();
    if (window_)
        SDL_DestroyWindow(window_);
}

bool SdlDisplay::CreateWindow()
{
    // The OpenGL driver's pixel format: double buffered, 8 bits for each of
    // red, green and blue, a 24-bit depth buffer, nothing else. On X11 the
    // window's visual is chosen here, once.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // SDL reads these attributes when it creates an OpenGL window, so they have to be set before
    // the first attempt.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // Stretched pictures keep their square pixels sharp.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");

    // The window is made taller by the band, so the picture itself still gets 640 x 400.
    const int band = MenuBand();
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_OPENGL;
    window_ = SDL_CreateWindow("Wobbert II", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ScaledWidth,
                               ScaledHeight + band, flags);
    if (!window_) {
        // No suitable OpenGL visual: a window for the surface driver alone.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        // Second of three tries: the same window without asking for a depth buffer. The last try
        // drops the OpenGL flag too.
        window_ = SDL_CreateWindow("Wobbert II", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ScaledWidth,
                                   ScaledHeight + band, flags);
    }
    if (!window_)
        window_ = SDL_CreateWindow("Wobbert II", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ScaledWidth,
                                   ScaledHeight + band, SDL_WINDOW_RESIZABLE);
    if (window_)
        SDL_SetWindowMinimumSize(window_, 64, 40 + band);
    return window_ != nullptr;
}

int SdlDisplay::MenuBand() const
{
    // No room is kept in full screen, so code that adds or subtracts the band works unchanged
    // there.
    if (fullScreen_ || !overlay_)
        return 0;
    const int band = overlay_->MenuBarHeight();
    return band > 0 ? band : 0;
}

// ---------------------------------------------------------------------------
// Driver start and release

bool SdlDisplay::StartDriver(uint8_t driver)
{
    if (!window_)
        return false;
    const bool ok = driver == DriverOpenGL ? StartOpenGL() : StartSurfaceDriver();
    if (!ok) {
        // Printed at once, while SDL still holds the message of the failed start.
        std::fprintf(stderr, "wobbert2: the %s driver did not start: %s\n", DriverNames[driver], SDL_GetError());
        return false;
    }
    if (overlay_) {
        // Each driver fills in only its own handle, the renderer or the context; openGL tells the
        // overlay which one to use.
        OverlayTarget target;
        target.window = window_;
        target.renderer = renderer_;
        target.glContext = glContext_;
        target.openGL = driver == DriverOpenGL;
        target.fullScreen = fullScreen_;
        overlay_->DriverStarted(target);
    }
    return true;
}

bool SdlDisplay::StartSurfaceDriver()
{
    Uint32 flags = options_.Has(doHardware) ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE;
    if (options_.Has(doWaitVBlank))
        flags |= SDL_RENDERER_PRESENTVSYNC;
    renderer_ = SDL_CreateRenderer(window_, -1, flags);
    // Falls back to the software renderer when no accelerated one can be made, and keeps the wish
    // for vertical sync.
    if (!renderer_ && (flags & SDL_RENDERER_ACCELERATED))
        renderer_ = SDL_CreateRenderer(window_, -1, (flags & ~SDL_RENDERER_ACCELERATED) | SDL_RENDERER_SOFTWARE);
    if (!renderer_)
        return false;
    // As large as the biggest picture and always ARGB, whatever the surface's depth; smaller
    // pictures use just its upper-left part.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, ScaledWidth,
                                 ScaledHeight);
    const int depth = SurfaceDepthFor(GameSettings.FullScreenDepth);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, ScaledWidth, ScaledHeight, depth, SurfaceFormatFor(depth));
    if (!texture_ || !surface_) {
        // Either one may have been made before the other failed, so the common release frees
        // whatever exists, the renderer included.
        ReleaseDriver();
        return false;
    }
    SDL_FillRect(surface_, nullptr, 0);
    // No picture yet: ShowSurface shows plain black until UnlockSurface reports a size.
    shownWidth_ = shownHeight_ = 0;
    swapInterval_ = -1;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    return true;
}

bool SdlDisplay::StartOpenGL()
{
    SDL_GLContext context = SDL_GL_CreateContext(window_);
    if (!context)
        return false;
    glContext_ = context;
    // The context must be current before the functions are looked up and the first state is set.
    SDL_GL_MakeCurrent(window_, context);
    gl_ = std::make_unique<Gl>();
    if (!gl_->LoadAll()) {
        ReleaseDriver();
        // Set after the release, whose own SDL calls could otherwise replace the message that
        // StartDriver prints.
        SDL_SetError("the OpenGL library lacks a function the driver needs");
        return false;
    }
    gl_->ClearColor(0, 0, 0, 0);
    gl_->Disable(GL_DEPTH_TEST);
    // -1 is neither 0 nor 1, so the first SwapGl sets the interval whatever the option says.
    swapInterval_ = -1;
    glDrawn_ = false;
    lastSwapTime_ = SDL_GetTicks();
    return true;
}

void SdlDisplay::ReleaseDriver()
{
    // The overlay has to free its own resources while the renderer or context they belong to still
    // exists.
    if (overlay_ && (renderer_ || glContext_))
        overlay_->DriverReleasing();
    if (glContext_) {
        // Unbound before it is deleted, so no deleted context stays current.
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext_));
        glContext_ = nullptr;
    }
    gl_.reset();
    glDrawn_ = false;
    // The texture goes before its renderer, since destroying a renderer destroys its textures as
    // well. The pointers are cleared below, so a second release finds nothing to free, and the
    // lock flag is reset because the surface it spoke of is gone.
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (surface_)
        SDL_FreeSurface(surface_);
    texture_ = nullptr;
    renderer_ = nullptr;
    surface_ = nullptr;
    surfaceLocked_ = false;
}

// ---------------------------------------------------------------------------
// Window, full screen, sizes

void SdlDisplay::ShowFullScreen(bool on)
{
    if (!window_)
        return;
    if (on) {
        // Read before anything changes the window, as these values are what leaving full screen
        // restores.
        SDL_GetWindowPosition(window_, &placement_.x, &placement_.y);
        SDL_GetWindowSize(window_, &placement_.width, &placement_.height);
        placementMaximized_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0;
        // A borderless window over the whole screen, kept on top; then the
        // window manager is asked for full screen as well. Where no window
        // manager answers (a bare X server) the window already covers the
        // screen at the desktop's resolution.
        SDL_Rect screen{0, 0, 0, 0};
        const int index = SDL_GetWindowDisplayIndex(window_);
        // A negative index means that SDL could not tell the display; the first one is used then.
        // If the bounds cannot be read either, the window is left as it is and only the
        // full-screen request below is made.
        if (SDL_GetDisplayBounds(index >= 0 ? index : 0, &screen) == 0) {
            if (placementMaximized_)
                SDL_RestoreWindow(window_);
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, screen.x, screen.y);
            SDL_SetWindowSize(window_, screen.w, screen.h);
        }
        SDL_SetWindowAlwaysOnTop(window_, SDL_TRUE);
        // The desktop kind of full screen keeps the screen's resolution; the game's chosen mode is
        // only fitted into it by ViewRect.
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // Full screen is left first, and the border returns before the old size and position are
        // set, so that these apply to an ordinary window.
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowAlwaysOnTop(window_, SDL_FALSE);
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, placement_.width, placement_.height);
        SDL_SetWindowPosition(window_, placement_.x, placement_.y);
        if (placementMaximized_)
            SDL_MaximizeWindow(window_);
    }
}

void SdlDisplay::ApplyWindowSize(uint8_t size)
{
    if (!window_)
        return;
    if (size == SizeMaximized) {
        SDL_MaximizeWindow(window_);
        return;
    }
    const int band = MenuBand();
    Rect client;
    SDL_GetWindowPosition(window_, &client.x, &client.y);
    SDL_GetWindowSize(window_, &client.width, &client.height);
    // SizedClientRect works on the picture's area alone. With a band of 20, a window at y 100 and
    // 420 high becomes an area at y 120 and 400 high; the band is added again when the result is
    // applied.
    client.y += band;
    client.height -= band;
    const Rect sized = SizedClientRect(client, static_cast<WindowSizeChoice>(size), GameSettings.AspectCorrection);
    // Restored first, so that the new size and position go to a normal window and not a maximized
    // one.
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED)
        SDL_RestoreWindow(window_);
    SDL_SetWindowSize(window_, sized.width, sized.height + band);
    SDL_SetWindowPosition(window_, sized.x, sized.y - band);
}

Rect SdlDisplay::ViewRect()
{
    int w = 0, h = 0;
    if (window_)
        SDL_GetWindowSize(window_, &w, &h);
    // In full screen the chosen mode's width and height are fitted into the real window, which has
    // the desktop's size.
    if (fullScreen_)
        return FitMode(w, h, GameSettings.FullScreenWidth, GameSettings.FullScreenHeight);
    // The band is cut to the window's height, so a very low window gives a view of height 0 and
    // never a negative one.
    const int band = std::min(MenuBand(), h);
    return Rect{0, band, w, h - band};
}

void SdlDisplay::ApplyView(const Rect& view)
{
    // Kept even when no context exists; only the projection below needs one.
    glView_ = view;
    if (!gl_ || !glContext_)
        return;
    // OpenGL counts rows from the bottom, so the drawable's height is needed to turn the view
    // over: with h = 420, a view at y 20 and 400 high starts at 420 - 20 - 400 = 0.
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // A plain pixel projection over the view; the frame itself is placed in
    // window coordinates and does not depend on it.
    gl_->Viewport(view.x, h - view.y - view.height, view.width, view.height);
    gl_->MatrixMode(GL_PROJECTION);
    gl_->LoadIdentity();
    // An empty view is given a width or height of 1, because glOrtho rejects a range whose two
    // ends are equal.
    gl_->Ortho(0, view.width > 0 ? view.width : 1, 0, view.height > 0 ? view.height : 1, -1, 1);
    gl_->MatrixMode(GL_MODELVIEW);
    gl_->LoadIdentity();
}

Rect SdlDisplay::ScreenRect()
{
    int w = 0, h = 0;
    if (window_)
        SDL_GetWindowSize(window_, &w, &h);
    return Rect{0, 0, w, h};
}

bool SdlDisplay::SurfaceCanDraw()
{
    // The window's flags are asked last, once a renderer is known to exist and therefore a window
    // too.
    return renderer_ && texture_ && surface_ && !surfaceLocked_ &&
           !(SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED);
}

// ---------------------------------------------------------------------------
// The surface driver

bool SdlDisplay::LockSurface(PresentSurface& surface)
{
    // The flag is tested before SDL_LockSurface, which would allow nested locks; here there is one
    // lock at a time. The pointer handed out holds only until UnlockSurface.
    if (!surface_ || surfaceLocked_ || SDL_LockSurface(surface_) != 0)
        return false;
    surface.pixels = static_cast<uint8_t*>(surface_->pixels);
    surface.pitch = surface_->pitch;
    surface.depth = PresentDepth(surface_);
    surfaceLocked_ = true;
    return true;
}

void SdlDisplay::UnlockSurface(int width, int height)
{
    // An unlock without a lock is ignored and leaves the shown size alone.
    if (!surface_ || !surfaceLocked_)
        return;
    SDL_UnlockSurface(surface_);
    surfaceLocked_ = false;
    shownWidth_ = width;
    shownHeight_ = height;
}

void SdlDisplay::SetPalette(const ColourTableEntry* colours)
{
    // Only the 8-bit surface has a palette; at other depths the colours are already in the pixels.
    if (!surface_ || !surface_->format->palette)
        return;
    SDL_Color table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = SDL_Color{colours[i].r, colours[i].g, colours[i].b, 255};
    SDL_SetPaletteColors(surface_->format->palette, table, 0, 256);
}

void SdlDisplay::LoadFrameImage(const FrameImageData& image)
{
    // Uses the same lock as the presenter, so the image is dropped when the surface is in use.
    // Depth 8 stores colour numbers, which is why only that case sets the palette afterwards.
    PresentSurface s;
    if (!LockSurface(s))
        return;
    uint32_t lookup[256];
    BuildColourLookup(image.colours, s.depth, lookup);
    DirectCopy(image, lookup, s);
    UnlockSurface(FrameWidth, FrameHeight);
    if (s.depth == 8)
        SetPalette(image.colours);
}

void SdlDisplay::ClearSurface()
{
    // Blackens the pixels but keeps the shown size, so the next ShowSurface shows a black picture
    // of that size.
    if (surface_ && !surfaceLocked_)
        SDL_FillRect(surface_, nullptr, 0);
}

void SdlDisplay::ShowSurface()
{
    if (!renderer_ || !texture_ || !surface_ || surfaceLocked_)
        return;
    const bool vsync = options_.Has(doWaitVBlank);
    // After a start swapInterval_ is -1, which counts as off here: with the option set the first
    // call switches vertical sync on, and without it no call is made.
    if (vsync != (swapInterval_ == 1)) {
        SDL_RenderSetVSync(renderer_, vsync ? 1 : 0);
        swapInterval_ = vsync ? 1 : 0;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const int w = shownWidth_, h = shownHeight_;
    if (w > 0 && h > 0) {
        const SDL_Rect source{0, 0, w, h};
        void* pixels = nullptr;
        int pitch = 0;
        // A locked streaming texture is for writing only and does not promise its old contents, so
        // the whole w x h part is written anew each time.
        if (SDL_LockTexture(texture_, &source, &pixels, &pitch) == 0) {
            if (surface_->format->BytesPerPixel == 1) {
                // The 8-bit surface through its palette.
                uint32_t lookup[256] = {};
                const SDL_Palette* palette = surface_->format->palette;
                for (int i = 0; i < palette->ncolors && i < 256; ++i) {
                    const SDL_Color& c = palette->colors[i];
                    // Opaque ARGB: red 255, green 128, blue 0 becomes 0xFFFF8000. Numbers beyond
                    // the palette's end keep the table's 0.
                    lookup[i] = 0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
                }
                for (int y = 0; y < h; ++y) {
                    // Rows are stepped by each side's own pitch, which may be larger than the
                    // picture's width.
                    const uint8_t* in = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
                    uint32_t* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
                    for (int x = 0; x < w; ++x)
                        out[x] = lookup[in[x]];
                }
            } else {
                SDL_ConvertPixels(w, h, surface_->format->format, surface_->pixels, surface_->pitch,
                                  SDL_PIXELFORMAT_ARGB8888, pixels, pitch);
            }
            SDL_UnlockTexture(texture_);
        }
        // Taken from the current view each time, so a resized window is right at the next showing;
        // SDL scales the picture from source to target.
        const SDL_Rect target = ToSdl(ShownPictureRect(w, h, true));
        SDL_RenderCopy(renderer_, texture_, &source, &target);
    }
    // The menu layer draws here, over the game's picture, before it is shown.
    if (overlay_)
        overlay_->Draw();
    SDL_RenderPresent(renderer_);
}

bool SdlDisplay::PresentedPicture(std::vector<uint8_t>& rgb, int& width, int& height) const
{
    // Built from the pixels last handed over and not read back from the screen, so the overlay's
    // menus are not in it.
    if (driver_ == DriverOpenGL) {
        // The OpenGL picture: 0xRRGGBBAA, the bottom row first.
        if (!glPixels_ || glWidth_ <= 0 || glHeight_ <= 0)
            return false;
        width = glWidth_;
        height = glHeight_;
        rgb.resize(static_cast<size_t>(width) * height * 3);
        uint8_t* out = rgb.data();
        for (int y = 0; y < height; ++y) {
            // Turned over so that the result has its top row first: for a height of 400, y = 0
            // reads row 399.
            const uint32_t* row = glPixels_ + static_cast<size_t>(height - 1 - y) * width;
            for (int x = 0; x < width; ++x, out += 3) {
                // The cast keeps just the low 8 bits after the shift, so no mask is needed.
                out[0] = static_cast<uint8_t>(row[x] >> 24);
                out[1] = static_cast<uint8_t>(row[x] >> 16);
                out[2] = static_cast<uint8_t>(row[x] >> 8);
            }
        }
        return true;
    }
    // A locked surface may be half written, so there is no picture to give until it is unlocked.
    if (!surface_ || surfaceLocked_ || shownWidth_ <= 0 || shownHeight_ <= 0)
        return false;
    width = shownWidth_;
    height = shownHeight_;
    rgb.resize(static_cast<size_t>(width) * height * 3);
    if (surface_->format->BytesPerPixel == 1) {
        const SDL_Palette* palette = surface_->format->palette;
        uint8_t* out = rgb.data();
        for (int y = 0; y < height; ++y) {
            const uint8_t* in = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
            for (int x = 0; x < width; ++x, out += 3) {
                // A colour number beyond the palette's end becomes black and is not read from
                // outside the table.
                const SDL_Color c = in[x] < palette->ncolors ? palette->colors[in[x]] : SDL_Color{0, 0, 0, 255};
                out[0] = c.r, out[1] = c.g, out[2] = c.b;
            }
        }
        return true;
    }
    // The output pitch of width * 3 packs the rows without padding, as in the other branches.
    return SDL_ConvertPixels(width, height, surface_->format->format, surface_->pixels, surface_->pitch,
                             SDL_PIXELFORMAT_RGB24, rgb.data(), width * 3) == 0;
}

// ---------------------------------------------------------------------------
// The OpenGL driver

void SdlDisplay::DrawOpenGLFrame(const uint32_t* pixels, int width, int height)
{
    // Only the pointer is kept, not a copy, so the caller's buffer must stay alive while SwapGl or
    // PresentedPicture may read it. It is stored even when the driver is not ready, so that a
    // later swap can draw it.
    glPixels_ = pixels;
    glWidth_ = width;
    glHeight_ = height;
    if (openGLReady_)
        DrawGl(pixels, width, height);
}

void SdlDisplay::DrawGl(const uint32_t* pixels, int width, int height)
{
    if (!gl_ || !pixels || width <= 0 || height <= 0)
        return;
    int w = 0, h = 0;
    // The drawable's height in pixels is needed below, since OpenGL places the picture from the
    // bottom.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // The picture fills the view, or the place the display options give it.
    const Rect view = ShownPictureRect(width, height, false);
    // Whatever the menu layer left behind must not touch the picture.
    gl_->Disable(GL_TEXTURE_2D);
    gl_->Disable(GL_BLEND);
    gl_->Disable(GL_SCISSOR_TEST);
    gl_->Disable(GL_DEPTH_TEST);
    gl_->ClearColor(0, 0, 0, 0);
    gl_->Clear(GL_COLOR_BUFFER_BIT);
    gl_->LoadIdentity();
    // Each pixel becomes a block of this size: a 640-wide picture in a 1280-wide view gets 2.0.
    // The divisions are done in float, so uneven factors work as well.
    gl_->PixelZoom(static_cast<float>(view.width) / width, static_cast<float>(view.height) / height);
    // Unpacking is set back to plainly packed rows, because leftover values would make
    // glDrawPixels read from the wrong places.
    gl_->PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl_->PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl_->PixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    gl_->PixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    // The picture starts at the view's lower-left corner.
    const int left = view.x, bottom = h - view.y - view.height;
    // glWindowPos takes window coordinates directly. A raster position passes through the matrices
    // and the viewport instead, so the other branch first sets them up to put (0, 0) on the view's
    // lower-left corner.
    if (gl_->WindowPos2i) {
        gl_->WindowPos2i(left, bottom);
    } else {
        gl_->Viewport(left, bottom, view.width, view.height);
        gl_->MatrixMode(GL_PROJECTION);
        gl_->LoadIdentity();
        gl_->Ortho(0, view.width > 0 ? view.width : 1, 0, view.height > 0 ? view.height : 1, -1, 1);
        gl_->MatrixMode(GL_MODELVIEW);
        gl_->LoadIdentity();
        gl_->RasterPos2i(0, 0);
    }
    // With this type each 32-bit value is read as 0xRRGGBBAA on any byte order. glDrawPixels fills
    // upwards, which suits a picture stored bottom row first.
    gl_->DrawPixels(width, height, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8, pixels);
    glDrawn_ = true;
}

void SdlDisplay::SwapGl()
{
    if (!gl_)
        return;
    // After a swap the back buffer's contents are undefined, so a repaint without a new frame
    // draws the remembered picture again, or clears when there has been none.
    if (!glDrawn_) {
        if (glPixels_)
            DrawGl(glPixels_, glWidth_, glHeight_);
        else
            gl_->Clear(GL_COLOR_BUFFER_BIT);
    }
    // The menu layer draws here, over the game's picture, before the swap.
    if (overlay_)
        overlay_->Draw();
    // At least 14 ms (counted modulo 64) between swaps.
    int sleeps = 0;
    // Counts from the last swap, so time spent drawing the picture and the overlay shortens the
    // wait.
    while (OpenGLSwapWait(SDL_GetTicks() - lastSwapTime_) > 0) {
        SDL_Delay(1);
        ++sleeps;
    }
    // Taken before the swap, so any time the swap itself blocks for vertical sync counts towards
    // the next wait.
    lastSwapTime_ = SDL_GetTicks();
    const int interval = options_.Has(doWaitVBlank) ? 1 : 0;
    if (interval != swapInterval_) {
        SDL_GL_SetSwapInterval(interval);
        swapInterval_ = interval;
    }
    SDL_GL_SwapWindow(window_);
    // glFinish blocks until the driver has carried out everything; it runs only after a swap that
    // had at least 12 sleeps to spare.
    if (sleeps >= 12)
        gl_->Finish();
    // Makes the next swap draw again unless DrawGl has run by then.
    glDrawn_ = false;
}

// ---------------------------------------------------------------------------

void SdlDisplay::Flip()
{
    // Only this way of showing can be switched off by the flag; Repaint shows the picture
    // regardless.
    if (!flipWanted_)
        return;
    Repaint();
}

void SdlDisplay::Repaint()
{
    if (driver_ == DriverOpenGL) {
        if (openGLReady_)
            SwapGl();
    } else {
        ShowSurface();
    }
}

void SdlDisplay::SlowDownSleep(int milliseconds)
{
    if (milliseconds <= 0)
        return;
    SDL_Delay(static_cast<Uint32>(milliseconds));
    // The pacer is given the same time in its own ticks: 20 ms at 1,000,000 ticks a second is 20 *
    // 1,000,000 / 1000 = 20,000. Multiplying first, in 64 bits, keeps the fraction without
    // overflowing.
    pacer_.Delay(static_cast<uint64_t>(milliseconds) * pacer_.ClockRate() / 1000);
}

void SdlDisplay::SetCaption(const char* caption)
{
    // A repeated caption goes no further, so this may be called often.
    if (!window_ || caption_ == caption)
        return;
    caption_ = caption;
    SDL_SetWindowTitle(window_, caption);
}

void SdlDisplay::UpdateCursor(bool active, int mouseY)
{
    // The pointer shows when the game is not active, when the overlay asks for it, or above the
    // picture in the menu band. In full screen the band is 0, so a mouseY of 0 or more does not
    // bring it up.
    const bool wanted = !active || (overlay_ && overlay_->WantsCursor()) || mouseY < MenuBand();
    if (wanted == cursorShown_)
        return;
    // SDL is called only on a change; cursorShown_ has to match SDL's state for that, so the
    // cursor should be switched nowhere else.
    SDL_ShowCursor(wanted ? SDL_ENABLE : SDL_DISABLE);
    cursorShown_ = wanted;
}

} // namespace wob
