#include "shell/HeadlessRunner.h"

#include "audio/AudioDevice.h"
#include "audio/Sound.h"
#include "data/Text.h"
#include "gameflow/GameFlow.h"
#include "platform/NullDisplay.h"
#include "shell/InputScript.h"
#include "shell/MainForm.h"
#include "shell/PngWrite.h"
#include "shell/Trace.h"
#include "video/Screen.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace wob {

namespace {

class HeadlessDevice final : public ShellDevice {
public:
    void ShowError(const std::string& text) override
    {
        std::fprintf(stderr, "%s\n", Utf8FromLatin1(text).c_str());
    }
    void Present() override {}
    uint8_t PollJoystick() override { return joy; }
    DisplayController* Display() override { return &display; }

    uint8_t joy = 0;
    NullDisplay display;
};

struct FileCloser {
    void operator()(std::FILE* f) const
    {
        if (f)
            std::fclose(f);
    }
};

} // namespace

int RunHeadless(const RunnerOptions& o)
{
    std::vector<InputEvent> events;
    std::string error;
    if (!o.inputFile.empty() && !LoadInputScript(o.inputFile, events, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    std::unique_ptr<std::FILE, FileCloser> trace;
    if (!o.traceFile.empty()) {
        trace.reset(std::fopen(o.traceFile.c_str(), "w"));
        if (!trace) {
            std::fprintf(stderr, "cannot write trace file %s\n", o.traceFile.c_str());
            return 2;
        }
    }

    HeadlessDevice device;
    TMainForm form(device);
    form.FormCreate();
    if (o.start)
        form.AfterStartUp = [&o] { StartStageDirectly(o.startSet, o.startStage); };

    bool ctrl = false, shift = false, alt = false;
    size_t next = 0;
    int status = 0;
    for (long t = 1; o.frames < 0 || t <= o.frames; ++t) {
        for (; next < events.size() && events[next].tick <= t; ++next) {
            const InputEvent& e = events[next];
            switch (e.kind) {
            case InputEvent::Down:
                if (e.virtualKey == 17) ctrl = true;
                if (e.virtualKey == 16) shift = true;
                if (e.virtualKey == 18) alt = true;
                form.FormKeyDown(e.virtualKey, ctrl, shift, alt);
                break;
            case InputEvent::Up:
                if (e.virtualKey == 17) ctrl = false;
                if (e.virtualKey == 16) shift = false;
                if (e.virtualKey == 18) alt = false;
                form.FormKeyUp(e.virtualKey);
                break;
            case InputEvent::Char:
                form.FormKeyPress(e.character);
                break;
            case InputEvent::Joy:
                device.joy = e.joyBits;
                break;
            case InputEvent::Close:
                form.FormClose();
                break;
            }
        }
        if (form.Closed())
            break;

        BeginSoundTrace();
        const bool goOn = form.DXTimerTimer();
        if (form.ExitCode() != 0)
            return form.ExitCode();

        // The tick's share of virtual time, with the music service every 10 ms.
        form.PassTime(AudioUnitsPerTick);

        for (const TimedFile& s : o.snaps)
            if (s.tick == t && !WritePalettePng(s.path, &FrameImage.pixels[0][0], FrameWidth, FrameHeight,
                                                FrameImage.colours)) {
                std::fprintf(stderr, "cannot write %s\n", s.path.c_str());
                status = 1;
            }
        for (const TimedFile& s : o.presentSnaps) {
            if (s.tick != t)
                continue;
            std::vector<uint8_t> rgb;
            int width = 0, height = 0;
            if (!device.display.SnapshotRgb(rgb, width, height) || !WriteRgbPng(s.path, rgb.data(), width, height)) {
                std::fprintf(stderr, "cannot write %s\n", s.path.c_str());
                status = 1;
            }
        }
        if (trace) {
            const std::string line = TraceLine(t);
            std::fputs(line.c_str(), trace.get());
            std::fputc('\n', trace.get());
        }
        if (!goOn)
            break;
    }
    form.FormClose();
    return status;
}

} // namespace wob
