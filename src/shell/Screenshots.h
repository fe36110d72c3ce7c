#pragma once
// The screenshot key: F12 saves the picture as the player sees it (what the
// presenter produced, 640 x 400 or 320 x 200) as a PNG named after the
// moment it was taken. The picture is copied on the tick; a worker thread
// encodes and writes it, so the game step never waits for the disk.
#include "shell/GameFolders.h"

#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wob {

constexpr uint16_t ScreenshotKey = 123; // F12: no key of the game's

// The pictures folder of a user-dirs.dirs text as xdg-user-dirs writes it
// (XDG_PICTURES_DIR="$HOME/Pictures"), with a leading $HOME expanded; empty
// when the file names none, or a folder that is not absolute.
std::string PicturesFolderFromUserDirs(const std::string& userDirsText, const std::string& home);

// Where screenshots go: wobbert2 in the pictures folder the environment
// names, else the one user-dirs.dirs (in the config home) names, else the
// player's own folder. A pictures folder that is the home itself is the
// desktop's way of saying there is none.
std::string ChooseScreenshotFolder(const FolderEnvironment& environment, const std::string& userDirsText,
                                   const std::string& playerFolder);
// The same, reading user-dirs.dirs from the player's config home.
std::string ChooseScreenshotFolder(const FolderEnvironment& environment, const std::string& playerFolder);

// wobbert2-2026-12-15-114502.png; a counter above 1 goes before the dot
// (wobbert2-2026-12-15-114502-2.png) for a second picture in one second.
std::string ScreenshotName(const std::tm& when, int counter);

class ScreenshotWriter {
public:
    explicit ScreenshotWriter(std::string folder) : folder_(std::move(folder)) {}
    ~ScreenshotWriter(); // writes what is still waiting
    ScreenshotWriter(const ScreenshotWriter&) = delete;
    ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

    const std::string& Folder() const { return folder_; }
    // Hands a copied picture (rows of RGB) to the worker.
    void Take(std::vector<uint8_t> rgb, int width, int height, std::time_t when);
    // Waits until every picture handed over is written (or failed).
    void Finish();

private:
    struct Job {
        std::vector<uint8_t> rgb;
        int width = 0, height = 0;
        std::time_t when = 0;
    };
    void Work();
    void Write(const Job& job);

    std::string folder_;
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
};

} // namespace wob
