/*
 * Draws the menu bar and the dialogs of WindowMenus over the game's picture with Dear ImGui,
 * through either an SDL renderer or OpenGL. ImGuiLayerInit must come first, then one of the Use
 * functions; without a running driver, events and drawing do nothing. Between frames
 * ImGuiLayerEvent notes keys in the shared state L and tells whether the game may see the event.
 * ImGuiLayerDraw then builds the bar and the dialog from WindowMenus, uses up the noted keys and
 * hands clicks and closings back. The driver can be replaced while context and fonts stay.
 */
#include "platform/ImGuiLayer.h"

#include "platform/KeyMap.h"
#include "ui/TextView.h"
#include "ui/WindowMenus.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl2.h>
#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace wob {

namespace {

// Tells which pair of ImGui backends is running. It is set after both have started, so None also
// covers a start that failed half way.
enum class Driver : uint8_t { None, SdlRenderer, OpenGL };

// Font files of the DejaVu family, looked for in the usual folders.
constexpr const char* FontFolders[] = {
    "/usr/share/fonts/truetype/dejavu/",
    "/usr/share/fonts/dejavu/",
    "/usr/share/fonts/TTF/",
    "/usr/local/share/fonts/",
};
// The order has to agree with the style bits: StyleFont uses the bold and italic bits directly as
// the index of the face.
constexpr const char* FontFiles[4] = {
    "DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"};

constexpr float TextSize = 15.0f;
constexpr float LargeTextSize = 20.0f;
constexpr float TitleSize = 32.0f;

// The text viewer: 610 x 410, its panel's bevel 8 pixels wide.
constexpr float ViewerWidth = 610, ViewerHeight = 410, ViewerBevel = 8;
// The About box's client area and its parts.
constexpr float AboutWidth = 328, AboutHeight = 223;
constexpr float BevelX = 11, BevelY = 8, BevelW = 305, BevelH = 169;

// What the event side and the drawing side share. Keys are stored here as they arrive and used by
// the next drawn frame; Init and Shutdown reset the whole by assigning a fresh one.
struct LayerState {
    bool initialised = false;
    SDL_Window* window = nullptr;
    Driver driver = Driver::None;
    SDL_Renderer* renderer = nullptr;
    ImFont* text[8] = {};   // by StyleBold | StyleItalic | (StyleLarge ? 4 : 0)
    ImFont* title = nullptr;
    float fontSize = 13;     // of the menus' font
    // Keys waiting for the next frame's menus.
    char accessLetter = 0;   // a letter typed while a menu is open
    char barLetter = 0;      // Alt+letter: a menu of the bar to open
    int letterCycle = 0;     // several items share a letter: each press goes on to the next
    // A submenu chosen by its letter, opened when its parent's items are next drawn. MenuItemCount
    // stands for none.
    MenuItemId openSubmenu = MenuItemCount;
    // Set when a key press was taken, so that the text event SDL sends for the same press is kept
    // from the game too.
    bool swallowText = false;
    // As of the last drawn frame; events that arrive before the next frame are judged by it.
    bool menuOpen = false;
    bool closeRequested = false; // Esc or Enter in a dialog
    bool enterPressed = false;
    int scrollLines = 0;     // the viewer's keys: lines and pages down (up < 0),
    int scrollPages = 0;     // and -1 top, 1 bottom
    int scrollTo = 0;
    // The viewer's laid-out document.
    uint32_t laidOutSerial = 0;
    // Its pieces are offsets into the document's text, so it may only be drawn with the document
    // whose serial is laidOutSerial.
    TextLayout layout;
    uint32_t shownSerial = 0;
};

LayerState L;

ImFont* StyleFont(uint8_t style)
{
    // The large faces follow the four normal ones, so large text without bold or italic is entry
    // 4.
    const int index = (style & (StyleBold | StyleItalic)) | ((style & StyleLarge) ? 4 : 0);
    return L.text[index];
}

float StyleSize(uint8_t style) { return (style & StyleLarge) ? LargeTextSize : TextSize; }

// Measures for LayoutRichText with the same font and size that DrawDocument draws with; otherwise
// lines would break at the wrong places.
class ImGuiMeasure final : public TextMeasure {
public:
    float Width(uint8_t style, std::string_view s) const override
    {
        ImFont* f = StyleFont(style);
        // The huge maximum width and the wrap width of 0 keep ImGui from breaking the text itself.
        return f->CalcTextSizeA(StyleSize(style), 1e9f, 0.0f, s.data(), s.data() + s.size()).x;
    }
    // Rounded down to whole pixels: 15 gives 18 and 20 gives 25.
    float LineHeight(uint8_t style) const override { return std::floor(StyleSize(style) * 1.25f); }
};

ImFont* LoadFont(const char* file, float size, const ImWchar* ranges)
{
    ImGuiIO& io = ImGui::GetIO();
    for (const char* folder : FontFolders) {
        const std::string path = std::string(folder) + file;
        // The file is tried first because ImGui treats a missing font file as a programming error
        // and asserts, while here it just means going on to the next folder.
        if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
            std::fclose(f);
            ImFontConfig config;
            config.OversampleH = 2;
            config.PixelSnapH = true;
            if (ImFont* font = io.Fonts->AddFontFromFileTTF(path.c_str(), size, &config, ranges))
                return font;
        }
    }
    return nullptr;
}

void LoadFonts()
{
    // Fills every entry of L.text and L.title, so the drawing code needs no null checks.
    ImGuiIO& io = ImGui::GetIO();
    static_assert(sizeof(ImWchar) == sizeof(uint16_t), "glyph ranges are 16-bit");
    const ImWchar* ranges = reinterpret_cast<const ImWchar*>(ViewerGlyphRanges);
    // The first font loaded is the menus' and dialogs' font.
    for (int large = 0; large < 2; ++large)
        for (int face = 0; face < 4; ++face)
            L.text[large * 4 + face] = LoadFont(FontFiles[face], large ? LargeTextSize : TextSize, ranges);
    // Static because ImGui keeps the pointer, not a copy, until the font atlas is built. The 0
    // ends the list.
    static const ImWchar titleRanges[] = {0x0020, 0x007E, 0};
    L.title = LoadFont(FontFiles[1], TitleSize, titleRanges);
    // Without DejaVu, ImGui's own font stands in (it lacks accented letters).
    ImFont* fallback = L.text[0] ? L.text[0] : io.Fonts->AddFontDefault();
    L.fontSize = L.text[0] ? TextSize : 13.0f; // ImGui's own font is 13 pixels high
    // A single missing face also falls back to the regular one; the text then loses its bold or
    // slant but can still be read.
    for (ImFont*& f : L.text)
        if (!f)
            f = fallback;
    // Entry 5 is the large set's second face, bold. This has to follow the loop above, which
    // guarantees that the entry is filled; the title is then scaled up from it.
    if (!L.title)
        L.title = L.text[5];
    io.FontDefault = L.text[0];
}

// A plain look in the colours of a desktop's dialogs.
void SetStyle()
{
    // Sets all colours, so it has to come before the single ones changed below.
    ImGui::StyleColorsLight();
    ImGuiStyle& s = ImGui::GetStyle();
    s.WindowRounding = s.ChildRounding = s.FrameRounding = s.PopupRounding = 0;
    s.ScrollbarRounding = s.GrabRounding = s.TabRounding = 0;
    s.WindowBorderSize = s.PopupBorderSize = 1;
    // The vertical 3 also goes into the height that ImGuiLayerMenuBarHeight reports for the bar.
    s.FramePadding = ImVec2(6, 3);
    s.ItemSpacing = ImVec2(8, 4);
    s.DisplaySafeAreaPadding = ImVec2(0, 0);
    s.ScrollbarSize = 16;
    ImVec4* c = s.Colors;
    c[ImGuiCol_MenuBarBg] = ImVec4(0.94f, 0.94f, 0.94f, 1);
    c[ImGuiCol_PopupBg] = ImVec4(0.97f, 0.97f, 0.97f, 1);
    c[ImGuiCol_WindowBg] = ImVec4(0.94f, 0.94f, 0.94f, 1);
    c[ImGuiCol_Header] = ImVec4(0.80f, 0.91f, 1.00f, 1);
    c[ImGuiCol_HeaderHovered] = ImVec4(0.80f, 0.91f, 1.00f, 1);
    c[ImGuiCol_HeaderActive] = ImVec4(0.70f, 0.85f, 1.00f, 1);
    c[ImGuiCol_TitleBg] = ImVec4(0.82f, 0.86f, 0.92f, 1);
    c[ImGuiCol_TitleBgActive] = ImVec4(0.72f, 0.80f, 0.92f, 1);
    c[ImGuiCol_ModalWindowDimBg] = ImVec4(0, 0, 0, 0.35f);
    c[ImGuiCol_Button] = ImVec4(0.88f, 0.88f, 0.88f, 1);
    c[ImGuiCol_ButtonHovered] = ImVec4(0.80f, 0.91f, 1.00f, 1);
    c[ImGuiCol_ButtonActive] = ImVec4(0.70f, 0.85f, 1.00f, 1);
    c[ImGuiCol_Border] = ImVec4(0.55f, 0.55f, 0.55f, 1);
}

// With this flag ImGui ignores the name and looks for a popup of any kind; open menus and the
// modal dialog both count.
bool AnyPopupOpen() { return ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopup); }

char UpperLetter(SDL_Keycode sym)
{
    // SDL's key codes for letters and digits are their ASCII codes, so they run without gaps.
    // Other keys, the keypad's digits among them, give 0, which means no letter.
    if (sym >= SDLK_a && sym <= SDLK_z)
        return static_cast<char>('A' + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return static_cast<char>('0' + (sym - SDLK_0));
    return 0;
}

// ---- menus ----

// A caption without its "&" marks, into a buffer (drawn every frame, so
// nothing is allocated for it).
void CaptionText(const char* caption, char* out, size_t size)
{
    // A double mark stands for one real "&": "Cut && &Paste" becomes "Cut & Paste". A longer
    // caption is cut so that the closing 0 still fits.
    size_t n = 0;
    for (const char* p = caption; *p && n + 1 < size; ++p) {
        if (*p == '&') {
            if (p[1] != '&')
                continue;
            ++p;
        }
        out[n++] = *p;
    }
    out[n] = 0;
}

// "Caption###m<id>": the caption shown, an id that stays the same in every
// language.
void ItemLabel(char* out, size_t size, const MenuItemDef& item, int language)
{
    char text[128];
    CaptionText(item.captions[language], text, sizeof text);
    std::snprintf(out, size, "%s###m%d", text, static_cast<int>(item.id));
}

// Underlines the access letter of a caption drawn with its text from `at`
// (into the draw list of the menu that shows the caption).
void UnderlineAccessLetter(ImDrawList* dl, const char* caption, ImVec2 at, bool enabled)
{
    // The offset counts bytes in the caption without its marks. For "E&xit" it is 1, and the line
    // runs from the end of "E" to the end of "Ex".
    const int offset = MenuAccessOffset(caption);
    if (offset < 0)
        return;
    char text[128];
    CaptionText(caption, text, sizeof text);
    if (offset >= static_cast<int>(std::strlen(text)))
        return;
    const char* letter = text + offset;
    const char* letterEnd = letter + 1;
    // Steps over UTF-8 continuation bytes, so an accented letter of two bytes is underlined as a
    // whole.
    while (*letterEnd && (static_cast<uint8_t>(*letterEnd) & 0xC0) == 0x80)
        ++letterEnd;
    const float x0 = at.x + ImGui::CalcTextSize(text, letter).x;
    const float x1 = at.x + ImGui::CalcTextSize(text, letterEnd).x;
    // The half pixels cancel out below: with the text at 3 and a font of 15, y is 17.5 and the
    // line fills exactly the pixel row from 17 to 18.
    const float y = std::floor(at.y + ImGui::GetFontSize()) - 0.5f;
    const ImU32 colour = ImGui::GetColorU32(enabled ? ImGuiCol_Text : ImGuiCol_TextDisabled);
    dl->AddRectFilled(ImVec2(x0, y - 0.5f), ImVec2(x1, y + 0.5f), colour);
}

// Carried through one frame's drawing of the bar. A chosen item is only noted in clicked, and
// DrawMenuBar acts on it once the whole bar is drawn.
struct MenuDrawing {
    WindowMenus& menus;
    const TMainMenu& bar;
    int language;
    MenuItemId clicked = MenuItemCount;
};

void DrawMenuLevel(MenuDrawing& d, uint8_t parent, bool& levelOpen);

// The items of an open menu; when none of its submenus is open, a typed
// access letter acts on them.
void DrawOpenMenu(MenuDrawing& d, MenuItemId menu)
{
    // The items are drawn first, and that call comes back here for an open submenu. The innermost
    // open menu therefore gets the letter, and the menus around it leave it alone.
    bool submenuOpen = false;
    DrawMenuLevel(d, menu, submenuOpen);
    if (submenuOpen || !L.accessLetter)
        return;
    const char letter = L.accessLetter;
    L.accessLetter = 0;
    MenuItemId matches[MenuItemCount];
    int count = 0;
    for (const MenuItemDef& item : MenuItems)
        if (item.parent == menu && item.kind != MenuItemKind::Separator && d.bar.visible[item.id] &&
            d.bar.enabled[item.id] && MenuAccessLetter(item.captions[d.language]) == letter)
            matches[count++] = item.id;
    if (count == 0)
        return;
    if (count > 1) {
        // Shared letters move the highlight from one item to the next.
        const MenuItemId target = matches[L.letterCycle++ % count];
        char label[160];
        ItemLabel(label, sizeof label, MenuItems[target], d.language);
        // The id is formed from the same label inside the same menu window as in DrawMenuLevel, or
        // the focus would land on nothing. MenuItems is indexed by item id, so its order has to
        // follow the ids.
        ImGui::SetFocusID(ImGui::GetID(label), ImGui::GetCurrentWindow());
        GImGui->NavDisableHighlight = false;
        // Keeps a mouse resting over another item from taking the highlight back.
        GImGui->NavDisableMouseHover = true;
        return;
    }
    L.letterCycle = 0;
    const MenuItemDef& item = MenuItems[matches[0]];
    if (item.kind == MenuItemKind::Menu) {
        // This menu's items have already been drawn in this frame, so the submenu opens in the
        // next one.
        L.openSubmenu = item.id;
    } else {
        d.clicked = item.id;
        ImGui::CloseCurrentPopup();
    }
}

void DrawMenuLevel(MenuDrawing& d, uint8_t parent, bool& levelOpen)
{
    const bool horizontal = parent == NoMenuParent;
    for (const MenuItemDef& item : MenuItems) {
        if (item.parent != parent || !d.bar.visible[item.id])
            continue;
        const bool enabled = d.bar.enabled[item.id];
        const char* caption = item.captions[d.language];
        if (item.kind == MenuItemKind::Separator) {
            ImGui::Separator();
            continue;
        }
        char label[160];
        ItemLabel(label, sizeof label, item, d.language);
        // Taken before BeginMenu, which makes the opened menu the current window; the underline
        // belongs to the menu that shows the caption.
        ImDrawList* dl = ImGui::GetWindowDrawList();
        // The text position has to be read before the item is drawn, because drawing moves the
        // cursor on.
        ImVec2 textAt = ImGui::GetCursorScreenPos();
        textAt.y += ImGui::GetCurrentWindow()->DC.CurrLineTextBaseOffset;
        if (horizontal)
            textAt.x += std::floor(ImGui::GetStyle().ItemSpacing.x * 0.5f);
        // A menu is opened by the mouse through ImGui, or by a letter: barLetter on the bar,
        // openSubmenu at any level.
        if (item.kind == MenuItemKind::Menu) {
            const bool wanted = (horizontal && L.barLetter && MenuAccessLetter(caption) == L.barLetter) ||
                                L.openSubmenu == item.id;
            if (wanted && enabled && !ImGui::IsPopupOpen(label)) {
                ImGui::OpenPopup(label);
                GImGui->NavDisableHighlight = false;
            }
            // The request is used up even when the menu is disabled, so it cannot open the menu
            // later.
            if (wanted) {
                L.barLetter = 0;
                L.openSubmenu = MenuItemCount;
            }
            const bool open = ImGui::BeginMenu(label, enabled);
            UnderlineAccessLetter(dl, caption, textAt, enabled);
            if (open) {
                levelOpen = true;
                DrawOpenMenu(d, item.id);
                ImGui::EndMenu();
            }
        } else {
            // ImGui merely shows this text. The key itself is handled by HandleShortcut in
            // ImGuiLayerEvent.
            const char* shortcut = item.shortcut.text;
            if (ImGui::MenuItem(label, shortcut, d.bar.checked[item.id], enabled))
                d.clicked = item.id;
            UnderlineAccessLetter(dl, caption, textAt, enabled);
        }
    }
}

void DrawMenuBar(WindowMenus& menus)
{
    const int language = menus.InstalledBar();
    if (language < 0 || language > 5) {
        // Without a bar the letter is dropped, so that it does not open a menu when a bar is
        // installed later.
        L.barLetter = 0;
        return;
    }
    if (!ImGui::BeginMainMenuBar())
        return;
    MenuDrawing d{menus, menus.Bar(language), language};
    bool anyOpen = false;
    DrawMenuLevel(d, NoMenuParent, anyOpen);
    ImGui::EndMainMenuBar();
    // A letter lasts one frame, whether or not a menu answered to it.
    L.barLetter = 0;
    if (!anyOpen) {
        L.accessLetter = 0;
        L.letterCycle = 0;
    }
    // Comes last because d refers to the bar's own data, which a click may change, for instance by
    // installing another bar.
    if (d.clicked != MenuItemCount)
        menus.Click(d.clicked);
}

// ---- dialogs ----

void CentreNextWindow(ImVec2 size)
{
    // Whole pixels keep the text sharp. A viewer of 610 x 410 in a window of 800 x 600 is placed
    // at 95, 95.
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(std::floor((display.x - size.x) / 2), std::floor((display.y - size.y) / 2)),
                            ImGuiCond_Always);
}

void DrawBevel(ImDrawList* dl, ImVec2 a, ImVec2 b, bool sunken, float width)
{
    // Strips of whole pixels, the bottom-right ones first so that the
    // top-left ones win in the corners.
    const ImU32 light = IM_COL32(255, 255, 255, 255);
    const ImU32 dark = IM_COL32(128, 128, 128, 255);
    const ImU32 topLeft = sunken ? dark : light;
    const ImU32 bottomRight = sunken ? light : dark;
    // Ring i lies i pixels inside the rectangle from a up to, but not including, b.
    for (float i = 0; i < width; ++i) {
        dl->AddRectFilled(ImVec2(a.x + i, b.y - 1 - i), ImVec2(b.x - i, b.y - i), bottomRight);
        dl->AddRectFilled(ImVec2(b.x - 1 - i, a.y + i), ImVec2(b.x - i, b.y - i), bottomRight);
        // The top and left strips end one pixel short, so the top-right and bottom-left corners
        // keep the colour of the bottom-right strips.
        dl->AddRectFilled(ImVec2(a.x + i, a.y + i), ImVec2(b.x - 1 - i, a.y + i + 1), topLeft);
        dl->AddRectFilled(ImVec2(a.x + i, a.y + i), ImVec2(a.x + i + 1, b.y - 1 - i), topLeft);
    }
}

void DrawMessageIcon(DialogKind kind)
{
    const ImVec2 p = ImGui::GetCursorScreenPos();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 c(p.x + 16, p.y + 16);
    if (kind == DialogKind::Error) {
        dl->AddCircleFilled(c, 15, IM_COL32(200, 30, 30, 255), 32);
        dl->AddLine(ImVec2(c.x - 6, c.y - 6), ImVec2(c.x + 6, c.y + 6), IM_COL32_WHITE, 3);
        dl->AddLine(ImVec2(c.x + 6, c.y - 6), ImVec2(c.x - 6, c.y + 6), IM_COL32_WHITE, 3);
    } else {
        dl->AddCircleFilled(c, 15, IM_COL32(30, 90, 200, 255), 32);
        dl->AddCircleFilled(ImVec2(c.x, c.y - 7), 2.2f, IM_COL32_WHITE, 12);
        dl->AddRectFilled(ImVec2(c.x - 1.5f, c.y - 2), ImVec2(c.x + 1.5f, c.y + 9), IM_COL32_WHITE);
    }
    // Shapes in a draw list take no room in the layout; this reserves the icon's square so that
    // the text starts beside it.
    ImGui::Dummy(ImVec2(32, 32));
}

// The OK button: also Enter; Esc closes the box as well.
bool OkButton(ImVec2 size)
{
    const bool clicked = ImGui::Button("OK", size);
    // The focus is given once, when the box appears; doing it in later frames would pull the focus
    // back to the button.
    if (ImGui::IsWindowAppearing())
        ImGui::SetItemDefaultFocus();
    return clicked;
}

void DrawMessageBox(const OpenDialog& dialog, bool& close)
{
    DrawMessageIcon(dialog.kind);
    ImGui::SameLine(0, 14);
    ImGui::BeginGroup();
    ImGui::Dummy(ImVec2(0, 6));
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 380);
    ImGui::TextUnformatted(dialog.text.c_str());
    ImGui::PopTextWrapPos();
    ImGui::EndGroup();
    ImGui::Dummy(ImVec2(0, 6));
    // Centres the button: with 395 pixels of content it moves in by 160. A box narrower than the
    // button leaves it at the left edge.
    const float width = ImGui::GetWindowContentRegionMax().x - ImGui::GetWindowContentRegionMin().x;
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, (width - 75) / 2));
    // close is never set to false here, since it may already be true from Esc.
    if (OkButton(ImVec2(75, 25)) || L.enterPressed)
        close = true;
}

void DrawDocument(const OpenDialog& dialog)
{
    const ImU32 ink = IM_COL32(0, 0, 0, 255);
    const float width = ImGui::GetContentRegionAvail().x - 8;
    // Laying out measures all the text, so it is done again only for another document or a changed
    // width, not in each frame.
    if (L.laidOutSerial != dialog.serial || L.layout.width != width) {
        ImGuiMeasure measure;
        LayoutRichText(dialog.document, width, measure, L.layout);
        L.laidOutSerial = dialog.serial;
    }
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    // Top and bottom are in the document's own coordinates, like the pieces' y, while origin
    // already moves with the scrolling.
    const float top = ImGui::GetScrollY();
    const float bottom = top + ImGui::GetWindowHeight();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const char* text = dialog.document.text.c_str();
    for (const PlacedText& p : L.layout.pieces) {
        const float size = StyleSize(p.style);
        // Skips what is out of view. The 1.3 leaves room below the letters for tails and
        // underlines: a piece of size 15 at y 100 is dropped once the view starts below 119.5.
        if (p.y + size * 1.3f < top || p.y > bottom)
            continue;
        const ImVec2 at(origin.x + 4 + p.x, origin.y + p.y);
        const char* b = text + p.start;
        const char* e = b + p.length;
        ImFont* font = StyleFont(p.style);
        dl->AddText(font, size, at, ink, b, e);
        if (p.style & StyleUnderline) {
            const float w = font->CalcTextSizeA(size, 1e9f, 0, b, e).x;
            const float y = std::floor(at.y + size) + 0.5f;
            dl->AddLine(ImVec2(at.x, y), ImVec2(at.x + w, y), ink);
        }
    }
    // Claims the full height, skipped pieces included; the scroll bar's range comes from this.
    ImGui::Dummy(ImVec2(width, L.layout.height + 8));
}

void ScrollViewer()
{
    // The keys that page through the document, as they came in since the
    // last frame.
    const float line = std::floor(TextSize * 1.25f);
    // A page leaves one line of the old view visible: a view 300 high moves by 282. In a very low
    // window it still moves by a line.
    const float page = std::max(line, ImGui::GetWindowHeight() - line);
    float y = ImGui::GetScrollY() + L.scrollLines * line * 2 + L.scrollPages * page;
    // Home and End win over line and page keys that came in the same frame.
    if (L.scrollTo < 0)
        y = 0;
    else if (L.scrollTo > 0)
        y = ImGui::GetScrollMaxY();
    L.scrollLines = L.scrollPages = L.scrollTo = 0;
    y = std::clamp(y, 0.0f, ImGui::GetScrollMaxY());
    // Set only on a change, so that the mouse wheel and the scroll bar keep control when no key
    // was pressed.
    if (y != ImGui::GetScrollY())
        ImGui::SetScrollY(y);
}

void DrawViewer(const OpenDialog& dialog)
{
    // The panel's bevel around a white, borderless page with its scroll bar.
    const ImVec2 a = ImGui::GetCursorScreenPos();
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    const ImVec2 b(a.x + avail.x, a.y + avail.y);
    DrawBevel(ImGui::GetWindowDrawList(), a, b, false, ViewerBevel);
    ImGui::SetCursorScreenPos(ImVec2(a.x + ViewerBevel, a.y + ViewerBevel));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32_WHITE);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    // ImGui's own key navigation is off for the page, so the arrows do not act twice. ScrollViewer
    // has to run inside this child, because it reads and sets the current window's scroll
    // position.
    ImGui::BeginChild("##page", ImVec2(avail.x - 2 * ViewerBevel, avail.y - 2 * ViewerBevel), false,
                      ImGuiWindowFlags_AlwaysVerticalScrollbar | ImGuiWindowFlags_NoNav);
    ScrollViewer();
    DrawDocument(dialog);
    ImGui::EndChild();
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
}

void DrawAbout(const OpenDialog& dialog, bool& close)
{
    const ImVec2 o = ImGui::GetCursorScreenPos();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // A sunken line with a raised one just inside it gives the look of an engraved groove.
    DrawBevel(dl, ImVec2(o.x + BevelX, o.y + BevelY), ImVec2(o.x + BevelX + BevelW, o.y + BevelY + BevelH), true, 1);
    DrawBevel(dl, ImVec2(o.x + BevelX + 1, o.y + BevelY + 1),
              ImVec2(o.x + BevelX + BevelW - 1, o.y + BevelY + BevelH - 1), false, 1);
    // The title twice: grey behind, black in front, for a shadow.
    static const char Title[] = "WOBBERT II";
    dl->AddText(L.title, TitleSize, ImVec2(o.x + 83, o.y + 18), IM_COL32(128, 128, 128, 255), Title);
    dl->AddText(L.title, TitleSize, ImVec2(o.x + 81, o.y + 16), IM_COL32(0, 0, 0, 255), Title);
    // The version and the notice, centred over the bevel's inside.
    const float left = o.x + BevelX + 2, width = BevelW - 4;
    // The inside is 301 wide, so a text 101 wide starts 100 pixels in.
    auto centred = [&](const std::string& s, float y) {
        const float w = ImGui::CalcTextSize(s.c_str()).x;
        dl->AddText(ImVec2(std::floor(left + (width - w) / 2), o.y + y), IM_COL32(0, 0, 0, 255), s.c_str());
    };
    centred(dialog.text, 84);
    centred(dialog.notice, 132);
    ImGui::SetCursorScreenPos(ImVec2(o.x + 126, o.y + 188));
    if (OkButton(ImVec2(75, 25)) || L.enterPressed)
        close = true;
    // Stretches the content to the full client area, since the parts above were placed at fixed
    // points.
    ImGui::SetCursorScreenPos(ImVec2(o.x, o.y + AboutHeight));
    ImGui::Dummy(ImVec2(AboutWidth, 0));
}

void DrawDialog(WindowMenus& menus)
{
    // WindowMenus owns the dialog and gives a new one another serial. L.shownSerial remembers
    // which one ImGui's popup was opened for; 0 means none.
    const OpenDialog& dialog = menus.Dialog();
    static const char PopupId[] = "###dialog";
    if (dialog.kind == DialogKind::Closed) {
        L.shownSerial = 0;
        return;
    }
    char title[256];
    // ImGui forms the id from "###" onwards, so this title and PopupId name the same popup
    // whatever the caption says.
    std::snprintf(title, sizeof title, "%s###dialog", dialog.caption.c_str());
    if (L.shownSerial != dialog.serial) {
        // A new dialog (perhaps in place of another): open it afresh.
        if (L.shownSerial != 0 && ImGui::IsPopupOpen(PopupId))
            ImGui::ClosePopupToLevel(0, true);
        ImGui::OpenPopup(PopupId);
        L.shownSerial = dialog.serial;
    }

    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoResize |
                             ImGuiWindowFlags_NoMove;
    bool keepOpen = true;
    bool* closeBox = nullptr;
    int pushedVars = 0;
    switch (dialog.kind) {
    case DialogKind::TextViewer: {
        // In a game window smaller than the viewer, the viewer shrinks to fit.
        const ImVec2 size(std::min(ViewerWidth, display.x), std::min(ViewerHeight, display.y));
        ImGui::SetNextWindowSize(size, ImGuiCond_Always);
        CentreNextWindow(size);
        closeBox = &keepOpen;
        break;
    }
    case DialogKind::About: {
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
        ++pushedVars;
        // AboutHeight is the client area alone; the title bar is added, 21 pixels with the 15
        // pixel font, making 244.
        const ImVec2 size(AboutWidth, AboutHeight + ImGui::GetFrameHeight());
        ImGui::SetNextWindowSize(size, ImGuiCond_Always);
        CentreNextWindow(size);
        flags |= ImGuiWindowFlags_NoScrollbar;
        break;
    }
    default:
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(14, 12));
        ++pushedVars;
        flags |= ImGuiWindowFlags_AlwaysAutoResize;
        // The box sizes itself to its text, so its size is not known here. The pivot of 0.5 puts
        // its middle, not its corner, at the centre.
        ImGui::SetNextWindowPos(ImVec2(display.x / 2, display.y / 2), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
        break;
    }

    // Starts from Esc, which closes all kinds of dialog; the drawing functions can only add a
    // reason to close.
    bool close = L.closeRequested;
    if (ImGui::BeginPopupModal(title, closeBox, flags)) {
        switch (dialog.kind) {
        case DialogKind::TextViewer: DrawViewer(dialog); break;
        case DialogKind::About: DrawAbout(dialog, close); break;
        default: DrawMessageBox(dialog, close); break;
        }
        if (!keepOpen)
            close = true;
        if (close)
            ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    } else if (!keepOpen) {
        // ImGui answers false in the very frame the title bar's close box is clicked, so that
        // click is caught here.
        close = true;
    }
    // The count differs by kind, 0 for the viewer and 1 for the others, and has to match the
    // pushes or ImGui's style stack goes wrong.
    ImGui::PopStyleVar(pushedVars);
    if (close) {
        L.shownSerial = 0;
        // Comes after the last use of dialog, which refers to the data being closed.
        menus.CloseDialog();
    }
}

void RenderThroughDriver()
{
    ImDrawData* data = ImGui::GetDrawData();
    if (L.driver == Driver::OpenGL) {
        ImGui_ImplOpenGL2_RenderDrawData(data);
        return;
    }
    // The game's picture may be drawn with a logical size or scale; ImGui
    // draws in window pixels, so those are set aside for it.
    int logicalW = 0, logicalH = 0;
    float scaleX = 1, scaleY = 1;
    SDL_Rect viewport;
    SDL_RenderGetLogicalSize(L.renderer, &logicalW, &logicalH);
    SDL_RenderGetScale(L.renderer, &scaleX, &scaleY);
    SDL_RenderGetViewport(L.renderer, &viewport);
    SDL_RenderSetLogicalSize(L.renderer, 0, 0);
    ImGui_ImplSDLRenderer_RenderDrawData(data);
    // Setting a logical size makes SDL work out scale and viewport by itself, so these are put
    // back by hand only when there was no logical size.
    if (logicalW > 0 && logicalH > 0) {
        SDL_RenderSetLogicalSize(L.renderer, logicalW, logicalH);
    } else {
        SDL_RenderSetScale(L.renderer, scaleX, scaleY);
        SDL_RenderSetViewport(L.renderer, &viewport);
    }
}

} // namespace

bool ImGuiLayerInit()
{
    if (L.initialised)
        return true;
    IMGUI_CHECKVERSION();
    if (!ImGui::CreateContext())
        return false;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // nothing of ImGui's own is written beside the game
    io.LogFilename = nullptr;
    // The window decides where the mouse cursor shows.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    // Has to come before LoadFonts, which stores its fonts in L.
    L = LayerState();
    SetStyle();
    LoadFonts();
    L.initialised = true;
    return true;
}

void ImGuiLayerShutdown()
{
    if (!L.initialised)
        return;
    // The backends keep their data in the ImGui context, so they go first.
    ImGuiLayerReleaseDriver();
    ImGui::DestroyContext();
    L = LayerState();
}

bool ImGuiLayerUseRenderer(SDL_Window* window, SDL_Renderer* renderer)
{
    if (!L.initialised || !window || !renderer)
        return false;
    // Releasing first lets the window switch drivers with a single call. It does nothing when no
    // driver runs.
    ImGuiLayerReleaseDriver();
    L.window = window;
    if (!ImGui_ImplSDL2_InitForSDLRenderer(window))
        return false;
    // A failure here undoes the first half. L.driver is still None then, so the layer stays quiet
    // instead of drawing with half a backend.
    if (!ImGui_ImplSDLRenderer_Init(renderer)) {
        ImGui_ImplSDL2_Shutdown();
        return false;
    }
    L.renderer = renderer;
    L.driver = Driver::SdlRenderer;
    return true;
}

bool ImGuiLayerUseOpenGL(SDL_Window* window, void* glContext)
{
    if (!L.initialised || !window || !glContext)
        return false;
    ImGuiLayerReleaseDriver();
    L.window = window;
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext))
        return false;
    if (!ImGui_ImplOpenGL2_Init()) {
        ImGui_ImplSDL2_Shutdown();
        return false;
    }
    L.driver = Driver::OpenGL;
    return true;
}

void ImGuiLayerReleaseDriver()
{
    // Has to run while the renderer or GL context still exists, because the backend frees its font
    // texture there. The parts go in the reverse order of their start.
    switch (L.driver) {
    case Driver::SdlRenderer:
        ImGui_ImplSDLRenderer_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        break;
    case Driver::OpenGL:
        ImGui_ImplOpenGL2_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        break;
    case Driver::None:
        break;
    }
    L.driver = Driver::None;
    L.renderer = nullptr;
    L.window = nullptr;
}

bool ImGuiLayerEvent(const SDL_Event& event, WindowMenus& menus)
{
    if (!L.initialised || L.driver == Driver::None)
        return false;
    // ImGui gets each event before it is decided who else may see it, so its own key and mouse
    // state stays complete.
    ImGui_ImplSDL2_ProcessEvent(&event);
    const bool dialog = menus.DialogOpen();
    const bool menuOpen = !dialog && L.menuOpen;
    switch (event.type) {
    case SDL_KEYDOWN: {
        const SDL_Keysym& key = event.key.keysym;
        // A dialog takes all key presses. They are only noted here, and DrawDialog acts on them in
        // the next frame.
        if (dialog) {
            const bool viewer = menus.Dialog().kind == DialogKind::TextViewer;
            switch (key.sym) {
            case SDLK_ESCAPE: L.closeRequested = true; break;
            case SDLK_RETURN:
            case SDLK_KP_ENTER: L.enterPressed = !viewer; break;
            // viewer counts as 1 or 0, so several presses between two frames add up and other
            // dialogs ignore the key.
            case SDLK_DOWN: L.scrollLines += viewer; break;
            case SDLK_UP: L.scrollLines -= viewer; break;
            case SDLK_PAGEDOWN:
            case SDLK_SPACE: L.scrollPages += viewer; break;
            case SDLK_PAGEUP: L.scrollPages -= viewer; break;
            case SDLK_HOME: L.scrollTo = viewer ? -1 : 0; break;
            case SDLK_END: L.scrollTo = viewer ? 1 : 0; break;
            default: break;
            }
            return true;
        }
        if (menuOpen) {
            // A key that is no letter stores 0 and so replaces a letter still waiting. ImGui
            // handles the arrows, Enter and Esc in menus itself.
            if (!(key.mod & KMOD_CTRL))
                L.accessLetter = UpperLetter(key.sym);
            L.swallowText = true;
            return true;
        }
        const bool alt = key.mod & KMOD_ALT, ctrl = key.mod & KMOD_CTRL, shift = key.mod & KMOD_SHIFT;
        // Ctrl together with Alt is left out, since AltGr can arrive as that pair when a character
        // is typed.
        if (alt && !ctrl && menus.InstalledBar() >= 0) {
            const char letter = UpperLetter(key.sym);
            const int language = menus.InstalledBar();
            for (const MenuItemDef& item : MenuItems)
                if (letter && item.parent == NoMenuParent && menus.Bar(language).visible[item.id] &&
                    MenuAccessLetter(item.captions[language]) == letter) {
                    // The key is taken even when the menu is disabled; DrawMenuLevel then uses up
                    // the letter without opening anything.
                    L.barLetter = letter;
                    L.swallowText = true;
                    return true;
                }
        }
        const uint8_t modifiers = (ctrl ? ModCtrl : 0) | (shift ? ModShift : 0) | (alt ? ModAlt : 0);
        if (menus.HandleShortcut(VirtualKeyFromSdlKey(key.sym), modifiers)) {
            L.swallowText = true;
            return true;
        }
        // A taken key such as F1 sends no text event and leaves the flag set. Clearing it here
        // keeps the next typed character from being lost.
        L.swallowText = false;
        return false;
    }
    case SDL_KEYUP:
        // Releases are passed on even with a menu open, so the game learns that a key held since
        // before has been let go.
        return false;
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
        if (dialog || menuOpen || L.swallowText) {
            L.swallowText = false;
            return true;
        }
        return false;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
        return dialog || menuOpen || ImGui::GetIO().WantCaptureMouse;
    default:
        return false;
    }
}

void ImGuiLayerDraw(WindowMenus& menus)
{
    if (!L.initialised || L.driver == Driver::None)
        return;
    ImGuiIO& io = ImGui::GetIO();
    // Keyboard navigation only while a menu or dialog has the keys, so that
    // Alt alone or the arrows never wander into the bar during play.
    const bool keys = menus.DialogOpen() || L.menuOpen || L.barLetter;
    // barLetter counts as well, so that navigation is already on in the frame in which Alt+letter
    // opens its menu.
    if (keys)
        io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    else
        io.ConfigFlags &= ~ImGuiConfigFlags_NavEnableKeyboard;

    // The backends start their frame first: the SDL one supplies the window size, time and mouse
    // that ImGui::NewFrame works with.
    if (L.driver == Driver::OpenGL)
        ImGui_ImplOpenGL2_NewFrame();
    else
        ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    // The bar comes before the dialog, so a dialog opened by a menu click can appear in the same
    // frame.
    DrawMenuBar(menus);
    DrawDialog(menus);
    // Cleared even when no dialog used them, so that an old Enter cannot close a dialog opened
    // later.
    L.closeRequested = false;
    L.enterPressed = false;
    // To ImGui the modal dialog is a popup too, so it is ruled out before an open popup counts as
    // a menu.
    L.menuOpen = !menus.DialogOpen() && AnyPopupOpen();

    // The mouse cursor shows over the bar, the menus and the dialogs only.
    const bool cursor = menus.DialogOpen() || L.menuOpen || io.WantCaptureMouse;
    // Asks SDL first and changes the cursor only when its state differs.
    if ((SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE) != cursor)
        SDL_ShowCursor(cursor ? SDL_ENABLE : SDL_DISABLE);

    ImGui::Render();
    RenderThroughDriver();
}

bool ImGuiLayerMenuOpen() { return L.initialised && L.menuOpen; }

int ImGuiLayerMenuBarHeight()
{
    if (!L.initialised)
        return 0;
    // The font's height plus the padding above and below: 15 + 2 * 3 = 21, or 19 with ImGui's own
    // font. No driver has to be running for it.
    return static_cast<int>(std::ceil(L.fontSize + ImGui::GetStyle().FramePadding.y * 2));
}

bool OpenWebPageInBrowser(const std::string& address)
{
    // Handed to the desktop as an address, never through a shell.
    if (!IsWebAddress(address))
        return false;
    // True means that the desktop took the request, not that the page has opened.
    return SDL_OpenURL(address.c_str()) == 0;
}

} // namespace wob
