// The path edit tool's page (12081): the edit modes, the one-shot node actions and the path
// commands as buttons whose pressed one is the document's path mode, the document's path
// collections, and the node options. GUI thread only.
#pragma once
#include "platform/base/types.h"

inline constexpr UINT PAGE_PATH_EDIT = 12081;
// The modes and actions. 350 edits the nodes, 351 draws; 352 and 369 are modes too; the others
// act once and the mode goes back (353 to 351; 354 and the node actions to 350; 355, 370, 371
// and 372 to the mode before).
inline constexpr int PATH_MODE_NODES = 350, PATH_MODE_DRAW = 351, PATH_MODE_352 = 352,
                     PATH_TO_DRAW = 353, PATH_TO_NODES = 354, PATH_355 = 355, PATH_MODE_369 = 369,
                     PATH_370 = 370, PATH_371 = 371, PATH_372 = 372;
inline constexpr int PAGE_PATH_LIST = 356, PAGE_PATH_VALUE = 374, PAGE_PATH_FLAG = 379;
inline constexpr int PATH_BUTTONS = 20;
// The buttons in the order of their tool tips, strings 6650-6669; 0-terminated.
inline constexpr int kPathButtons[PATH_BUTTONS + 1] = {350, 351, 352, 353, 354, 355, 369,
                                                       370, 371, 372, 357, 358, 359, 360,
                                                       361, 367, 362, 363, 364, 365, 0};

// The button drawn pressed: the active document's path mode, 0 without a document.
int PathEditPressedButton();

// The mode after a click of `button` once the tool has acted, `before` the mode it replaced.
int PathModeAfter(int button, int before);

INT_PTR ToolPage12081Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
extern HWND g_page12081;
