// Shows the text font as PNG, drawn with the engine's own text routines, so
// that the glyphs and the game's texts can be looked at without running the
// game.
//
//   viewfont FONT.bin OUT_DIR [SCALE...]
//
// FONT.bin is the font entry as the build makes it (mkfont). For every SCALE
// (default 1, 2 and 4; every pixel becomes SCALE x SCALE) it writes:
//   font_glyphs_Nx.png     every glyph of the font in code order, then the
//                          built-in glyphs and the big digits; each on its
//                          own background (left) and with the background
//                          and shadow left out over a picture (right)
//   font_LANG_Nx.png       for each language, six screens side by side: the
//                          title prompt over a scene, a menu page, the
//                          stage-failed page, the two ending pages, and the
//                          status bar with a hint, big digits, a save-file
//                          line and a name being typed
#include "PngOut.h"

#include "data/Text.h"
#include "video/Font.h"
#include "video/GamePalette.h"
#include "video/Screen.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

using namespace wob;

namespace {

// ---------------------------------------------------------------------------
// An indexed canvas of any size, turned into RGB through the game palette

struct Canvas {
    int w, h;
    std::vector<uint8_t> px;
    Canvas(int width, int height, uint8_t fill) : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}
    void Put(int x, int y, uint8_t c)
    {
        if (x >= 0 && y >= 0 && x < w && y < h)
            px[static_cast<size_t>(y) * w + x] = c;
    }
    // Copies the frame image in at (x, y).
    void PasteFrame(int x, int y)
    {
        for (int r = 0; r < FrameHeight; ++r)
            for (int c = 0; c < FrameWidth; ++c)
                Put(x + c, y + r, FrameImage.pixels[r][c]);
    }
    bool Write(const std::string& path, int scale) const
    {
        std::vector<uint8_t> rgb(static_cast<size_t>(w) * scale * h * scale * 3);
        for (int y = 0; y < h * scale; ++y)
            for (int x = 0; x < w * scale; ++x) {
                const uint8_t i = px[static_cast<size_t>(y / scale) * w + x / scale];
                uint8_t* p = &rgb[(static_cast<size_t>(y) * w * scale + x) * 3];
                for (int k = 0; k < 3; ++k)
                    p[k] = wobtools::Expand6(GamePalette[i * 3 + k]);
            }
        return wobtools::WriteRgbPng(path, w * scale, h * scale, rgb);
    }
};

// A glyph's pixels onto the canvas; with `transparent`, colours 20..26 are
// left out as the game does while GlyphTransparent is set.
void PutGlyph(Canvas& cv, int x, int y, const uint8_t* px, int w, int h, bool transparent)
{
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            const uint8_t v = px[r * w + c];
            if (!(transparent && v >= 20 && v <= 26))
                cv.Put(x + c, y + r, v);
        }
}

// A small scene for text that lies over a picture: sky, hills, grass.
void PaintScene(Canvas& cv, int x0, int y0, int w, int h)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t c = static_cast<uint8_t>(240 + std::min(7, y * 8 / std::max(1, h * 3 / 5)));
            const int wave = (x / 3) % 40; // gentle triangular hills
            const int hill = h * 11 / 20 + (wave < 20 ? wave : 40 - wave) / 2;
            if (y > hill)
                c = static_cast<uint8_t>(248 + std::min(3, (y - hill) / 4));
            const int ground = h * 3 / 4 + ((x / 8) % 2);
            if (y > ground)
                c = static_cast<uint8_t>(72 + std::min(7, (y - ground) / 3));
            if (((x * 13 + y * 7) % 29 == 0) && y > ground + 2)
                c = 79;
            cv.Put(x0 + x, y0 + y, c);
        }
}

// ---------------------------------------------------------------------------
// The screens, drawn into the frame image with the engine's text routines

void ClearFrame(uint8_t colour) { FillScreenRect(0, 0, FrameWidth, FrameHeight, colour); }

// A raised box in the colours of the game's menus and result pages.
void RaisedBox(int x, int y, int w, int h)
{
    FillScreenRect(x + 2, y + 2, w - 4, h - 4, 25);
    FillScreenRect(x + 1, y, w - 2, 1, 28);
    FillScreenRect(x, y + 1, 1, h - 2, 28);
    FillScreenRect(x + w - 1, y + 1, 1, h - 2, 22);
    FillScreenRect(x + 1, y + h - 1, w - 2, 1, 22);
    PutScreenPixel(x, y, 29);
    PutScreenPixel(x + w - 1, y + h - 1, 21);
    FillScreenRect(x + 2, y + 1, w - 4, 1, 26);
    FillScreenRect(x + 1, y + 2, 1, h - 4, 26);
    FillScreenRect(x + w - 2, y + 2, 1, h - 4, 24);
    FillScreenRect(x + 2, y + h - 2, w - 4, 1, 24);
    PutScreenPixel(x + 1, y + 1, 27);
    PutScreenPixel(x + w - 2, y + h - 2, 23);
    for (auto [px, py] : {std::pair{x, y + h - 1}, {x + 1, y + h - 2}, {x + w - 1, y}, {x + w - 2, y + 1}})
        PutScreenPixel(px, py, 25);
}

struct LanguageTexts {
    const char* name;
    const char* pressEnter;
    std::vector<const char*> menu;       // the controls page
    std::vector<std::string> failed;     // six lines, numbers filled in
    const char* heading;
    std::vector<const char*> completed;  // six lines
    std::vector<std::string> allDone;    // six lines
    const char* hint1;
    std::string hint2;                   // with the arrow
    const char* file;                    // word for file
    const char* highScores;
};

std::vector<LanguageTexts> Languages()
{
    const std::string arrow(1, static_cast<char>(DownArrowCode));
    std::vector<LanguageTexts> v;
    v.push_back({"english", "PRESS [ENTER]",
                 {"KEY FOR JUMPING", "KEY FOR ACCELERATION", "GAMEPAD", "GAMEPAD STICK", "SWAP BUTTONS"},
                 {"YOU HAVE COMPLETED THIS", "STAGE FOR 57% WITH 23", "COINS AND 1 DIAMOND.",
                  "BEFORE YOU MAY CONTINUE", "WITH THE NEXT STAGE, YOU", "MUST REACH AT LEAST 60%."},
                 "CONGRATULATIONS!",
                 {"YOU HAVE COMPLETED THE", "ENTIRE WOBBERT II GAME.", "NOW YOU MAY REPLAY ANY",
                  "LEVEL TO INCREASE YOUR", "TOTAL SCORE, UNTIL YOU", "REACH 100% EVERYWHERE."},
                 {"YOU HAVE COMPLETED ALL", "THE LEVELS WITH 100%.", "NOW YOUR TOTAL SCORE",
                  "WILL BE ADDED TO THE", "HIGH SCORES AND FILE 2", "WILL BE RESET."},
                 "IN SOME PLACES WOBBERT CAN DIVE INTO", "THE WATER... PRESS <" + arrow + "> TO DIVE", "FILE ",
                 "HIGH SCORES"});
    v.push_back({"dutch", "DRUK OP [ENTER]",
                 {"TOETS VOOR SPRINGEN", "TOETS VOOR VERSNELLEN", "GAMEPAD", "GAMEPAD STICK", "KNOPPEN OMWISSELEN"},
                 {"JE HEBT MET 23 MUNTEN EN", "1 DIAMANT EEN SCORE", "BEHAALD VAN 57%.", "OM DOOR TE GAAN NAAR HET",
                  "VOLGENDE GEBIED, HEB JE", "MINIMAAL 60% NODIG."},
                 "GEFELICITEERD!",
                 {"JE HEBT DE VOLLEDIGE VERSIE", "VAN WOBBERT II UITGESPEELD.", "NU KUN JE NET ZOLANG VERDER",
                  "SPELEN, TOT JE OVERAL 100%", "HEBT BEREIKT, OM ZO JE", "TOTAALSCORE TE VERHOGEN."},
                 {"JE HEBT ALLE GEBIEDEN MET", "100% UITGESPEELD.", "NU MAG JE JE TOTALE SCORE",
                  "(VAN ALLE GEBIEDEN SAMEN)", "TOEVOEGEN AAN DE TOPSCORES.", "BESTAND 2 WORDT GEWIST."},
                 "OP SOMMIGE PLAATSEN KAN WOBBERT IN", "HET WATER DUIKEN... DRUK OP <" + arrow + ">", "BESTAND ",
                 "TOPSCORES"});
    v.push_back({"german", "DRÜCKE [EINGABE]",
                 {"TASTE FÜR SPRINGEN", "TASTE FÜR SCHNELLER", "GAMEPAD", "GAMEPAD STICK", "VERTAUSCHE KNÖPFE"},
                 {"DU HAST DEN LEVEL MIT 23", "MÜNZEN UND 1 DIAMANT", "AUF 57% GESCHAFFT", "DU BRAUCHST MINDESTENS",
                  "60% FÜR DEN NÄCHSTEN", "LEVEL."},
                 "GLÜCKWÜNSCHE!",
                 {"DU HAST DAS KOMPLETTE SPIEL", "\"WOBBERT II\" GESCHAFFT.", "VERSUCHE NUN ALLE LEVELS",
                  "ZU WIEDERHOLEN BIS DU", "ÜBERALL 100% ERREICHT", "HAST!"},
                 {"DU HAST ALLE LEVELS AUF", "100% GESCHAFFT.", "DEINE GESAMTEN PUNKTE WER-",
                  "DEN IN DIE HIGHSCORELISTE", "GESTELLT UND DIE DATEI 2", "WIRD ZURÜCKGESETZT."},
                 "IN EINIGEN PLÄTZEN KANN WOBBERT IN", "DAS WASSER TAUCHEN... DRÜCK AUF <" + arrow + ">", "DATEI ",
                 "HÖCHSTE PUNKTE"});
    v.push_back({"french", "PRESSE [ENTRÉE]",
                 {"TOUCHÉ POUR SAUTER", "TOUCHÉ POUR ACCÉLÉRER", "GAMEPAD", "BÂTON DE GAMEPAD", "BOURGEONS ÉCHANGE"},
                 {"TU AS ACCOMPLI CETTE ÉTAPE", "POUR 57% AVEC 23 PIÈCES DE", "MONNAIE ET 1 DIAMANT",
                  "POUR CONTINUER LA PRO-", "CHAINE ÉTAPE, TU AS BE-", "SOIN D'AU MOINS 60%."},
                 "FÉLICITATIONS !",
                 {"TU AS ACCOMPLI LE JEU", "\"WOBBERT II\" COMPLET.", "MAINTENANT TU PEUX RE-",
                  "JOUER LES ÉTAPES, JUSQU'À", "CE QUE TU ATTEIGNES 100%", "PARTOUT."},
                 {"TU AS ACCOMPLI TOUTES LES", "ÉTAPES AVEC 100%.", "MAINTENANT TES POINTS TO-",
                  "TAUX SERONT AJOUTÉS AU L'", "HIGHSCORES ET AU FICHIER", "2 SERA REMIS À ZÉRO."},
                 "À CERTAINS ENDROITS, WOBBERT PEUT", "PLONGER DANS L'EAU... APPUIE <" + arrow + ">", "FICHIER ",
                 "HIGHSCORES"});
    v.push_back({"italian", "PREMI [INVIO]",
                 {"TASTO PER SALTARE", "TASTO PER ACCELERARE", "GAMEPAD", "STICK DEL GAMEPAD", "INVERTI I TASTI"},
                 {"HAI COMPLETATO QUESTA", "LIVELLE PER 57% CON 23", "MONETE E 1 DIAMANTI.", "PER CONTINUARE CON IL",
                  "LIVELLO SEGUENTE, DEVI", "RAGGIUNGER E ALMENO 60%."},
                 "CONGRATULAZIONI!",
                 {"HAI COMPLETATO TUTTO IL", "GIOCO \"WOBBERT II\".", "ORA PUOI RIPETERE TUTTO I",
                  "LIVELLI PER AUMENTARE IL VOS-", "TRO PUNTEGGIO, FINO A RAGGI-", "UNGERE IL 100% DAPPERTUTTO."},
                 {"HAI COMPLETATO TUTTI I", "LIVELLI CON 100%.", "ORA IL TUO PUNTEGGIO TO-",
                  "TALE SARÀ AGGIUNTO AI MI-", "GLIORI MAXI PUNTEGGI E IL", "FILE 2 SARÀ RESETTATO."},
                 "IN ALCUNI POSTI WOBBERT PUÒ TUFFARSI", "NELL'ACQUA... PREMI <" + arrow + "> PER TUFFARSI", "FILE ",
                 "MAXI PUNTEGGIO"});
    v.push_back({"spanish", "PRESIONE [ENTRAR]",
                 {"TECLA PARA SALTAR", "TECLA PARA ACELERAR", "GAMEPAD", "GAMEPAD STICK", "INTERCAMBIE LOS BOTONES"},
                 {"USTED A TERMINADO ESTA", "ETAPA CON EL 57% CON 23", "MONEDAS Y 1 DIAMANTES.",
                  "PARA JUGAR EL SIGUIENTE", "NIVEL NECESITARÁ POR LO", "MENOS EL 60%."},
                 "¡FELICIDADES!",
                 {"USTED HA COMPLETADO EL", "JUEGO \"WOBBERT II\".", "AHORA PODRÁ JUGAR", "CUALQUIER NIVEL HASTA",
                  "QUE ALCANCE EL 100%", "EN TODOS."},
                 {"HA TERMINADO TODAS LOS", "NIVELES CON 100%.", "AHORA SU PUNTAJE TOTAL", "SERÁ AGREGADA AL HIGH-",
                  "SCORE Y AL ARCHIVO 2", "SERÁ REAJUSTADO."},
                 "EN ALGUNOS LUGARES, WOBBERT PUEDE", "BUCEAR EN EL AGUA... PRESIONA <" + arrow + ">", "ARCHIVO ",
                 "MEJORES PUNTAJES"});
    return v;
}

// The game's texts are written here in UTF-8; the font's codes are Latin-1.
void Centred(int y, const std::string& utf8) { DrawTextCentred(0, y, Latin1(utf8)); }

void DrawResultPage(int boxX, int boxY, int boxW, int boxH, const char* heading, const std::vector<std::string>& lines,
                    const int* rows)
{
    ClearFrame(0);
    RaisedBox(boxX, boxY, boxW, boxH);
    if (heading)
        Centred(40, heading);
    for (size_t i = 0; i < lines.size(); ++i)
        Centred(rows[i], lines[i]);
}

void DrawLanguage(Canvas& cv, const LanguageTexts& t)
{
    int x = 0;
    // Title prompt over the scene, as the title screen blinks it.
    {
        Canvas scene(FrameWidth, FrameHeight, 0);
        PaintScene(scene, 0, 0, FrameWidth, FrameHeight);
        for (int y = 0; y < FrameHeight; ++y)
            for (int c = 0; c < FrameWidth; ++c)
                FrameImage.pixels[y][c] = scene.px[static_cast<size_t>(y) * FrameWidth + c];
        GlyphTransparent = true;
        Centred(120, t.pressEnter);
        GlyphTransparent = false;
        cv.PasteFrame(x, 0);
        x += FrameWidth;
    }
    // A menu page: box width from the widest item, items 13 rows apart.
    {
        ClearFrame(0);
        int widest = 0;
        for (const char* item : t.menu)
            widest = std::max(widest, TextWidth(Latin1(item)));
        const int w = widest + 32, h = static_cast<int>(t.menu.size()) * 13 + 13;
        const int bx = (320 - w) / 2, by = (200 - h) / 2 + 32;
        RaisedBox(bx, by, w, h);
        for (size_t i = 0; i < t.menu.size(); ++i) {
            std::string line = Latin1(t.menu[i]);
            ScrambleText(line.data(), line.size());
            DrawScrambledText(bx + 24, by + static_cast<int>(i) * 13 + 6, line);
        }
        Centred(12, t.name);
        cv.PasteFrame(x, 0);
        x += FrameWidth;
    }
    static const int failedRows[] = {52, 66, 80, 104, 118, 132};
    DrawResultPage(40, 40, 240, 120, nullptr, t.failed, failedRows);
    cv.PasteFrame(x, 0);
    x += FrameWidth;
    static const int endingRows[] = {64, 78, 102, 116, 130, 144};
    DrawResultPage(30, 30, 260, 140, t.heading, std::vector<std::string>(t.completed.begin(), t.completed.end()),
                   endingRows);
    cv.PasteFrame(x, 0);
    x += FrameWidth;
    DrawResultPage(30, 30, 260, 140, t.heading, t.allDone, endingRows);
    cv.PasteFrame(x, 0);
    x += FrameWidth;
    // The status bar with a hint, then big digits, a save-file line padded
    // with the wide blank, and a high-score name being typed.
    {
        ClearFrame(0);
        RaisedBox(0, 0, 320, 32);
        const std::string h1 = Latin1(t.hint1), h2 = Latin1(t.hint2);
        DrawText(CentredX(h1), 2, h1);
        DrawText(CentredX(h2), 16, h2);
        RaisedBox(0, 40, 320, 32);
        for (int p = 1; p <= 9; ++p)
            DrawScreenImage(198 + 11 * p - 110, 45, BigDigitWidth, BigDigitHeight,
                            BigDigitGlyph(static_cast<uint8_t>('0' + (p + 3) % 10)));
        RaisedBox(20, 80, 280, 110);
        Centred(88, t.highScores);
        const std::string blank(1, static_cast<char>(WideBlankCode));
        const std::string file = Latin1(t.file);
        DrawText(36, 108, file + "1: " + blank + blank + "7%");
        DrawText(36, 122, file + "2: " + blank + "57% *");
        DrawText(36, 136, file + "3: 100% *");
        const std::string cursor(1, static_cast<char>(TextCursorCode));
        DrawText(36, 156, Latin1("WOBBERT ÇÀÉÎÕÜ-123") + cursor);
        const std::string score = "1234567";
        DrawText(284 - TextWidth(score), 156, score);
        cv.PasteFrame(x, 0);
    }
}

// Every glyph in code order, 16 to a row: left half on its own background,
// right half without background and shadow over the scene.
Canvas DrawGlyphSheet()
{
    constexpr int CellW = 22, CellH = 24, Cols = 16;
    std::vector<int> codes;
    for (int c = 1; c < 256; ++c)
        if (FindGlyph(static_cast<uint8_t>(c)).pixels)
            codes.push_back(c);
    const int fontRows = (static_cast<int>(codes.size()) + Cols - 1) / Cols;
    const int half = Cols * CellW + 8;
    const int height = fontRows * CellH + 8 + 28;
    Canvas cv(half * 2, height, 16);
    PaintScene(cv, half, 0, half, height);
    for (size_t i = 0; i < codes.size(); ++i) {
        const Glyph g = FindGlyph(static_cast<uint8_t>(codes[i]));
        const int cx = 4 + static_cast<int>(i % Cols) * CellW, cy = 4 + static_cast<int>(i / Cols) * CellH;
        const int ox = (CellW - g.width) / 2, oy = (CellH - 4 - g.height) / 2;
        PutGlyph(cv, cx + ox, cy + oy, g.pixels, g.width, g.height, false);
        PutGlyph(cv, half + cx + ox, cy + oy, g.pixels, g.width, g.height, true);
    }
    const int y = 4 + fontRows * CellH;
    for (int d = 0; d < 10; ++d) {
        const uint8_t* px = BigDigitGlyph(static_cast<uint8_t>('0' + d));
        PutGlyph(cv, 4 + d * 14, y, px, BigDigitWidth, BigDigitHeight, false);
        PutGlyph(cv, half + 4 + d * 14, y, px, BigDigitWidth, BigDigitHeight, true);
    }
    return cv;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: viewfont FONT.bin OUT_DIR [SCALE...]\n";
        return 2;
    }
    std::ifstream f(argv[1], std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (!f && !f.eof()) {
        std::cerr << "viewfont: cannot read " << argv[1] << "\n";
        return 1;
    }
    SetFontData(bytes.data(), bytes.size());
    const std::string out = argv[2];
    std::vector<int> scales;
    for (int i = 3; i < argc; ++i)
        scales.push_back(std::max(1, std::atoi(argv[i])));
    if (scales.empty())
        scales = {1, 2, 4};

    InitScreen();
    SetStatusSplit(0);
    const Canvas sheet = DrawGlyphSheet();
    std::vector<std::pair<std::string, Canvas>> pages;
    for (const LanguageTexts& t : Languages()) {
        Canvas cv(FrameWidth * 6, FrameHeight, 0);
        DrawLanguage(cv, t);
        pages.emplace_back(t.name, cv);
    }
    for (int s : scales) {
        const std::string suffix = "_" + std::to_string(s) + "x.png";
        bool ok = sheet.Write(out + "/font_glyphs" + suffix, s);
        for (const auto& [name, cv] : pages)
            ok = cv.Write(out + "/font_" + name + suffix, s) && ok;
        if (!ok) {
            std::cerr << "viewfont: cannot write into " << out << "\n";
            return 1;
        }
    }
    return 0;
}
