// The message panel's texts: the catalogue in the six languages as the
// font's bytes, the collection report's three endings, the chimes that
// sound once for a message however long it is asked for, and the shaded
// frame round the title scene as the composed picture shows it.
#include "content/messages/Messages.h"

#include "audio/Sound.h"
#include "content/level/LevelState.h"
#include "content/statusbar/StatusBar.h"
#include "data/Settings.h"
#include "play/PlayModes.h"
#include "video/Screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

using namespace wob;

namespace {

// The panel, the play modes, the level's counters and the sound queue are globals, reset before
// each test. ShowMessage is checked through the panel's lines, MessageState and the queued notes;
// MessageText and CollectionReport are also tested on their own.
class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetScreen();
        ResetPlayModes();
        ResetLevelWideState();
        ResetStatusBar();
        ClearSounds();
        // Saved before the test changes language and sound, and put back in TearDown so that later
        // tests in the same program see the old settings.
        savedSettings = GameSettings;
        GameSettings.PlaySound = true;
        GameSettings.Language = English;
    }
    void TearDown() override
    {
        GameSettings = savedSettings;
        ClearSounds();
        ResetStatusBar();
        ResetLevelWideState();
        ResetScreen();
    }
    // The queued notes as (sample name, note), in queue order.
    static std::vector<std::pair<std::string, int>> Notes()
    {
        // A sample of 0 marks an empty queue entry, and the others count from 1, so the name is at
        // sample - 1.
        std::vector<std::pair<std::string, int>> notes;
        for (const SoundRequest& r : SoundQueue)
            if (r.sample != 0)
                notes.emplace_back(WaveList[r.sample - 1].name, r.frequency);
        return notes;
    }
    // Copied into a string so that comparing with a literal compares the text, not the addresses.
    static std::string Line(int line) { return StatusBar.messageLines[line]; }

    Settings savedSettings{};
};

// Some literals are split, as in "GEDR\xDC" "CKT", because a hex escape takes in every hex digit
// after it and the C would become part of the number.
struct TextCase {
    int message;
    int language;
    const char* line1; // the font's bytes
    const char* line2;
};

// Every language, the accented capitals, the arrow (code 25) and the French
// spacing before "!" are where a wrong byte would hide.
const TextCase TextCases[] = {
    {0, English, "DEMONSTRATION", "PRESS ANY KEY..."},
    {0, French, "D\xC9MONSTRATION", "APPUIE SUR UNE TOUCHE..."},
    {0, Italian, "DIMOSTRAZIONE", "PREMI UN TASTO PER CONTINUARE..."},
    {0, Spanish, "DEMOSTRACI\xD3N", "PULSE UNA TECLA PARA CONTINUAR..."},
    {1, English, "IN SOME PLACES WOBBERT CAN DIVE INTO", "THE WATER... PRESS <\x19> TO DIVE"},
    {1, Dutch, "OP SOMMIGE PLAATSEN KAN WOBBERT IN", "HET WATER DUIKEN... DRUK OP <\x19>"},
    {1, German, "IN EINIGEN PL\xC4TZEN KANN WOBBERT IN", "DAS WASSER TAUCHEN... DR\xDC" "CK AUF <\x19>"},
    {1, French, "\xC0 CERTAINS ENDROITS, WOBBERT PEUT", "PLONGER DANS L'EAU... APPUIE <\x19>"},
    {1, Italian, "IN ALCUNI POSTI WOBBERT PU\xD2 TUFFARSI", "NELL'ACQUA... PREMI <\x19> PER TUFFARSI"},
    {2, Spanish, "EN LA MAYOR\xCD" "A DE LAS ETAPAS", "SE OCULTA UN SUPER-CORAZ\xD3N"},
    {3, Spanish, "\xA1USTED HA ENCONTRADO", "UNA SALIDA SECRETA!"},
    {5, French, "TU AS TROUV\xC9 UNE", "SORTIE SECR\xC8TE !"},
    {4, German, "HALTE DIE [STRG]-TASTE GEDR\xDC" "CKT", "UM SCHNELLER ZU LAUFEN"},
    {4, Italian, "PER CORRERE PIU' VELOCE O SALTARE", "PIU' ALTO, TENERE PREMUTO [CTRL]"},
    {6, English, "FIND THE EXIT!", ""},
    {6, Dutch, "ZOEK DE UITGANG!", ""},
    {6, Spanish, "\xA1" "ENCU\xC9NTRE LA SALIDA!", ""},
    {7, French, "TU AS TROUV\xC9 UN", "OEUF DE P\xC2QUES !"},
    {7, German, "DU HAST EIN", "OSTEREI GEFUNDEN!"},
    {8, German, "MANCHMAL GIBT ES VERSTECKTE", "\xDC" "BERG\xC4NGE IN DEN W\xC4NDEN"},
    {8, Italian, "A VOLTE CI SONO TRANSIZIONI", "NASCOSTE IN PARETI"},
};

TEST_F(MessagesTest, CatalogueTextsAsTheFontsBytes)
{
    for (const TextCase& c : TextCases) {
        // Variant 0 is the message's own text.
        const MessageLines lines = MessageText(c.message, 0, c.language);
        EXPECT_EQ(lines.line1, c.line1) << "message " << c.message << " language " << c.language;
        EXPECT_EQ(lines.line2, c.line2) << "message " << c.message << " language " << c.language;
    }
}

TEST_F(MessagesTest, EveryLanguageHasEveryMessageAndNothingElse)
{
    for (int language = English; language <= Spanish; ++language) {
        for (int message = 0; message <= 8; ++message) {
            // Only the first line has to hold text: message 6, for one, has an empty second line.
            // Neither line may be longer than 40 bytes.
            const MessageLines lines = MessageText(message, 0, language);
            EXPECT_FALSE(lines.line1.empty()) << message << " in " << language;
            EXPECT_LE(lines.line1.size(), 40u) << message << " in " << language;
            EXPECT_LE(lines.line2.size(), 40u) << message << " in " << language;
        }
        // Messages 3 and 5 are separate numbers with the same text, so a change to one has to be
        // made to the other as well.
        const MessageLines secret = MessageText(3, 0, language), other = MessageText(5, 0, language);
        EXPECT_EQ(secret.line1, other.line1);
        EXPECT_EQ(secret.line2, other.line2);
        // Message 9, numbers past it and other variants are the empty panel.
        for (auto [message, variant] : {std::pair{9, 0}, {10, 0}, {255, 0}, {-1, 0}, {4, 2}, {2, 1}, {0, 1}}) {
            // Variant 1 of message 0 is empty here although ShowMessage(0, 1) shows the collection
            // report: the report is built from numbers and is not in the catalogue.
            const MessageLines lines = MessageText(message, variant, language);
            EXPECT_TRUE(lines.line1.empty() && lines.line2.empty()) << message << "," << variant;
        }
    }
    // A language the game does not have shows nothing rather than another's text.
    EXPECT_TRUE(MessageText(0, 0, 6).line1.empty());
}

struct ReportCase {
    int found, required, language;
    const char* text;
};

// The rows sit on the borders: 59 of 60 is too few, 60 of 60 is enough, and 100 gets the top
// ending even where 100 is required, so it has to be tested ahead of plain enough.
const ReportCase ReportCases[] = {
    {40, 60, English, "FOUND: 40%, REQUIRED: 60%"},
    {100, 60, English, "FOUND: 100%, EXCELLENT!"},
    {60, 60, English, "FOUND: 60%, OK!"},
    {0, 45, Dutch, "GEVONDEN: 0%, NODIG: 45%"},
    {80, 75, German, "GEFUNDEN: 80%, O.K."},
    {100, 75, German, "GEFUNDEN: 100%, AUSGEZEICHNET!"},
    {59, 60, French, "TROUV\xC9 : 59%, REQUIS : 60%"},
    {100, 60, French, "TROUV\xC9 : 100%, EXCELLENT !"},
    {61, 60, Italian, "TROVATO: 61%, BUON"},
    {99, 60, Spanish, "ENCONTR\xD3: 99%, BUENO"},
    {100, 100, Spanish, "ENCONTR\xD3: 100%, \xA1" "EXCELENTE!"},
};

TEST_F(MessagesTest, CollectionReportEndings)
{
    for (const ReportCase& c : ReportCases) {
        char out[ReportCapacity];
        // The caller provides the buffer. The text must end in a zero byte, which reading it as a
        // string relies on, and the returned length does not count that byte.
        const int n = CollectionReport(c.found, c.required, c.language, out);
        EXPECT_EQ(std::string(out), c.text);
        EXPECT_EQ(n, static_cast<int>(std::string(c.text).size()));
    }
}

// The four notes that a newly shown message queues, in this order.
const std::vector<std::pair<std::string, int>> Chime = {
    {"wavXylofoon", -101}, {"wavXylofoon", -106}, {"wavFlute", -101}, {"wavFlute", -106}};

TEST_F(MessagesTest, HintChimesOnceWhileAskedForEveryFrame)
{
    GameSettings.Language = German;
    UpdateStatusBar(true); // the bar as a stage shows it
    ShowMessage(4, 0);
    EXPECT_EQ(Line(0), "HALTE DIE [STRG]-TASTE GEDR\xDC" "CKT");
    EXPECT_EQ(Line(1), "UM SCHNELLER ZU LAUFEN");
    EXPECT_EQ(MessageState(), MessageFrames);
    EXPECT_EQ(Notes(), Chime);
    // Each frame empties the queue before it updates the bar and asks again, so a note found
    // belongs to that frame. Asking again must keep the message up, with its state above 0,
    // without starting it anew.
    for (int frame = 0; frame < 200; ++frame) {
        ClearSounds();
        UpdateStatusBar(false);
        ShowMessage(4, 0);
        ASSERT_TRUE(Notes().empty()) << "frame " << frame;
        ASSERT_GT(MessageState(), 0) << "frame " << frame;
    }
}

TEST_F(MessagesTest, EmptyMessageHoldsAnEmptyPanelWithTheChime)
{
    // An empty text is still a message: it takes the panel for the full time and chimes, so empty
    // lines do not mean that the panel is idle.
    ShowMessage(9, 0);
    EXPECT_EQ(Line(0), "");
    EXPECT_EQ(Line(1), "");
    EXPECT_EQ(MessageState(), MessageFrames);
    EXPECT_EQ(Notes(), Chime);
}

// Holds just the report's own tune; the common chime is added when the expected notes are put
// together.
struct TuneCase {
    const char* name;
    int message, found, required;
    const char* text;
    std::vector<std::pair<std::string, int>> tune;
};

TEST_F(MessagesTest, ReportTuneOnAnIdlePanel)
{
    const std::vector<TuneCase> cases = {
        {"closed exit, too few", 0, 40, 60, "FOUND: 40%, REQUIRED: 60%",
         {{"wavFlute", -93}, {"wavFlute", -90}, {"wavFlute", -90}}},
        {"hint sign, all found", 1, 100, 60, "FOUND: 100%, EXCELLENT!",
         {{"wavFlute", -112}, {"wavFlute", -117}, {"wavFlute", -117}}},
        {"enough", 1, 70, 60, "FOUND: 70%, OK!", {{"wavFlute", -112}, {"wavFlute", -117}, {"wavFlute", -117}}},
    };
    for (const TuneCase& c : cases) {
        // The panel has to be idle for each row, as a report that meets another message plays
        // nothing.
        ResetStatusBar();
        ClearSounds();
        // The report takes both percentages from the level's state; the call only passes the
        // message and variant 1.
        LevelWide.foundPercent = c.found;
        LevelWide.requiredPercent = c.required;
        ShowMessage(c.message, 1);
        EXPECT_EQ(Line(0), c.text) << c.name;
        EXPECT_EQ(Line(1), "") << c.name;
        // The tune comes ahead of the chime, seven notes in all, so the first three queue entries
        // read below are the tune's.
        std::vector<std::pair<std::string, int>> expected = c.tune;
        expected.insert(expected.end(), Chime.begin(), Chime.end());
        EXPECT_EQ(Notes(), expected) << c.name;
        // The delays place the tune's notes.
        const int delays[3] = {SoundQueue[0].delay, SoundQueue[1].delay, SoundQueue[2].delay};
        if (c.found < c.required)
            EXPECT_TRUE(delays[0] == 12 && delays[1] == 18 && delays[2] == 19) << c.name;
        else
            EXPECT_TRUE(delays[0] == 10 && delays[1] == 11 && delays[2] == 12) << c.name;
    }
}

TEST_F(MessagesTest, ReportOverAnotherMessageCutsItOffSilently)
{
    ShowMessage(2, 0);
    // Removes the hint's own chime, so the empty queue below shows that the report added nothing.
    ClearSounds();
    LevelWide.foundPercent = 40;
    LevelWide.requiredPercent = 60;
    ShowMessage(0, 1);
    EXPECT_TRUE(Notes().empty());
    // A state of -1 instead of MessageFrames means that this call ended the hint without starting
    // a new count.
    EXPECT_EQ(MessageState(), -1) << "the hint is cut off";
}

// ---------------------------------------------------------------------------
// The title scene's frame

TEST_F(MessagesTest, RingColours)
{
    // Ring 0 is colour 0, and from ring 1 on the colour is 179 + k / 2 in whole numbers: ring 1
    // gives 179, rings 2 and 3 give 180, ring 15 gives 186.
    const int expected[16] = {0, 179, 180, 180, 181, 181, 182, 182, 183, 183, 184, 184, 185, 185, 186, 186};
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(DecorationRingColour(k), expected[k]) << "ring " << k;
}

TEST_F(MessagesTest, SidePatternsShadeInwards)
{
    // Filled with 7, which is no ring colour, so a column left undrawn would show.
    std::fill(std::begin(SideLeft), std::end(SideLeft), uint8_t{7});
    std::fill(std::begin(SideRight), std::end(SideRight), uint8_t{7});
    DrawFramedDecoration();
    // Screen column i takes ring 16i/20; the right pattern is the mirror.
    const uint8_t left[20] = {0,   0,   179, 180, 180, 181, 181, 181, 182, 182,
                              183, 183, 183, 184, 184, 185, 185, 185, 186, 186};
    // Sixteen rings are spread over 20 columns, so some repeat: columns 5 and 6 both take ring 4,
    // colour 181, and column 19 takes ring 304 / 20 = 15, colour 186.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(SideLeft[i], left[i]) << "column " << i;
        EXPECT_EQ(SideRight[19 - i], left[i]) << "column " << 319 - i;
    }
}

// What the screen should show at (x, y) of the framed picture, or -1 where
// the play picture shows.
int ExpectedFrame(int x, int y)
{
    // Both coordinates are folded to the distance from the nearer edge, so one corner's rule
    // serves all four.
    const int column = std::min(x, 319 - x);
    const int row = std::min(y, 199 - y);
    // In a corner the lower ring number wins, which makes the rings close round the picture. At
    // (5, 2) the side would be ring 4 but row 2 is nearer the edge, so ring 2 shows; at (5, 30) it
    // is ring 4; (100, 100) is play picture.
    if (column < 20 && 16 * column / 20 <= row)
        return DecorationRingColour(16 * column / 20);
    if (row < 16)
        return DecorationRingColour(row);
    return -1;
}

TEST_F(MessagesTest, ComposedFrameShowsTheRings)
{
    SetPageBorder(1, 0);
    ComposeFrame(); // the border comes in force
    FramedLayout = true;
    SeparatorRow = false;
    SetStatusSplit(16);
    // Again 7, so that play picture and rings cannot be mistaken for each other.
    std::fill(std::begin(PlayPage), std::end(PlayPage), uint8_t{7});
    DrawFramedDecoration();
    // This second picture is the one checked; the first only served the border.
    ComposeFrame();
    for (int y = 0; y < FrameHeight; ++y)
        for (int x = 0; x < FrameWidth; ++x) {
            const int expected = ExpectedFrame(x, y);
            // Every pixel is compared, and the assertions stop at the first wrong one instead of
            // reporting thousands.
            if (expected >= 0)
                ASSERT_EQ(FrameImage.pixels[y][x], expected) << "(" << x << ", " << y << ")";
            else
                ASSERT_EQ(FrameImage.pixels[y][x], 7) << "(" << x << ", " << y << ")";
        }
}

} // namespace
