// The property bar's commands of the image stamp tool's image list: choose a list file, put the
// tool's use of the list back to its defaults, make a list of the selected objects; each with
// the button state it shows. They do nothing while another tool is current. GUI thread only.
#pragma once
#include "platform/base/types.h"

class CCmdUI;

// The first two ids (res/ids.lrc) are a range; the third stands alone.
inline constexpr UINT CMD_NIB_LIST_BROWSE = 34409, CMD_NIB_LIST_RESET = 34410,
                      CMD_NIB_LIST_FROM_OBJECTS = 35196;

void NibListCommand(UINT id);
// Enabled while the image stamp tool is current; the list of the selected objects also needs
// an active document, not of the ink mode, with an object selected.
void NibListUpdate(CCmdUI* ui);
