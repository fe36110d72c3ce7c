// The layers point one way: each folder under src/ includes only the folders
// below it, and the window system, audio device and menu library headers
// appear only in src/platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What each folder may include besides itself.
const std::map<std::string, std::set<std::string>> LayerSees = {
    {"data", {}},
    {"video", {"data"}},
    {"audio", {"data"}},
    {"play", {"data", "video", "audio"}},
    {"content", {"data", "video", "audio", "play"}},
    {"gameflow", {"data", "video", "audio", "play", "content"}},
    // The stage compiler: text sources into level data, with play's cell codes.
    {"stagec", {"data", "play"}},
    // The window's menus, dialogs and text viewer as plain state.
    {"ui", {"data", "video", "audio"}},
    // Devices: they implement what the lower layers declare and draw the ui.
    {"platform", {"data", "video", "audio", "ui"}},
    // The shell chooses the devices and wires everything together.
    {"shell", {"data", "video", "audio", "play", "content", "gameflow", "ui", "platform", "stagec"}},
};

// Headers of the window system, the audio device, OpenGL and the menu
// library: only the platform layer talks to them.
const char* const PlatformHeaderPrefixes[] = {"SDL", "AL/", "GL/", "imgui", "backends/imgui"};

std::string Join(const std::set<std::string>& names)
{
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

// The complaint about one line of a file in `folder`, empty when the line is
// no include or a permitted one.
std::string IncludeViolation(const std::string& folder, const std::string& line)
{
    const size_t hash = line.find_first_not_of(" \t");
    if (hash == std::string::npos || line.compare(hash, 1, "#") != 0)
        return {};
    const size_t word = line.find_first_not_of(" \t", hash + 1);
    if (word == std::string::npos || line.compare(word, 7, "include") != 0)
        return {};
    const size_t open = line.find_first_of("\"<", word + 7);
    if (open == std::string::npos)
        return {};
    const char close = line[open] == '"' ? '"' : '>';
    const size_t end = line.find(close, open + 1);
    const std::string header = line.substr(open + 1, end == std::string::npos ? std::string::npos : end - open - 1);
    if (close == '>') {
        for (const char* prefix : PlatformHeaderPrefixes)
            if (header.rfind(prefix, 0) == 0 && folder != "platform")
                return "<" + header + "> belongs to src/platform only";
        return {};
    }
    const size_t slash = header.find('/');
    const std::string target = slash == std::string::npos ? folder : header.substr(0, slash);
    if (target == folder)
        return {};
    const auto layer = LayerSees.find(folder);
    if (layer == LayerSees.end())
        return "src/" + folder + " is in no layer";
    if (!LayerSees.count(target))
        return "\"" + header + "\" is in no layer";
    if (!layer->second.count(target))
        return folder + " may not include \"" + header + "\" (it sees " +
               (layer->second.empty() ? std::string("only itself") : Join(layer->second)) + ")";
    return {};
}

TEST(Layers, TheCheckerKnowsRightFromWrong)
{
    struct Case {
        const char* folder;
        const char* line;
        bool allowed;
    };
    const Case cases[] = {
        {"play", "#include \"video/Screen.h\"", true},
        {"play", "#include \"play/levels/LevelMap.h\"", true},
        {"play", "#include \"content/Stages.h\"", false},
        {"play", "#  include \"gameflow/FlowLinks.h\" // spaced", false},
        {"video", "#include \"audio/Sound.h\"", false},
        {"content", "#include \"gameflow/GameFlow.h\"", false},
        {"gameflow", "#include \"content/Stages.h\"", true},
        {"platform", "#include \"shell/MainForm.h\"", false},
        {"platform", "#include \"gameflow/GameFlow.h\"", false},
        {"platform", "#include \"ui/WindowMenus.h\"", true},
        {"shell", "#include \"platform/NullDisplay.h\"", true},
        {"platform", "#include <SDL.h>", true},
        {"shell", "#include <SDL.h>", false},
        {"video", "#include <GL/gl.h>", false},
        {"ui", "#include <imgui.h>", false},
        {"audio", "#include <AL/al.h>", false},
        {"play", "#include <cstdint>", true},
        {"play", "// #include \"gameflow/GameFlow.h\" in a comment", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IncludeViolation(c.folder, c.line).empty(), c.allowed) << c.folder << ": " << c.line;
}

TEST(Layers, EveryIncludeUnderSrcPointsDown)
{
    const fs::path src = fs::path(WOB_SOURCE_DIR) / "src";
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(src))
        if (entry.is_regular_file() && (entry.path().extension() == ".h" || entry.path().extension() == ".cpp"))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 50u) << "the sources were not found under " << src;
    for (const fs::path& file : files) {
        const std::string folder = fs::relative(file, src).begin()->string();
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::string violation = IncludeViolation(folder, line);
            EXPECT_TRUE(violation.empty()) << "src/" << fs::relative(file, src).string() << ":" << number << ": "
                                           << violation;
        }
    }
}

} // namespace
