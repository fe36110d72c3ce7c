#include "platform/SdlWindow.h"

#include "audio/AudioDevice.h"
#include "data/Text.h"
#include "gameflow/GameFlow.h"
#include "platform/KeyMap.h"
#include "shell/MainForm.h"
#include "video/Screen.h"

#include <SDL.h>

#include <cstdio>

namespace wob {

namespace {

// The game's nominal speed: 70 steps a second, whatever the display does.
constexpr int TicksPerSecond = 70;

class SdlDevice final : public ShellDevice {
public:
    bool Create()
    {
        window = SDL_CreateWindow("Wobbert II", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 400,
                                  SDL_WINDOW_RESIZABLE);
        if (!window)
            return false;
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer)
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer)
            return false;
        SDL_RenderSetLogicalSize(renderer, FrameWidth, FrameHeight);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, FrameWidth,
                                    FrameHeight);
        return texture != nullptr;
    }

    ~SdlDevice() override
    {
        if (texture)
            SDL_DestroyTexture(texture);
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
    }

    void ShowError(const std::string& text) override
    {
        const std::string utf8 = Utf8FromLatin1(text);
        std::fprintf(stderr, "%s\n", utf8.c_str());
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Wobbert II", utf8.c_str(), window);
    }

    void Present() override
    {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
            uint32_t lookup[256];
            for (int i = 0; i < 256; ++i) {
                const ColourTableEntry& c = FrameImage.colours[i];
                lookup[i] = 0xFF000000u | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
            }
            for (int y = 0; y < FrameHeight; ++y) {
                uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
                const uint8_t* src = FrameImage.pixels[y];
                for (int x = 0; x < FrameWidth; ++x)
                    row[x] = lookup[src[x]];
            }
            SDL_UnlockTexture(texture);
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }

    void SetCaption(const std::string& caption) override { SDL_SetWindowTitle(window, caption.c_str()); }

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
};

} // namespace

int RunWindowed(const RunnerOptions& options)
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "cannot open a window: %s\n", SDL_GetError());
        return 2;
    }
    int status = 0;
    {
        SdlDevice device;
        if (!device.Create()) {
            std::fprintf(stderr, "cannot open a window: %s\n", SDL_GetError());
            SDL_Quit();
            return 2;
        }
        TMainForm form(device);
        form.FormCreate();
        if (options.start)
            form.AfterStartUp = [&options] { StartStageDirectly(options.startSet, options.startStage); };

        const uint64_t freq = SDL_GetPerformanceFrequency();
        const uint64_t tickLength = freq / TicksPerSecond;
        uint64_t nextTick = SDL_GetPerformanceCounter();
        const uint64_t audioStart = nextTick;
        int64_t audioClock = 0;
        bool active = true;
        bool running = true;
        SDL_ShowCursor(SDL_DISABLE);
        while (running) {
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) {
                switch (ev.type) {
                case SDL_QUIT:
                    form.FormClose();
                    running = false;
                    break;
                case SDL_WINDOWEVENT:
                    if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                        active = true;
                        SDL_ShowCursor(SDL_DISABLE);
                        nextTick = SDL_GetPerformanceCounter();
                    } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                        active = false;
                        SDL_ShowCursor(SDL_ENABLE);
                    }
                    break;
                case SDL_KEYDOWN: {
                    const uint16_t vk = VirtualKeyFromSdlKey(ev.key.keysym.sym);
                    const uint16_t mod = ev.key.keysym.mod;
                    if (vk)
                        form.FormKeyDown(vk, mod & KMOD_CTRL, mod & KMOD_SHIFT, mod & KMOD_ALT);
                    break;
                }
                case SDL_KEYUP: {
                    const uint16_t vk = VirtualKeyFromSdlKey(ev.key.keysym.sym);
                    if (vk)
                        form.FormKeyUp(vk);
                    break;
                }
                case SDL_TEXTINPUT: {
                    const std::string c = Latin1(ev.text.text);
                    if (c.size() == 1)
                        form.FormKeyPress(static_cast<uint8_t>(c[0]));
                    break;
                }
                default:
                    break;
                }
            }
            if (!running || form.Closed())
                break;

            const uint64_t now = SDL_GetPerformanceCounter();
            const int64_t audioNow = static_cast<int64_t>((now - audioStart) * AudioClockRate / freq);
            form.PassTime(audioNow - audioClock);
            audioClock = audioNow;
            if (!active) {
                SDL_Delay(10);
                continue;
            }
            if (now < nextTick) {
                const uint64_t waitMs = (nextTick - now) * 1000 / freq;
                SDL_Delay(waitMs > 0 ? static_cast<uint32_t>(waitMs) : 0);
                continue;
            }
            // Never try to catch up more than a few frames after a stall.
            nextTick = (now - nextTick > 4 * tickLength) ? now + tickLength : nextTick + tickLength;
            if (!form.DXTimerTimer()) {
                running = false;
                status = form.ExitCode();
            }
        }
    }
    SDL_Quit();
    return status;
}

} // namespace wob
