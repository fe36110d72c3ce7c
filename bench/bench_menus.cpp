// What the window's menus cost: reading and laying out the longest help
// document, and one frame of the menu bar (and of the open text viewer)
// drawn through the SDL_Renderer driver on SDL's offscreen video driver.
#include "data/Archive.h"
#include "data/Settings.h"
#include "platform/ImGuiLayer.h"
#include "ui/TextView.h"
#include "ui/WindowMenus.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using namespace wob;

std::string Readme()
{
    std::string bytes;
    // The result of the read is not looked at here; BM_ReadRichText takes an empty string to mean
    // that the document is missing.
    ReadDocumentFile(std::string(WOB_GAME_DIR) + "/readme.rtf", bytes);
    return bytes;
}

void BM_ReadRichText(benchmark::State& state)
{
    const std::string bytes = Readme();
    // No return is needed: once the error is set, the loop below makes no iterations.
    if (bytes.empty())
        state.SkipWithError("readme.rtf is not in the game folder");
    RichText doc;
    for (auto _ : state) {
        ReadRichText(bytes, doc);
        benchmark::DoNotOptimize(doc.runs.data());
    }
    // The rate is in bytes of RTF source, markup included, not in characters of visible text.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadRichText);

// Fixed sizes stand in for a real font, so the layout can be timed without ImGui and without the
// cost of measuring glyphs. At 7 units a byte, the 562 units used below hold 80 characters of
// normal text (560).
class CharacterMeasure final : public TextMeasure {
public:
    float Width(uint8_t, std::string_view s) const override { return 7.0f * static_cast<float>(s.size()); }
    float LineHeight(uint8_t style) const override { return (style & StyleLarge) ? 25.0f : 18.0f; }
};

// The viewer lays the document out again whenever its width changes.
void BM_LayoutRichText(benchmark::State& state)
{
    // Parsing happens once, outside the timing, and the layout object is reused, so the figure is
    // that of laying out again.
    const RichText doc = ReadRichText(Readme());
    CharacterMeasure measure;
    TextLayout layout;
    for (auto _ : state) {
        LayoutRichText(doc, 562, measure, layout);
        benchmark::DoNotOptimize(layout.pieces.data());
    }
}
BENCHMARK(BM_LayoutRichText);

// Describes a windowed program with a working sound device and ignores all requests, so the menus
// can be drawn without a main form behind them.
class NoHost final : public MenuHost {
public:
    void SetFrameTimerEnabled(bool) override {}
    void CloseWindow() override {}
    bool IsFullScreen() const override { return false; }
    void ToggleFullScreen() override {}
    void SetWindowSize(uint8_t) override {}
    void SetGraphicsDriver(uint8_t) override {}
    void SetHighResolution(uint8_t) override {}
    void PictureLayoutChanged() override {}
    bool SoundDeviceReady() const override { return true; }
    bool StartSoundDevice() override { return true; }
    void StopSoundDevice() override {}
    void OpenWebPage(const std::string&) override {}
    void MenuBarShown(bool) override {}
    void SetCaption(const std::string&) override {}
};

// state.range(0): 0 the bar alone, 1 the bar with the text viewer open.
void BM_ImGuiLayerFrame(benchmark::State& state)
{
    // SDL picks its video driver in SDL_Init, so the variable must be set before that. A display
    // or driver already named in the environment is left in charge.
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no video");
        return;
    }
    SDL_Window* window = SDL_CreateWindow("Wobbert II", 0, 0, 640, 420, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    // The tests run in order and stop at the first failure: without a window there is no renderer,
    // and without a renderer the ImGui layer is not started.
    if (!renderer || !ImGuiLayerInit() || !ImGuiLayerUseRenderer(window, renderer)) {
        state.SkipWithError("no renderer");
    } else {
        // The host is declared before the menus that refer to it and so outlives them; both are
        // gone before the layer is shut down below.
        NoHost host;
        WindowMenus menus(host);
        GameSettings = SettingsDefaults;
        SetProgramDir(WOB_GAME_DIR);
        menus.InstallMenuBar();
        // The viewer is opened once, before the timing, so the figure for 1 covers frames with it
        // open and not the loading of its text.
        if (state.range(0))
            menus.Readmetxt1Click();
        for (auto _ : state) {
            SDL_RenderClear(renderer);
            ImGuiLayerDraw(menus);
        }
    }
    // The failure path comes through here too, hence the null checks. The layer goes first because
    // it was given the window and renderer, then the renderer before its window, and SDL last.
    ImGuiLayerShutdown();
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (window)
        SDL_DestroyWindow(window);
    SDL_Quit();
}
BENCHMARK(BM_ImGuiLayerFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
