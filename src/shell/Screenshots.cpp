/*
 * Chooses the folder for screenshots, names the files and writes them from a worker thread. Take
 * queues a picture under the mutex; Work removes them in the order they came and lets go of the
 * mutex while Write stores each one. Finish waits until the queue is empty and the worker idle,
 * and the destructor lets waiting pictures be written before it joins. A picture that cannot be
 * saved is reported on standard error and dropped.
 */
#include "shell/Screenshots.h"

#include "data/Files.h"
#include "shell/PngWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace wob {

namespace {

std::string WithSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

std::string WithoutSlash(std::string folder)
{
    // The size test keeps the root folder "/" from becoming an empty name.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// $HOME at the start of a folder is the player's home; only an absolute
// result names a folder.
std::string ExpandHome(const std::string& folder, const std::string& home)
{
    // With home "/home/player", "$HOME/Pictures" becomes "/home/player/Pictures". "$HOMEwork" is
    // not expanded, and so is refused as not absolute.
    std::string result = folder;
    if (result.rfind("$HOME", 0) == 0 && (result.size() == 5 || result[5] == '/'))
        result = home.empty() ? std::string() : home + result.substr(5);
    if (result.empty() || result[0] != '/')
        return std::string();
    return result;
}

bool Exists(const std::string& path)
{
    // lstat looks at the name itself, so a symbolic link whose target is gone still counts as
    // taken.
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

} // namespace

std::string PicturesFolderFromUserDirs(const std::string& text, const std::string& home)
{
    std::string found;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        line.erase(0, first);
        static const char Key[] = "XDG_PICTURES_DIR=";
        if (line.rfind(Key, 0) != 0)
            continue;
        // sizeof counts the terminating zero of Key, hence the 1 taken off.
        std::string value = line.substr(sizeof Key - 1);
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\t'))
            value.pop_back();
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // A later value that is not absolute also wins, and empties what an earlier line gave.
        found = ExpandHome(value, home); // a later line wins, as the desktop reads it
    }
    return found;
}

std::string ChooseScreenshotFolder(const FolderEnvironment& env, const std::string& userDirsText,
                                   const std::string& playerFolder)
{
    // Both folders lose their closing slashes before they are compared, so "$HOME/" is recognised
    // as the home itself and the player's folder is used.
    const std::string home = WithoutSlash(env.home);
    std::string pictures = ExpandHome(env.picturesDir, home);
    if (pictures.empty())
        pictures = PicturesFolderFromUserDirs(userDirsText, home);
    pictures = WithoutSlash(pictures);
    if (pictures.empty() || pictures == home)
        return WithSlash(playerFolder);
    return WithSlash(pictures) + "wobbert2/";
}

std::string ChooseScreenshotFolder(const FolderEnvironment& env, const std::string& playerFolder)
{
    // A config home that is unset or relative counts as absent, and .config in the home takes its
    // place. With no home either, no file is read and the text stays empty.
    std::string configHome = env.configHome;
    if (configHome.empty() || configHome[0] != '/')
        configHome = env.home.empty() ? std::string() : WithoutSlash(env.home) + "/.config";
    std::string text;
    if (!configHome.empty())
        ReadWholeFile(WithSlash(configHome) + "user-dirs.dirs", text);
    return ChooseScreenshotFolder(env, text, playerFolder);
}

std::string ScreenshotName(const std::tm& when, int counter)
{
    char stamp[64];
    // tm counts years from 1900 and months from 0: 126 and 11 give 2026-12.
    std::snprintf(stamp, sizeof stamp, "wobbert2-%04d-%02d-%02d-%02d%02d%02d", when.tm_year + 1900, when.tm_mon + 1,
                  when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
    std::string name = stamp;
    if (counter > 1)
        name += "-" + std::to_string(counter);
    return name + ".png";
}

// ---------------------------------------------------------------------------

ScreenshotWriter::~ScreenshotWriter()
{
    {
        // The flag changes under the mutex so that the worker cannot miss the wake-up between
        // testing its condition and going to sleep.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // No worker exists when no picture was ever taken.
    if (worker_.joinable())
        worker_.join();
}

void ScreenshotWriter::Take(std::vector<uint8_t> rgb, int width, int height, std::time_t when)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(Job{std::move(rgb), width, height, when});
        // The worker starts with the first picture: a game without
        // screenshots runs no thread for them.
        if (!worker_.joinable())
            worker_ = std::thread(&ScreenshotWriter::Work, this);
    }
    wake_.notify_one();
}

void ScreenshotWriter::Finish()
{
    std::unique_lock<std::mutex> lock(mutex_);
    // busy_ stands for the picture that has left the queue but is still being written; an empty
    // queue alone would end the wait too soon.
    done_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void ScreenshotWriter::Work()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // stopping_ ends the loop only once the queue is empty, which is how pictures still
        // waiting get written at the end.
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty())
            return; // stopping, and nothing waits
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // The job has been moved out of the queue, so it can be written without the lock while
        // Take adds more.
        lock.unlock();
        Write(job);
        lock.lock();
        busy_ = false;
        done_.notify_all();
    }
}

// The picture is written under a hidden name and then linked to its own
// name, which never replaces a picture already there: another one taken in
// the same second gets the next counter.
void ScreenshotWriter::Write(const Job& job)
{
    std::string error;
    // The file names below are appended directly, so folder_ has to end with a slash.
    if (!MakePlayerFolder(folder_, error)) {
        std::fprintf(stderr, "wobbert2: cannot save the screenshot: %s\n", error.c_str());
        return;
    }
    std::tm local{};
    localtime_r(&job.when, &local);
    // One hidden name per second is enough, as the single worker finishes a picture before it
    // starts the next.
    const std::string partial = folder_ + "." + ScreenshotName(local, 1) + ".part";
    if (!WriteRgbPng(partial, job.rgb.data(), job.width, job.height)) {
        // Kept before unlink, which can change errno.
        const int reason = errno;
        ::unlink(partial.c_str());
        std::fprintf(stderr, "wobbert2: cannot save the screenshot in %s: %s\n", folder_.c_str(),
                     reason ? std::strerror(reason) : "the picture could not be written");
        return;
    }
    // Counter 1 gives the plain name, 2 the first one with a number; after 999 the picture is
    // given up.
    for (int counter = 1; counter < 1000; ++counter) {
        const std::string path = folder_ + ScreenshotName(local, counter);
        if (::link(partial.c_str(), path.c_str()) == 0) {
            ::unlink(partial.c_str());
            return;
        }
        if (errno == EEXIST)
            continue;
        // A disk without hard links: a plain rename, to a name still free.
        if (!Exists(path) && ::rename(partial.c_str(), path.c_str()) == 0)
            return;
        if (Exists(path))
            continue;
        const int reason = errno;
        ::unlink(partial.c_str());
        std::fprintf(stderr, "wobbert2: cannot save the screenshot %s: %s\n", path.c_str(), std::strerror(reason));
        return;
    }
    ::unlink(partial.c_str());
    std::fprintf(stderr, "wobbert2: cannot save the screenshot: too many pictures taken in one second\n");
}

} // namespace wob
