#pragma once
// Dear ImGui over the game's picture: the window's menu bar (windowed only),
// the modal message boxes, the text viewer of the help documents and the
// About box, drawn through whichever driver runs (SDL_Renderer for
// "DirectX", OpenGL 2 for "OpenGL").
//
// The window calls, in this order:
//   ImGuiLayerInit()                          once, at start-up
//   ImGuiLayerUseRenderer(window, renderer) / ImGuiLayerUseOpenGL(window, context)
//                                             after each driver start
//   ImGuiLayerEvent(event, menus)             for every SDL event; when it
//                                             answers true the game must not
//                                             see the event
//   ImGuiLayerDraw(menus)                     every shown frame, after the
//                                             game's picture is drawn and
//                                             before it is presented
//   ImGuiLayerReleaseDriver()                 before each driver release
//   ImGuiLayerShutdown()                      at the end
#include <cstdint>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace wob {

class WindowMenus;

// Sets up Dear ImGui and its fonts (DejaVu Sans, Latin-1 and the
// Windows-1252 punctuation). False when ImGui cannot start.
bool ImGuiLayerInit();
void ImGuiLayerShutdown();

// The window may be a new one each time (a driver switch may need one).
bool ImGuiLayerUseRenderer(SDL_Window* window, SDL_Renderer* renderer);
bool ImGuiLayerUseOpenGL(SDL_Window* window, void* glContext);
void ImGuiLayerReleaseDriver();

// Mouse and keys for the menus and dialogs, the menu shortcuts and the
// access letters (Alt+letter opens a menu of the bar; a letter picks an
// item of the open menu). While a menu or a dialog is open every key press
// belongs to it; key releases always reach the game too, so no key stays
// held.
bool ImGuiLayerEvent(const SDL_Event& event, WindowMenus& menus);

// One frame of the menus and dialogs, drawn through the running driver.
void ImGuiLayerDraw(WindowMenus& menus);

// A menu of the bar is dropped down: the game waits, as it does while a
// dialog is open.
bool ImGuiLayerMenuOpen();

// Height in pixels of the menu bar (the window keeps this much room above
// the game's picture while a bar is installed).
int ImGuiLayerMenuBarHeight();

// Opens a web address (only http:// or https://) in the desktop's browser.
bool OpenWebPageInBrowser(const std::string& address);

} // namespace wob
