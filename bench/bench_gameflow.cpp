// A whole headless tick of the game flow with no level running: the logo,
// title and demonstration cycle, frame tail, sounds and the music service.
#include "audio/AudioDevice.h"
#include "data/Archive.h"
#include "data/Settings.h"
#include "shell/MainForm.h"

#include <benchmark/benchmark.h>

namespace {

class QuietDevice final : public wob::ShellDevice {
public:
    void ShowError(const std::string&) override {}
    void Present() override {}
};

void BM_HeadlessTicks(benchmark::State& state)
{
    wob::SetProgramDir(WOB_GAME_DIR);
    wob::GameSettings = wob::SettingsDefaults;
    for (auto _ : state) {
        QuietDevice device;
        wob::TMainForm form(device);
        form.FormCreate();
        for (int t = 0; t < 10000; ++t) {
            form.DXTimerTimer();
            form.PassTime(wob::AudioUnitsPerTick);
        }
        form.FormClose();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    state.counters["us_per_tick"] = benchmark::Counter(static_cast<double>(state.iterations()) * 10000,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                       benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(BM_HeadlessTicks)->Unit(benchmark::kMillisecond);

} // namespace
