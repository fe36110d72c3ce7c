/*
 * Reads whole files and replaces them by way of a second file. ReplaceFile makes the folder,
 * writes and flushes the new file, renames it and flushes the folder, in that order: a rename
 * before the flush could leave the real name on unwritten data after a power cut. Failures travel
 * up as text in error, which ReplacePlayerFile prints.
 */
#include "data/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wob {

namespace {

std::string FolderOf(const std::string& path)
{
    // "save" gives ".", "/save" gives "/" and "/a/save" gives "/a".
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Without this the rename itself may still be lost with the power.
void FlushFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        // One write may take only part of the text, so the loop goes on from done. A signal that
        // interrupts it is no failure, but a result of 0 is, or the loop might never end.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

bool ReadWholeFile(const std::string& path, std::string& text)
{
    std::ifstream f(path, std::ios::binary);
    if (!f)
        return false;
    std::ostringstream ss;
    // An empty file sets the fail bit of ss, which is not consulted: text becomes empty and the
    // answer is still true.
    ss << f.rdbuf();
    text = ss.str();
    return true;
}

bool MakePlayerFolder(const std::string& folder, std::string& error)
{
    struct stat st{};
    if (::stat(folder.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return true;
        error = folder + " is not a folder";
        return false;
    }
    // The recursion climbs until it meets an existing folder, "." or the root, which is its own
    // parent.
    const std::string above = FolderOf(folder);
    if (above != folder && above != "." && !MakePlayerFolder(above, error))
        return false;
    // EEXIST is accepted because another process may have made the folder since the stat, or
    // because "a/b/" has "a/b" as its parent here, which the recursion has just made.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot make the folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool ReplaceFile(const std::string& path, const std::string& text, std::string& error)
{
    const std::string folder = FolderOf(path);
    if (!MakePlayerFolder(folder, error))
        return false;
    // Being in the same folder keeps the rename within one file system, where it replaces the old
    // file in one step.
    const std::string fresh = path + ".new";
    const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + fresh + ": " + std::strerror(errno);
        return false;
    }
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    // Saved now because close may overwrite errno.
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        error = "cannot write " + fresh + ": " + std::strerror(written ? errno : writeErrno);
        ::unlink(fresh.c_str());
        return false;
    }
    if (::rename(fresh.c_str(), path.c_str()) != 0) {
        error = "cannot put the new file in place of " + path + ": " + std::strerror(errno);
        ::unlink(fresh.c_str());
        return false;
    }
    FlushFolder(folder);
    return true;
}

bool ReplacePlayerFile(const std::string& path, const std::string& text)
{
    std::string error;
    if (ReplaceFile(path, text, error))
        return true;
    std::fprintf(stderr, "wobbert2: %s (the previous file is kept)\n", error.c_str());
    return false;
}

} // namespace wob
