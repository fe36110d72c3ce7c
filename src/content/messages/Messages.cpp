/*
 * Finds a message's text in the player's language, plays its sounds and passes it to the status
 * panel; a separate part draws the ringed border of the title scene. ShowMessage is the way in for
 * messages: fixed texts come from MessageText, while the two report messages get one line built by
 * CollectionReport from the percentages in LevelWide. The texts become font bytes at compile time,
 * so showing one needs no conversion. MessageState decides which sounds play and is read before
 * ShowStatusMessage is called. The border drawing shares no state with the messages.
 */
#include "content/messages/Messages.h"

#include "audio/Sound.h"
#include "content/level/LevelState.h"
#include "content/statusbar/StatusBar.h"
#include "data/Settings.h"
#include "video/Screen.h"

#include <cstdio>
#include <cstring>

namespace wob {

namespace {

// ---------------------------------------------------------------------------
// Game bytes from the UTF-8 of this file, at compile time: the font's
// accented capitals are the Latin-1 codes, and "\x19" is its downward arrow.

constexpr int TextCapacity = 48;

// Holds its bytes by value so that a whole table can be constexpr. View points into the object
// itself and is valid only as long as that object lives.
struct GameText {
    char bytes[TextCapacity] = {};
    int size = 0;
    constexpr std::string_view View() const { return {bytes, static_cast<size_t>(size)}; }
};

// Being consteval, it turns each throw below into a compile error, so a bad text can't reach the
// running game. N counts the closing zero, which the loop leaves out.
template <size_t N>
consteval GameText G(const char (&utf8)[N])
{
    GameText t;
    for (size_t i = 0; i + 1 < N; ++i) {
        unsigned c = static_cast<unsigned char>(utf8[i]);
        // The lead byte must be C2 or C3, and a text byte must follow it before the closing zero.
        if (c >= 0x80) {
            // Only two-byte forms (U+0080..U+00FF) belong to the font.
            if ((c & 0xFE) != 0xC2 || i + 2 >= N)
                throw "a character the font does not have";
            // The lead byte gives the top two bits and the next byte the low six: É is C3 89, so
            // (3 << 6) | 9 = C9. The ++i consumes the second byte.
            c = ((c & 0x03u) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu);
        }
        // At most 47 bytes are stored, counted after conversion, so an accented capital takes one
        // place and the last byte stays zero.
        if (t.size >= TextCapacity - 1)
            throw "a message line too long for the panel";
        t.bytes[t.size++] = static_cast<char>(c);
    }
    return t;
}

// These numbers are compared directly with GameSettings.Language, so a changed order would show
// the wrong language.
enum Lang { En, Nl, De, Fr, It, Es };

struct MessageRow {
    int message;
    Lang language;
    GameText line1;
    GameText line2;
};

// Variant 0. Message 5 (the other secret exit) shares the texts of 3.
constexpr MessageRow Catalogue[] = {
    {0, En, G("DEMONSTRATION"), G("PRESS ANY KEY...")},
    {0, Nl, G("DEMONSTRATIE"), G("DRUK OP EEN TOETS...")},
    {0, De, G("DEMONSTRATION"), G("TASTE ZUM FORTSETZEN...")},
    {0, Fr, G("DÉMONSTRATION"), G("APPUIE SUR UNE TOUCHE...")},
    {0, It, G("DIMOSTRAZIONE"), G("PREMI UN TASTO PER CONTINUARE...")},
    {0, Es, G("DEMOSTRACIÓN"), G("PULSE UNA TECLA PARA CONTINUAR...")},
    {1, En, G("IN SOME PLACES WOBBERT CAN DIVE INTO"), G("THE WATER... PRESS <\x19> TO DIVE")},
    {1, Nl, G("OP SOMMIGE PLAATSEN KAN WOBBERT IN"), G("HET WATER DUIKEN... DRUK OP <\x19>")},
    {1, De, G("IN EINIGEN PLÄTZEN KANN WOBBERT IN"), G("DAS WASSER TAUCHEN... DRÜCK AUF <\x19>")},
    {1, Fr, G("À CERTAINS ENDROITS, WOBBERT PEUT"), G("PLONGER DANS L'EAU... APPUIE <\x19>")},
    {1, It, G("IN ALCUNI POSTI WOBBERT PUÒ TUFFARSI"), G("NELL'ACQUA... PREMI <\x19> PER TUFFARSI")},
    {1, Es, G("EN ALGUNOS LUGARES, WOBBERT PUEDE"), G("BUCEAR EN EL AGUA... PRESIONA <\x19>")},
    {2, En, G("A SUPER HEART IS HIDDEN SOMEWHERE"), G("IN MOST OF THE STAGES")},
    {2, Nl, G("IN DE MEESTE GEBIEDEN IS ER ERGENS"), G("EEN SUPERHART TE VINDEN")},
    {2, De, G("IN DEN MEISTEN LEVELS IST IRGENDWO"), G("EIN SUPERHERZ VERSTECKT")},
    {2, Fr, G("UN SUPER COEUR EST CACHÉ QUELQUE"), G("PART DANS LA PLUPART DES ÉTAPES")},
    {2, It, G("NELLA MAGGIOR PARTE DEI LIVELLI"), G("POTETE TROVARE UN SUPER-CUORE")},
    {2, Es, G("EN LA MAYORÍA DE LAS ETAPAS"), G("SE OCULTA UN SUPER-CORAZÓN")},
    {3, En, G("YOU HAVE FOUND A"), G("SECRET EXIT!")},
    {3, Nl, G("JE HEBT EEN VERBORGEN"), G("UITGANG GEVONDEN!")},
    {3, De, G("DU HAST EINEN GEHEIMEN"), G("AUSGANG GEFUNDEN!")},
    {3, Fr, G("TU AS TROUVÉ UNE"), G("SORTIE SECRÈTE !")},
    {3, It, G("HAI TROVATO"), G("UN'USCITA SEGRETA!")},
    {3, Es, G("¡USTED HA ENCONTRADO"), G("UNA SALIDA SECRETA!")},
    {4, En, G("TO RUN FASTER OR JUMP FURTHER,"), G("HOLD [CTRL] DOWN")},
    {4, Nl, G("HOUD [CTRL] INGEDRUKT OM SNELLER TE"), G("LOPEN EN VERDER TE SPRINGEN")},
    {4, De, G("HALTE DIE [STRG]-TASTE GEDRÜCKT"), G("UM SCHNELLER ZU LAUFEN")},
    {4, Fr, G("MAINTIENS LA TOUCHE [CTRL] PRESSÉE"), G("POUR ALLER PLUS VITE")},
    {4, It, G("PER CORRERE PIU' VELOCE O SALTARE"), G("PIU' ALTO, TENERE PREMUTO [CTRL]")},
    {4, Es, G("PRESIONE [CTRL] PARA CORRER MÁS"), G("RÁPIDO O SALTAR MAS LEJOS")},
    {6, En, G("FIND THE EXIT!"), G("")},
    {6, Nl, G("ZOEK DE UITGANG!"), G("")},
    {6, De, G("FINDE DEN AUSGANG!"), G("")},
    {6, Fr, G("TROUVE LA SORTIE !"), G("")},
    {6, It, G("TROVA L'USCITA!"), G("")},
    {6, Es, G("¡ENCUÉNTRE LA SALIDA!"), G("")},
    {7, En, G("YOU HAVE FOUND AN"), G("EASTER EGG!")},
    {7, Nl, G("JE HEBT EEN"), G("PAAS-EI GEVONDEN!")},
    {7, De, G("DU HAST EIN"), G("OSTEREI GEFUNDEN!")},
    {7, Fr, G("TU AS TROUVÉ UN"), G("OEUF DE PÂQUES !")},
    {7, It, G("HAI TROVATO"), G("UN UOVO DI PASQUA!")},
    {7, Es, G("¡USTED HA ENCONTRADO"), G("UN HUEVO DE PASCUA!")},
    {8, En, G("SOMETIMES THERE ARE HIDDEN"), G("PASSAGES THROUGH WALLS")},
    {8, Nl, G("SOMS ZIJN ER VERBORGEN"), G("DOORGANGEN IN MUREN")},
    {8, De, G("MANCHMAL GIBT ES VERSTECKTE"), G("ÜBERGÄNGE IN DEN WÄNDEN")},
    {8, Fr, G("PARFOIS IL Y A DES PASSAGES"), G("CACHÉS DANS LES MURS")},
    {8, It, G("A VOLTE CI SONO TRANSIZIONI"), G("NASCOSTE IN PARETI")},
    {8, Es, G("A VECES HAY TRANSICIONES"), G("OCULTAS EN PAREDES")},
};

// The collection report's words: label, excellent (all found), required
// (too few), OK (enough).
struct ReportWords {
    Lang language;
    GameText label;
    GameText excellent;
    GameText required;
    GameText ok;
};

constexpr ReportWords Report[] = {
    {En, G("FOUND: "), G("EXCELLENT!"), G("REQUIRED: "), G("OK!")},
    {Nl, G("GEVONDEN: "), G("UITSTEKEND!"), G("NODIG: "), G("OK!")},
    {De, G("GEFUNDEN: "), G("AUSGEZEICHNET!"), G("ERFORDERT: "), G("O.K.")},
    {Fr, G("TROUVÉ : "), G("EXCELLENT !"), G("REQUIS : "), G("OK !")},
    {It, G("TROVATO: "), G("ECCELLENTE!"), G("RICHIESTO: "), G("BUON")},
    {Es, G("ENCONTRÓ: "), G("¡EXCELENTE!"), G("REQUERIDO: "), G("BUENO")},
};

// A note of a chime: sample, delay in frames, note number.
struct Note {
    const char* sample;
    int delay;
    int note;
};

// The report tune: falling when too little is found, rising otherwise.
constexpr Note ReportFalling[] = {{"wavFlute", 12, -93}, {"wavFlute", 18, -90}, {"wavFlute", 19, -90}};
constexpr Note ReportRising[] = {{"wavFlute", 10, -112}, {"wavFlute", 11, -117}, {"wavFlute", 12, -117}};
// Every message's chime.
constexpr Note MessageChime[] = {
    {"wavXylofoon", 0, -101}, {"wavXylofoon", 2, -106}, {"wavFlute", 0, -101}, {"wavFlute", 2, -106}};

// Queues all notes at once with volume and pan 0; the delays alone space them out.
template <size_t N>
void Play(const Note (&notes)[N])
{
    for (const Note& n : notes)
        PlaySound(n.sample, 0, 0, n.note, n.delay);
}

bool IsReport(int message, int variant) { return variant == 1 && (message == 0 || message == 1); }

// Cuts text that doesn't fit and keeps one byte free for the closing zero, which the caller
// writes. It needs at <= ReportCapacity - 1, and its result keeps to that, so calls can be
// chained.
int Append(char (&out)[ReportCapacity], int at, std::string_view text)
{
    const int room = ReportCapacity - 1 - at;
    const int n = static_cast<int>(text.size()) < room ? static_cast<int>(text.size()) : room;
    std::memcpy(out + at, text.data(), static_cast<size_t>(n));
    return at + n;
}

int AppendNumber(char (&out)[ReportCapacity], int at, int value)
{
    // The longest int, -2147483648, takes 11 characters and a zero, so 16 bytes are enough.
    char digits[16];
    const int n = std::snprintf(digits, sizeof digits, "%d", value);
    return Append(out, at, std::string_view(digits, static_cast<size_t>(n > 0 ? n : 0)));
}

} // namespace

// Returns empty lines for a variant other than 0 and for a message or language without a row. The
// views stay valid after the return because the loop takes rows by reference from the static
// table; a copied row would leave them dangling.
MessageLines MessageText(int message, int variant, int language)
{
    if (variant != 0)
        return {};
    const int wanted = message == 5 ? 3 : message;
    for (const MessageRow& row : Catalogue)
        if (row.message == wanted && row.language == language)
            return {row.line1.View(), row.line2.View()};
    return {};
}

// Returns the length without the closing zero. In English, 40 found of 50 required gives "FOUND:
// 40%, REQUIRED: 50%", and 50 of 50 gives "FOUND: 50%, OK!". A language without a row gives an
// empty string and 0.
int CollectionReport(int found, int required, int language, char (&out)[ReportCapacity])
{
    int at = 0;
    out[0] = 0;
    for (const ReportWords& words : Report) {
        if (words.language != language)
            continue;
        at = Append(out, at, words.label.View());
        at = AppendNumber(out, at, found);
        at = Append(out, at, "%, ");
        // Tested first, so a full collection gets the top word even when 100 is also the required
        // figure.
        if (found == 100) {
            at = Append(out, at, words.excellent.View());
        } else if (found < required) {
            at = Append(out, at, words.required.View());
            at = AppendNumber(out, at, required);
            at = Append(out, at, "%");
        } else {
            at = Append(out, at, words.ok.View());
        }
        break;
    }
    out[at] = 0;
    return at;
}

void ShowMessage(int message, int variant)
{
    const int language = GameSettings.Language;
    MessageLines lines = MessageText(message, variant, language);
    char report[ReportCapacity];
    if (IsReport(message, variant)) {
        const int found = LevelWide.foundPercent;
        const int required = LevelWide.requiredPercent;
        const int length = CollectionReport(found, required, language, report);
        // This view points into the local buffer, which ends with this function.
        lines = {std::string_view(report, static_cast<size_t>(length)), {}};
        // The tune only starts a report on an idle panel.
        if (MessageState() < 0) {
            if (found < required)
                Play(ReportFalling);
            else
                Play(ReportRising);
        }
    }
    // A message asked for again while it shows only keeps it up: no chime.
    if (MessageState() < 1)
        Play(MessageChime);
    ShowStatusMessage(lines.line1, lines.line2, MessageFrames);
}

// ---------------------------------------------------------------------------
// The title scene's frame

uint8_t DecorationRingColour(int ring)
{
    // Ring 0 is the outermost and gets colour 0. Further in, two rings share a colour: 1 gives
    // 179, 2 and 3 give 180, 15 gives 186.
    if (ring <= 0)
        return 0;
    return static_cast<uint8_t>(179 + ring / 2);
}

namespace {

constexpr int DecorationBand = 16; // rows at the top and the bottom
constexpr int SideBand = 20;       // columns at each side

// The side band's ring for screen column i (0..19) and its mirror.
int SideRing(int column) { return DecorationBand * column / SideBand; }

// Screen row y of the framed layout lies 16 rows further down in the
// composed frame, so the decoration is written that much higher, the
// bottom band wrapping round to the top of the status strip.
void PutDecorationPixel(int x, int y, uint8_t colour)
{
    // Row 0 goes to 16, while the last 16 rows go to 0..15, so FrameHeight - 1 lands on 15.
    if (y < FrameHeight - DecorationBand)
        PutStatusPixel(x, y + DecorationBand, colour);
    else
        PutStatusPixel(x, y - (FrameHeight - DecorationBand), colour);
}

} // namespace

void DrawFramedDecoration()
{
    // Each row is shortened by k at both ends, which makes the rings step inwards at the corners.
    for (int k = 0; k < DecorationBand; ++k) {
        const uint8_t colour = DecorationRingColour(k);
        for (int x = k; x <= FrameWidth - 1 - k; ++x) {
            PutDecorationPixel(x, k, colour);
            PutDecorationPixel(x, FrameHeight - 1 - k, colour);
        }
    }
    // The sides must come after the rows, because the two overlap at the corners and the later
    // colour stays. At column 10, row 10 the row loop writes ring 10 (184), then this loop ring 8
    // (183), so the side's ring runs unbroken up to row 8.
    for (int i = 0; i < SideBand; ++i) {
        const int g = SideRing(i);
        const uint8_t colour = DecorationRingColour(g);
        for (int y = g; y <= FrameHeight - 1 - g; ++y) {
            PutDecorationPixel(i, y, colour);
            PutDecorationPixel(FrameWidth - 1 - i, y, colour);
        }
    }
    // The same column colours go to the two side arrays, mirrored so that ring 0 is at SideLeft[0]
    // and SideRight[19].
    for (int i = 0; i < SideBand; ++i) {
        const uint8_t colour = DecorationRingColour(SideRing(i));
        SideLeft[i] = colour;
        SideRight[SideBand - 1 - i] = colour;
    }
}

} // namespace wob
