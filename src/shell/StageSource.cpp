/*
 * Compiles a stage from its source text and puts it in the place of one of the game's stages.
 * PlayFromSource opens the source, makes its entries the LevelSource and gives the form a handler
 * that reloads it. Opening and reloading both go through Compile, which replaces the entries only
 * after reading and compiling have succeeded, so a failed reload leaves the last good stage in
 * use. Errors go back to the caller as text, warnings to standard error.
 */
#include "shell/StageSource.h"

#include "content/BlockGraphics.h"
#include "play/Play.h"
#include "shell/MainForm.h"
#include "shell/RunnerOptions.h"
#include "stagec/StageCompiler.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace wob {

namespace {

// The graphic names as the program carries them: always the graphics the
// compiled stage will be drawn with.
const wobtools::GraphicIndex& ProgramGraphics()
{
    // Built on the first call and kept. Graphics are numbered from 1 but the tables start at 0, so
    // the name at index 0 belongs to graphic 1.
    static const wobtools::GraphicIndex index = [] {
        wobtools::GraphicIndex g;
        for (int n = 1; n <= BlockGraphicsEntries; ++n)
            g.byName[BlockGraphicsNames[n - 1]] = {n, BlockGraphicsOpaque[n - 1]};
        return g;
    }();
    return index;
}

// Includes are read like the source, relative to the including file.
bool ReadInclude(const std::string& name, const std::string& from, std::string& text)
{
    // "walls.txt" included from "stages/one.txt" is read as "stages/walls.txt". An absolute name,
    // or an including file without a folder, leaves the name as it is.
    std::string path = name;
    const size_t slash = from.find_last_of('/');
    if (!name.empty() && name[0] != '/' && slash != std::string::npos)
        path = from.substr(0, slash + 1) + name;
    std::string error;
    return ReadStageSource(path, text, error);
}

// A message quoting a file of stray bytes stays one readable line.
std::string Printable(const std::string& text)
{
    constexpr size_t Longest = 240;
    std::string out;
    for (const char c : text) {
        // Tested before each character, so the text can pass the limit slightly: at 239 an escape
        // makes it 243, and the dots 246.
        if (out.size() >= Longest) {
            out += "...";
            break;
        }
        // Plain char may be negative, and a byte such as E9 would then print as more than two hex
        // digits.
        const auto b = static_cast<unsigned char>(c);
        if (b >= 32 && b < 127) {
            out += c;
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        }
    }
    return out;
}

} // namespace

bool ReadStageSource(const std::string& path, std::string& text, std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) {
        error = path + ": there is no such file";
        return false;
    }
    if (fs::is_directory(status)) {
        error = path + " is a folder, not a stage source";
        return false;
    }
    // Only a regular file has a size to test beforehand; anything else counts as 0 here and is
    // measured while it is read.
    const std::uintmax_t size = fs::is_regular_file(status) ? fs::file_size(path, ec) : 0;
    if (!ec && size > MaxStageSourceBytes) {
        error = path + " is " + std::to_string(size) + " bytes; a stage source is at most " +
                std::to_string(MaxStageSourceBytes) + " bytes";
        return false;
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = path + ": cannot be read";
        return false;
    }
    text.clear();
    // Read no further than the limit: a pipe or a growing file has no size.
    char buffer[16384];
    // The last read usually falls short and fails, yet gcount still holds its bytes: 20000 bytes
    // arrive as 16384 and then 3616.
    while (f.read(buffer, sizeof buffer) || f.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(f.gcount()));
        if (text.size() > MaxStageSourceBytes) {
            error = path + " is longer than " + std::to_string(MaxStageSourceBytes) + " bytes, too long for a stage source";
            return false;
        }
    }
    if (f.bad()) {
        error = path + ": cannot be read";
        return false;
    }
    return true;
}

bool SourceStage::Open(const std::string& path, StageSet set, int stage, std::string& error)
{
    stage_ = FindStage(set, stage);
    if (!stage_) {
        error = "there is no such stage to play " + path + " as";
        return false;
    }
    path_ = path;
    return Compile(error);
}

// Needs the stage_ and path_ that Open sets.
bool SourceStage::Compile(std::string& error)
{
    std::string source;
    if (!ReadStageSource(path_, source, error))
        return false;
    wobtools::CompiledStage compiled;
    wobtools::Diagnostic problem;
    if (!wobtools::CompileStage(source, path_, ProgramGraphics(), ReadInclude, compiled, problem)) {
        error = Printable(problem.Text());
        return false;
    }
    for (const wobtools::Diagnostic& warning : compiled.warnings)
        std::fprintf(stderr, "wobbert2: warning: %s\n", warning.Text().c_str());
    gridColumn_ = compiled.gridColumn;
    // The compiled parts take the same three entries as the stage they stand in for.
    entries_.Set(stage_->headerEntry, stage_->mapEntry, stage_->blockEntry, std::move(compiled.header),
                 std::move(compiled.packedMap), std::move(compiled.packedBlocks));
    return true;
}

bool SourceStage::Reload(std::string& error)
{
    if (!Compile(error))
        return false;
    // Another stage (the title, the next stage) is left alone: the new data
    // is there when this one is entered again.
    if (Level.LevelLive && Level.LevelEntries[0] == stage_->headerEntry &&
        Level.LevelEntries[1] == stage_->mapEntry && Level.LevelEntries[2] == stage_->blockEntry)
        ReloadLevel();
    // True means the new data is in place, whether or not a running stage was reloaded.
    return true;
}

bool PlayFromSource(const RunnerOptions& options, TMainForm& form,
                    std::function<void(const std::string&)> report, std::string& error)
{
    // Static because LevelSource keeps a pointer to its entries and the reload handler uses it
    // after this function has returned.
    static SourceStage source;
    if (!source.Open(options.stageFile, options.startSet, options.startStage, error))
        return false;
    // Set only after a successful Open, so a bad source leaves LevelSource as it was.
    LevelSource = &source.Entries();
    form.ReloadStage = [report = std::move(report)] {
        std::string problem;
        if (!source.Reload(problem))
            report(problem);
    };
    return true;
}

} // namespace wob
