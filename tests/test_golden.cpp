// Golden traces: the title scene and every test stage played from a fixed
// input script, tick for tick against the trace recorded in tests/golden.
// Any change to what the game does shows here as the first tick and the
// first key that differ. After an intended change the traces are recorded
// anew with tests/golden/refresh.sh (or the refresh-golden build target).
//
// The test stages are not in DATA.DAT: the game plays each from its source
// (--stage) in place of training 0.
//
// A golden file holds the first tick's trace line whole and, after it, only
// the keys that changed at each tick (nested objects flattened to
// "hero.x"), so that a long walk stays a small text file.
#include "GameProcess.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct GoldenCase {
    const char* name;  // tests/golden/NAME.input and NAME.trace.jsonl
    const char* stage; // a stage of tests/stages, or nullptr for a plain start
};

const GoldenCase Goldens[] = {
    {"title", nullptr},
    {"flat", "flat.stage"},
    {"ledges", "ledges.stage"},
    {"walls", "walls.stage"},
    {"ceiling", "ceiling.stage"},
    {"slides", "slides.stage"},
    {"water", "water.stage"},
    {"currents", "currents.stage"},
    {"wraps", "wraps.stage"},
    {"dive", "dive.stage"},
    {"spring", "spring.stage"},
};

// A trace line as (key, value text) pairs in the order written; nested
// objects become dotted keys, arrays and plain values keep their text.
using FlatLine = std::vector<std::pair<std::string, std::string>>;

class FlatReader {
public:
    explicit FlatReader(const std::string& text) : text_(text) {}

    bool Read(FlatLine& out)
    {
        pos_ = 0;
        return Object("", out) && (Space(), pos_ == text_.size());
    }

private:
    void Space()
    {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r'))
            ++pos_;
    }
    bool Take(char c)
    {
        Space();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // A JSON string, quotes and escapes kept.
    bool String(std::string& out)
    {
        Space();
        const size_t start = pos_;
        if (pos_ >= text_.size() || text_[pos_] != '"')
            return false;
        for (++pos_; pos_ < text_.size() && text_[pos_] != '"'; ++pos_)
            if (text_[pos_] == '\\')
                ++pos_;
        if (pos_ >= text_.size())
            return false;
        ++pos_;
        out.assign(text_, start, pos_ - start);
        return true;
    }
    // An array, a string or a plain value, as its text.
    bool Plain(std::string& out)
    {
        Space();
        const size_t start = pos_;
        int depth = 0;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '"') {
                std::string skipped;
                if (!String(skipped))
                    return false;
                continue;
            }
            if (c == '[' || c == '{')
                ++depth;
            else if (c == ']' || c == '}') {
                if (depth == 0)
                    break;
                --depth;
            } else if (c == ',' && depth == 0)
                break;
            ++pos_;
        }
        out.assign(text_, start, pos_ - start);
        return depth == 0 && !out.empty();
    }
    bool Object(const std::string& prefix, FlatLine& out)
    {
        if (!Take('{'))
            return false;
        if (Take('}'))
            return true;
        do {
            std::string key;
            if (!String(key) || !Take(':'))
                return false;
            key = prefix + key.substr(1, key.size() - 2);
            Space();
            if (pos_ < text_.size() && text_[pos_] == '{') {
                if (!Object(key + ".", out))
                    return false;
            } else {
                std::string value;
                if (!Plain(value))
                    return false;
                out.emplace_back(key, value);
            }
        } while (Take(','));
        return Take('}');
    }

    const std::string& text_;
    size_t pos_ = 0;
};

std::string Join(const FlatLine& line)
{
    std::string s = "{";
    for (size_t i = 0; i < line.size(); ++i) {
        s += i ? ",\"" : "\"";
        s += line[i].first + "\":" + line[i].second;
    }
    return s + "}";
}

// A trace, one flat line a tick; false with the reason when a line is not
// a trace line.
bool ReadTrace(const fs::path& path, std::vector<FlatLine>& ticks, std::string& error)
{
    std::ifstream file(path);
    if (!file) {
        error = "cannot read " + path.string();
        return false;
    }
    int number = 0;
    for (std::string text; std::getline(file, text);) {
        ++number;
        FlatLine line;
        if (!FlatReader(text).Read(line)) {
            error = path.string() + " line " + std::to_string(number) + " is not a trace line";
            return false;
        }
        ticks.push_back(std::move(line));
    }
    return true;
}

// The golden form: the first tick whole, then "t" and the changed keys.
std::string Compact(const std::vector<FlatLine>& ticks)
{
    std::string out;
    const FlatLine* previous = nullptr;
    for (const FlatLine& line : ticks) {
        FlatLine changed;
        for (size_t i = 0; i < line.size(); ++i) {
            const bool same = previous && i < previous->size() && (*previous)[i] == line[i];
            if (!same || line[i].first == "t")
                changed.push_back(line[i]);
        }
        out += Join(changed) + "\n";
        previous = &line;
    }
    return out;
}

// The golden file read back into whole ticks.
bool Expand(const std::vector<FlatLine>& compact, std::vector<FlatLine>& ticks, std::string& error)
{
    for (const FlatLine& changes : compact) {
        FlatLine line = ticks.empty() ? FlatLine{} : ticks.back();
        for (const auto& [key, value] : changes) {
            auto at = std::find_if(line.begin(), line.end(), [&](const auto& kv) { return kv.first == key; });
            if (at != line.end())
                at->second = value;
            else if (ticks.empty())
                line.emplace_back(key, value);
            else {
                error = "the golden file names a key its first line lacks: " + key;
                return false;
            }
        }
        ticks.push_back(std::move(line));
    }
    return true;
}

// The first difference, as a person wants to read it; empty when none.
std::string FirstDifference(const std::vector<FlatLine>& golden, const std::vector<FlatLine>& run)
{
    const size_t common = std::min(golden.size(), run.size());
    for (size_t i = 0; i < common; ++i) {
        const FlatLine& want = golden[i];
        const FlatLine& got = run[i];
        for (size_t k = 0; k < std::max(want.size(), got.size()); ++k) {
            const std::string wantKey = k < want.size() ? want[k].first : "(none)";
            const std::string gotKey = k < got.size() ? got[k].first : "(none)";
            if (wantKey != gotKey)
                return "tick " + std::to_string(i + 1) + ": key " + std::to_string(k + 1) + " is \"" + gotKey +
                       "\", the golden trace has \"" + wantKey + "\"";
            if (want[k].second != got[k].second)
                return "tick " + std::to_string(i + 1) + ": \"" + wantKey + "\" is " + got[k].second +
                       ", the golden trace has " + want[k].second;
        }
    }
    if (golden.size() != run.size())
        return "the run has " + std::to_string(run.size()) + " ticks, the golden trace " +
               std::to_string(golden.size());
    return std::string();
}

int RunCommand(const std::string& command, std::string& errors, const fs::path& errorFile)
{
    const int status = std::system((command + " >/dev/null 2>" + errorFile.string()).c_str());
    std::ifstream f(errorFile);
    std::stringstream ss;
    ss << f.rdbuf();
    errors = ss.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A program folder of its own: the game's data linked in, and room for the
// settings and save files the run writes.
class Golden : public ::testing::TestWithParam<GoldenCase> {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("wob_golden_" + std::to_string(::getpid()) + "_" + GetParam().name);
        wobtest::LinkGameFiles(dir / "game");
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_P(Golden, TraceMatches)
{
    const GoldenCase& c = GetParam();
    const fs::path golden = fs::path(WOB_SOURCE_DIR) / "tests" / "golden";
    const fs::path input = golden / (std::string(c.name) + ".input");
    const fs::path goldenTrace = golden / (std::string(c.name) + ".trace.jsonl");
    const fs::path trace = dir / "trace.jsonl";

    // The date is fixed: the holidays change what the game shows. The input
    // script closes the window, which ends the run.
    std::string command = std::string(WOB_PROGRAM);
    if (c.stage)
        command += " --stage " + (fs::path(WOB_SOURCE_DIR) / "tests" / "stages" / c.stage).string() +
                   " --as training:0";
    command += " --headless --frames 20000 --date 2024-06-12 --program-dir " + (dir / "game").string() +
               "/ --input " + input.string() + " --trace " + trace.string();
    std::string errors;
    ASSERT_EQ(RunCommand(command, errors, dir / "errors.txt"), 0) << command << "\n" << errors;

    std::vector<FlatLine> run;
    std::string error;
    ASSERT_TRUE(ReadTrace(trace, run, error)) << error;

    if (std::getenv("WOB_REFRESH_GOLDEN")) {
        std::ofstream(goldenTrace, std::ios::binary) << Compact(run);
        std::printf("recorded %s (%zu ticks)\n", goldenTrace.string().c_str(), run.size());
        return;
    }
    std::vector<FlatLine> compact, expected;
    ASSERT_TRUE(ReadTrace(goldenTrace, compact, error)) << error;
    ASSERT_TRUE(Expand(compact, expected, error)) << error;
    const std::string difference = FirstDifference(expected, run);
    EXPECT_TRUE(difference.empty()) << c.name << ": " << difference
                                    << "\n(after an intended change: tests/golden/refresh.sh BUILD_DIR)";
}

// A dive takes the duck through the water to the pool with the same door
// number and he comes up there: the closing fade of the dive must not end
// the stage before the door is found.
class DiveThroughDoor : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("wob_dive_" + std::to_string(::getpid()));
        wobtest::LinkGameFiles(dir / "game");
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(DiveThroughDoor, ComesUpAtTheOtherPool)
{
    const fs::path source = fs::path(WOB_SOURCE_DIR) / "tests";
    const fs::path trace = dir / "trace.jsonl";
    // The golden dive script floats him to the spot on the left pool and
    // presses down; by tick 700 he should be out of the right pool.
    const std::string command = std::string(WOB_PROGRAM) + " --stage " + (source / "stages" / "dive.stage").string() +
                                " --as training:0 --headless --frames 700 --date 2024-06-12 --program-dir " +
                                (dir / "game").string() + "/ --input " + (source / "golden" / "dive.input").string() +
                                " --trace " + trace.string();
    std::string errors;
    ASSERT_EQ(RunCommand(command, errors, dir / "errors.txt"), 0) << command << "\n" << errors;
    std::vector<FlatLine> run;
    std::string error;
    ASSERT_TRUE(ReadTrace(trace, run, error)) << error;
    auto value = [](const FlatLine& line, const std::string& key) {
        for (const auto& [k, v] : line)
            if (k == key)
                return v;
        return std::string();
    };
    bool dived = false, surfaced = false;
    for (const FlatLine& line : run) {
        ASSERT_NE(value(line, "play.leaving"), "true") << "tick " << value(line, "t") << ": the dive left the stage";
        const std::string mode = value(line, "hero.mode");
        dived = dived || mode == "1";
        if (dived && mode == "2") {
            surfaced = true;
            // The right pool's dive target is in column 20 of the grid, one
            // animation column to the left of it: the duck's middle is in
            // map column 21.
            EXPECT_EQ(std::stoi(value(line, "hero.x")) / 80, 21);
            break;
        }
    }
    EXPECT_TRUE(dived);
    EXPECT_TRUE(surfaced) << "he never came up";
}

INSTANTIATE_TEST_SUITE_P(Traces, Golden, ::testing::ValuesIn(Goldens),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

// The checker itself: a difference is told as its first tick and key.
TEST(GoldenChecker, TellsTheFirstDifferingTickAndKey)
{
    auto ticks = [](std::initializer_list<const char*> lines) {
        std::vector<FlatLine> out;
        for (const char* text : lines) {
            FlatLine line;
            EXPECT_TRUE(FlatReader(text).Read(line)) << text;
            out.push_back(line);
        }
        return out;
    };
    const auto golden = ticks({R"({"t":1,"hero":{"x":5,"y":7},"sounds":[["wavCoin",0,0,-1]],"music":{"name":"l1"}})",
                               R"({"t":2,"hero":{"x":6,"y":7},"sounds":[],"music":{"name":"l1"}})"});
    struct Case {
        std::vector<FlatLine> run;
        const char* says; // empty: no difference
    };
    const Case cases[] = {
        {golden, ""},
        {ticks({R"({"t":1,"hero":{"x":5,"y":7},"sounds":[["wavCoin",0,0,-1]],"music":{"name":"l1"}})",
                R"({"t":2,"hero":{"x":6,"y":8},"sounds":[],"music":{"name":"l1"}})"}),
         "tick 2: \"hero.y\" is 8, the golden trace has 7"},
        {ticks({R"({"t":1,"hero":{"x":5,"y":7},"sounds":[],"music":{"name":"l1"}})"}),
         "tick 1: \"sounds\" is [], the golden trace has [[\"wavCoin\",0,0,-1]]"},
        {ticks({R"({"t":1,"hero":{"x":5,"y":7},"sounds":[["wavCoin",0,0,-1]],"music":{"name":"l1"}})"}),
         "the run has 1 ticks, the golden trace 2"},
        {ticks({R"({"t":1,"hero":{"x":5,"y":7,"z":0},"sounds":[["wavCoin",0,0,-1]],"music":{"name":"l1"}})"}),
         "tick 1: key 4 is \"hero.z\", the golden trace has \"sounds\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstDifference(golden, c.run), c.says);

    // The compact form reads back as the ticks it was made from.
    std::vector<FlatLine> compact, expanded;
    std::istringstream lines(Compact(golden));
    for (std::string text; std::getline(lines, text);) {
        FlatLine line;
        ASSERT_TRUE(FlatReader(text).Read(line)) << text;
        compact.push_back(line);
    }
    EXPECT_EQ(compact[1], (FlatLine{{"t", "2"}, {"hero.x", "6"}, {"sounds", "[]"}}));
    std::string error;
    ASSERT_TRUE(Expand(compact, expanded, error)) << error;
    EXPECT_EQ(expanded, golden);
}

} // namespace
