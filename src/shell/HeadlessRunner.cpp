/*
 * Runs the game without a window: a scripted list of input events is fed to the main form tick by
 * tick, and the results are written out as pictures, trace lines and an exit code. A null device
 * stands in for the window, so the form follows the same tick path as it does with a real one. In
 * each pass of the loop the due events go in first, then the game tick runs, then virtual audio
 * time advances, and last the strip, snapshots and trace read the state that tick left behind.
 */
#include "shell/HeadlessRunner.h"

#include "audio/AudioDevice.h"
#include "audio/Sound.h"
#include "data/Text.h"
#include "gameflow/GameFlow.h"
#include "platform/NullDisplay.h"
#include "shell/InputScript.h"
#include "shell/MainForm.h"
#include "shell/PngWrite.h"
#include "shell/Screenshots.h"
#include "data/Archive.h"
#include "shell/StageSource.h"
#include "shell/Trace.h"
#include "video/Screen.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace wob {

namespace {

class HeadlessDevice final : public ShellDevice {
public:
    // The modal box becomes a line on stderr, so a run without a user never waits for an answer.
    // The game's text is 8-bit and is converted to UTF-8 first.
    void ShowError(const std::string& text) override
    {
        std::fprintf(stderr, "%s\n", Utf8FromLatin1(text).c_str());
    }
    void Present() override {}
    uint8_t PollJoystick() override { return joy; }
    DisplayController* Display() override { return &display; }

    // Keeps the bits of the latest Joy event until another replaces them: a direction stays held
    // over many ticks until the script sends "none".
    uint8_t joy = 0;
    NullDisplay display;
};

// Lets a unique_ptr own the trace file, so the early returns of RunHeadless close it too. The
// result of fclose is dropped here, which is why the end of the run flushes and checks the file
// itself.
struct FileCloser {
    void operator()(std::FILE* f) const
    {
        if (f)
            std::fclose(f);
    }
};

} // namespace

// The frames of a --strip, four to a row, each in the colours it was shown
// with (a fade changes them from frame to frame).
class FrameStrip {
public:
    // Frames past the 240th are dropped without an error, which bounds the memory of a long run:
    // one frame every 10 ticks fills the strip at tick 2400.
    static constexpr int PerRow = 4, MostFrames = 240;
    void Add(const FrameImageData& f)
    {
        if (frames_.size() >= MostFrames)
            return;
        std::vector<uint8_t>& rgb = frames_.emplace_back(FrameWidth * FrameHeight * 3);
        for (int y = 0; y < FrameHeight; ++y)
            for (int x = 0; x < FrameWidth; ++x) {
                const ColourTableEntry& c = f.colours[f.pixels[y][x]];
                uint8_t* out = &rgb[(y * FrameWidth + x) * 3];
                out[0] = c.r, out[1] = c.g, out[2] = c.b;
            }
    }
    bool Write(const std::string& path) const
    {
        const int count = static_cast<int>(frames_.size());
        // A run too short to reach the first strip frame writes no file and still counts as a
        // success.
        if (count == 0)
            return true;
        // Six frames give 4 columns and (6 + 3) / 4 = 2 rows; three frames give a sheet 3 wide and
        // 1 high.
        const int columns = std::min(count, PerRow), rows = (count + PerRow - 1) / PerRow;
        const int width = columns * FrameWidth, height = rows * FrameHeight;
        // Zero filled, so cells without a frame stay black: the last two of the second row when
        // there are six frames.
        std::vector<uint8_t> sheet(static_cast<size_t>(width) * height * 3, 0);
        for (int i = 0; i < count; ++i) {
            // Frame 5 goes to column 5 % 4 = 1, row 5 / 4 = 1.
            const int left = (i % PerRow) * FrameWidth, top = (i / PerRow) * FrameHeight;
            for (int y = 0; y < FrameHeight; ++y)
                std::copy_n(&frames_[i][y * FrameWidth * 3], FrameWidth * 3,
                            &sheet[((static_cast<size_t>(top) + y) * width + left) * 3]);
        }
        return WriteRgbPng(path, sheet.data(), width, height);
    }

private:
    std::vector<std::vector<uint8_t>> frames_;
};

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
            std::fprintf(stderr, "wobbert2: cannot write trace file %s: %s\n", o.traceFile.c_str(),
                         std::strerror(errno));
            return 2;
        }
    }

    // Screenshots are written by their worker; it finishes before the run ends.
    ScreenshotWriter screenshots(ChooseScreenshotFolder(ReadFolderEnvironment(), SavesFolder()));
    // The form keeps a reference to this device and a pointer to the screenshot writer, so both
    // must be declared before it to outlive it.
    HeadlessDevice device;
    // Converting every frame for a display nobody sees costs most of a
    // headless tick; only a present snapshot or a screenshot needs the picture.
    bool screenshotKey = false;
    for (const InputEvent& e : events)
        screenshotKey = screenshotKey || (e.kind == InputEvent::Down && e.virtualKey == ScreenshotKey);
    device.display.keepsPicture = !o.presentSnaps.empty() || screenshotKey;
    TMainForm form(device);
    form.SetScreenshots(&screenshots);
    // A reload that fails says why; the old stage plays on.
    const auto report = [](const std::string& problem) { std::fprintf(stderr, "wobbert2: %s\n", problem.c_str()); };
    if (!o.stageFile.empty() && !PlayFromSource(o, form, report, error)) {
        std::fprintf(stderr, "wobbert2: %s\n", error.c_str());
        return 2;
    }
    form.FormCreate();
    // Runs inside the first tick, after the game has started up and before its first step, so tick
    // 1 already belongs to the chosen stage.
    if (o.start)
        form.AfterStartUp = [&o] { StartStageDirectly(o.startSet, o.startStage, o.startDifficulty); };

    FrameStrip strip;
    const auto writeStrip = [&o, &strip] {
        if (o.strip.tick > 0 && !strip.Write(o.strip.path)) {
            std::fprintf(stderr, "wobbert2: cannot write strip %s\n", o.strip.path.c_str());
            return false;
        }
        return true;
    };
    bool ctrl = false, shift = false, alt = false;
    size_t next = 0;
    // A negative frame count runs until the game or the script closes the form.
    for (long t = 1; o.frames < 0 || t <= o.frames; ++t) {
        // Relies on the events being sorted by tick, as the cursor never goes back.
        for (; next < events.size() && events[next].tick <= t; ++next) {
            const InputEvent& e = events[next];
            switch (e.kind) {
            case InputEvent::Down:
                // The modifier is updated before the form is told, so pressing Ctrl itself already
                // arrives with ctrl set.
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
        // A scripted close ends the run before tick t is played, so that tick leaves no snapshot
        // or trace line.
        if (form.Closed())
            break;

        BeginSoundTrace();
        // The answer is acted on only after the outputs below, so the tick that ends the game is
        // still recorded.
        const bool goOn = form.DXTimerTimer();
        if (form.ExitCode() != 0)
            return form.ExitCode();

        // The tick's share of virtual time, with the music service every 10 ms.
        form.PassTime(AudioUnitsPerTick);

        // A snapshot or trace line that cannot be written ends the run: a
        // test must never read on from half a result.
        std::string failed;
        // An interval of 0 means no strip; testing it first also keeps the remainder from dividing
        // by zero.
        if (o.strip.tick > 0 && t % o.strip.tick == 0)
            strip.Add(FrameImage);
        for (const TimedFile& s : o.snaps)
            if (s.tick == t && failed.empty() &&
                !WritePalettePng(s.path, &FrameImage.pixels[0][0], FrameWidth, FrameHeight, FrameImage.colours))
                failed = "cannot write snapshot " + s.path;
        for (const TimedFile& s : o.presentSnaps) {
            if (s.tick != t || !failed.empty())
                continue;
            std::vector<uint8_t> rgb;
            int width = 0, height = 0;
            if (!device.display.SnapshotRgb(rgb, width, height) || !WriteRgbPng(s.path, rgb.data(), width, height))
                failed = "cannot write present snapshot " + s.path;
        }
        if (trace && failed.empty()) {
            const std::string line = TraceLine(t);
            if (std::fputs(line.c_str(), trace.get()) == EOF || std::fputc('\n', trace.get()) == EOF)
                failed = "cannot write trace file " + o.traceFile + ": " + std::strerror(errno);
        }
        if (!failed.empty()) {
            std::fprintf(stderr, "wobbert2: %s\n", failed.c_str());
            form.FormClose();
            return 2;
        }
        if (!goOn)
            break;
    }
    form.FormClose();
    if (!writeStrip())
        return 2;
    // Trace lines are buffered, so a full disk may show up only at this flush.
    if (trace && (std::fflush(trace.get()) != 0 || std::ferror(trace.get()))) {
        std::fprintf(stderr, "wobbert2: cannot write trace file %s: %s\n", o.traceFile.c_str(), std::strerror(errno));
        return 2;
    }
    return 0;
}

} // namespace wob
