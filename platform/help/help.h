// The help engine behind WinHelpA: topics are HTML pages in the help file's page folder, opened
// in the desktop's browser (xdg-open, started with an argument vector, never a shell), and the
// What's This texts of controls come from the resource module of the window that asks, shown
// in a small pop-up beside the pointer until the next click. Training cards and the caption's
// help button are not served.
#pragma once
#include <string>
#include <vector>

#include "platform/base/types.h"

#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_CONTEXTMENU 0x000A
#define HELP_FINDER 0x000B
#define HELP_WM_HELP 0x000C

// The resource type of the pop-up texts: one resource a help context, named by its id, holding
// the text in UTF-8 (a terminating zero is not needed).
inline constexpr UINT RT_HELP_TEXT = 4097;

// HELP_CONTEXT: the topic page of context id `data`. HELP_FINDER: the contents page. A help
// file "folder/name.ext" keeps its pages in "folder/name/", page "<id>.html" for a topic and
// "index.html" for the contents. FALSE without a help file; FALSE, after a message box that says
// so, when the page is not there or the browser cannot be started.
// HELP_WM_HELP and HELP_CONTEXTMENU: `data` points to pairs of 32-bit values (control id, help
// context id) ended by a control id of 0; a table in a resource is read no further than the
// resource's end. The pop-up shows the text of the context paired with `window`'s control id,
// or the engine's own text when the table has none or the context has no text.
// HELP_QUIT closes the pop-up. Other commands answer FALSE.
BOOL WinHelpA(HWND window, LPCSTR helpFile, UINT command, ULONG_PTR data);

// The page the engine opens for a topic (contextId) or, with `contents`, for the contents.
std::string HelpPagePath(LPCSTR helpFile, DWORD contextId, bool contents);

// The pop-up shown now (its text is its window text), or 0.
HWND HelpPopupWindow();

// Tests: while a recorder is set, the programs the engine would start are recorded as
// argument vectors, not started, and answered with startResult; the texts of the message boxes
// are recorded, not shown; the texts of the pop-ups are recorded too (the pop-ups still show).
// Pages count as there unless checkPages is set. Null goes back to starting programs.
struct HelpRecorder {
  std::vector<std::vector<std::string>> starts;
  std::vector<std::string> messages;
  std::vector<std::string> popups;
  BOOL startResult = TRUE;
  bool checkPages = false;
};
void HelpSetRecorder(HelpRecorder* recorder);
