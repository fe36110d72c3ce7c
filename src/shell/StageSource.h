#pragma once
// A stage played straight from its text source (--stage): compiled in
// memory by the compiler the build uses, its three entries served to the
// play step in place of those of the stage it stands for, and compiled
// again when the designer presses F5 after an edit.
#include "content/Stages.h"
#include "play/levels/LevelMap.h"

#include <cstdint>
#include <functional>
#include <string>

namespace wob {

class TMainForm;
struct RunnerOptions;

// The longest stage source (or legend) read. A full 160 x 112 stage with
// its marks grid is about 36 KB.
constexpr std::uintmax_t MaxStageSourceBytes = 1u << 20;

// Reads a stage source or a file it includes. False with a message when it
// is missing, a folder, unreadable or longer than MaxStageSourceBytes.
bool ReadStageSource(const std::string& path, std::string& text, std::string& error);

class SourceStage {
public:
    // Compiles the file as stage `stage` of `set`. False with the reader's
    // or the compiler's message (file, line, column).
    bool Open(const std::string& path, StageSet set, int stage, std::string& error);
    // Compiles the file again. Only a source that compiles replaces the
    // stage; otherwise the old one stays and error says why.
    bool Compile(std::string& error);
    // Compiles again and, when the stage is the one being played, enters
    // it anew (at the check point the map still has, or the start).
    bool Reload(std::string& error);

    LevelEntries& Entries() { return entries_; }
    const std::string& Path() const { return path_; }
    // The map column of the source grid's first column.
    int GridColumn() const { return gridColumn_; }

private:
    std::string path_;
    const StageEntry* stage_ = nullptr;
    MemoryLevelEntries entries_;
    int gridColumn_ = 0;
};

// Sets up the run for --stage: compiles the source, puts it in place of its
// stage's entries and gives the form its F5 reload, whose failures go to
// `report` (the old stage plays on). False with a message when the source
// cannot be played.
bool PlayFromSource(const RunnerOptions& options, TMainForm& form,
                    std::function<void(const std::string&)> report, std::string& error);

} // namespace wob
