// Shows the backdrops as PNG: each section script's painted picture, the
// palette as the script leaves it, and what the camera sees of a stage with
// a section's backdrop behind the blocks.
//
//   viewbackdrops picture SCRIPT [EXTRA] OUT.png [SCALE]
//   viewbackdrops palette SCRIPT [EXTRA] OUT.png [SCALE]
//   viewbackdrops all     OUTDIR [SCALE]
//   viewbackdrops view    STAGE.stage SET:N SECTION X Y OUT.png [SCALE]
//   viewbackdrops source  SCRIPT.backdrop OUT.png [SCALE]
//
// SCRIPT and EXTRA are script numbers (0: no extra script). picture writes
// the 256 x 256 picture (256 x 512 for the 4-bit modes) in the palette the
// script's ramps leave; palette a 16 x 16 sheet of the 256 colours; all
// both for every section script into OUTDIR (section_N.png,
// section_N_palette.png). view compiles the stage source as stage N of SET
// (training, main, expansion or title), paints section SECTION of that
// stage's backdrop and draws the 320 x 168 play view with its top-left
// corner at world pixel (X, Y), bands, overlays and snowfall included.
// source compiles one script source as it is now (no build needed) and
// writes its picture, and its palette beside it (OUT_palette.png).
#include "PngOut.h"
#include "backdropc/BackdropCompiler.h"
#include "content/Register.h"
#include "content/Stages.h"
#include "content/backdrops/BackdropDrawing.h"
#include "content/backdrops/BackdropScript.h"
#include "data/Settings.h"
#include "play/BackGr.h"
#include "play/Camera.h"
#include "play/Play.h"
#include "play/levels/LevelMap.h"
#include "shell/StageSource.h"
#include "video/Blocks.h"
#include "video/GamePalette.h"
#include "video/Palette.h"
#include "video/Screen.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <iostream>
#include <string>
#include <vector>

using namespace wob;
using wobtools::Expand6;
using wobtools::WriteRgbPng;

namespace {

bool WriteIndexed(const std::string& path, int width, int height, const uint8_t* pixels, int stride, int scale)
{
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(width) * height * 3 * scale * scale);
    for (int y = 0; y < height * scale; ++y)
        for (int x = 0; x < width * scale; ++x) {
            const uint8_t p = pixels[(y / scale) * stride + x / scale];
            for (int c = 0; c < 3; ++c)
                rgb.push_back(Expand6(PaletteTable[3 * p + c]));
        }
    return WriteRgbPng(path, width * scale, height * scale, rgb);
}

// Paints a script with the game palette as it stands before the ramps.
bool Paint(int script, int extra)
{
    const BackdropLibrary& lib = GameBackdrops;
    if (script <= 0 || script >= lib.sectionCount || !lib.sections[script].data) {
        std::cerr << "viewbackdrops: no section script " << script << "\n";
        return false;
    }
    SetPalette(GamePalette);
    const BackdropBytes* more = extra > 0 && extra < lib.extraCount && lib.extras[extra].data ? &lib.extras[extra] : nullptr;
    if (extra > 0 && !more) {
        std::cerr << "viewbackdrops: no extra script " << extra << "\n";
        return false;
    }
    PaintBackdrop(lib.sections[script].data, lib.sections[script].size, more ? more->data : nullptr,
                  more ? more->size : 0, 0);
    return true;
}

bool WritePicture(const std::string& path, int scale)
{
    const bool nibbles = Backdrop.mode == BackdropNibbles || Backdrop.mode == BackdropNibblesB;
    const int rows = nibbles ? 512 : 256;
    std::vector<uint8_t> pixels(static_cast<size_t>(rows) * 256);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 256; ++c)
            pixels[r * 256 + c] = static_cast<uint8_t>(ReadBackdropPixel(r, c));
    return WriteIndexed(path, 256, rows, pixels.data(), 256, scale);
}

bool WritePalette(const std::string& path, int scale)
{
    std::vector<uint8_t> sheet(256 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            sheet[y * 256 + x] = static_cast<uint8_t>((y / 16) * 16 + x / 16);
    return WriteIndexed(path, 256, 256, sheet.data(), 256, scale);
}

bool ParseSet(const std::string& s, StageSet& set, int& stage)
{
    const size_t colon = s.find(':');
    if (colon == std::string::npos)
        return false;
    const std::string name = s.substr(0, colon);
    stage = std::atoi(s.c_str() + colon + 1);
    if (name == "training")
        set = StageSet::Training;
    else if (name == "main")
        set = StageSet::Main;
    else if (name == "expansion")
        set = StageSet::Expansion;
    else if (name == "title")
        set = StageSet::Title;
    else
        return false;
    return FindStage(set, stage) != nullptr;
}

int View(int argc, char** argv)
{
    if (argc < 8) {
        std::cerr << "usage: viewbackdrops view STAGE.stage SET:N SECTION X Y OUT.png [SCALE]\n";
        return 2;
    }
    StageSet set;
    int stage = 0;
    if (!ParseSet(argv[3], set, stage)) {
        std::cerr << "viewbackdrops: no stage " << argv[3] << "\n";
        return 2;
    }
    const int section = std::atoi(argv[4]);
    const int x = std::atoi(argv[5]), y = std::atoi(argv[6]);
    const int scale = argc > 8 ? std::max(1, std::atoi(argv[8])) : 1;
    InitScreen();
    RegisterLevelContent();
    GameSettings.Background = true;
    SourceStage source;
    std::string error;
    if (!source.Open(argv[2], set, stage, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    LevelSource = &source.Entries();
    if (!LoadStage(set, stage) || !Level.LevelLive) {
        std::cerr << "viewbackdrops: the stage did not load\n";
        return 1;
    }
    SetPalette(CurrentLevel.palette);
    RunBackdropScript(section);
    Camera.x = x;
    Camera.y = y;
    SetPageOrigin(x, y);
    UpdateCameraCell();
    BuildViewBlockCache();
    ClearPage();
    UpdateBands();
    DrawBackLayers();
    DrawFrontLayers();
    DrawSnowfall();
    return WriteIndexed(argv[7], 320, 168, PlayPage + FineScroll(), PageStride, scale) ? 0 : 1;
}

int Source(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    std::ifstream in(argv[2], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    backdropc::Library compiled;
    std::string error;
    if (!in || !backdropc::CompileBackdrop(argv[2], text.str(), compiled, error)) {
        std::cerr << (error.empty() ? std::string(argv[2]) + ": cannot read" : error) << "\n";
        return 1;
    }
    const backdropc::CompiledScript& script = compiled.scripts.back();
    if (script.extra) {
        std::cerr << argv[2] << ": an extra script has no picture of its own\n";
        return 1;
    }
    std::vector<BackdropBytes> pictures;
    for (const auto& p : compiled.pictures)
        pictures.push_back({p.data(), static_cast<uint32_t>(p.size())});
    BackdropLibrary library;
    library.pictures = pictures.data();
    library.pictureCount = static_cast<int>(pictures.size());
    UseBackdropLibrary(library);
    SetPalette(GamePalette);
    PaintBackdrop(script.bytes.data(), script.bytes.size(), nullptr, 0, 0);
    const int scale = argc > 4 ? std::max(1, std::atoi(argv[4])) : 1;
    std::string out = argv[3];
    const std::string palette = out.substr(0, out.size() - 4) + "_palette.png";
    return WritePicture(out, scale) && WritePalette(palette, scale) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "view")
        return View(argc, argv);
    if (what == "source")
        return Source(argc, argv);
    if (what == "all" && argc >= 3) {
        const int scale = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1;
        std::filesystem::create_directories(argv[2]);
        for (int n = 1; n < GameBackdrops.sectionCount; ++n) {
            if (!GameBackdrops.sections[n].data)
                continue;
            if (!Paint(n, 0))
                return 1;
            const std::string base = std::string(argv[2]) + "/section_" + std::to_string(n);
            if (!WritePicture(base + ".png", scale) || !WritePalette(base + "_palette.png", scale))
                return 1;
        }
        return 0;
    }
    if ((what == "picture" || what == "palette") && argc >= 4) {
        const int script = std::atoi(argv[2]);
        const bool hasExtra = argc >= 5 && std::string(argv[3]).find(".png") == std::string::npos;
        const int extra = hasExtra ? std::atoi(argv[3]) : 0;
        const std::string out = argv[hasExtra ? 4 : 3];
        const int scaleArg = hasExtra ? 5 : 4;
        const int scale = argc > scaleArg ? std::max(1, std::atoi(argv[scaleArg])) : 1;
        if (!Paint(script, extra))
            return 1;
        return (what == "picture" ? WritePicture(out, scale) : WritePalette(out, scale)) ? 0 : 1;
    }
    std::cerr << "usage: viewbackdrops picture|palette SCRIPT [EXTRA] OUT.png [SCALE]\n"
                 "       viewbackdrops all OUTDIR [SCALE]\n"
                 "       viewbackdrops view STAGE.stage SET:N SECTION X Y OUT.png [SCALE]\n";
    return 2;
}
