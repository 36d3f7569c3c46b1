// Cursors and icons: the system's shapes by id, pictures of a resource module, the cursor
// shown (and how often it is hidden), drawing icons. A system cursor or icon belongs to the
// layer and is never destroyed; a loaded one lives until DestroyCursor or DestroyIcon.
#pragma once
#include "platform/gdi/gdi_types.h"
#include "platform/user/messages.h"

#define IDC_ARROW MAKEINTRESOURCEA(32512)
#define IDC_IBEAM MAKEINTRESOURCEA(32513)
#define IDC_WAIT MAKEINTRESOURCEA(32514)
#define IDC_CROSS MAKEINTRESOURCEA(32515)
#define IDC_UPARROW MAKEINTRESOURCEA(32516)
#define IDC_SIZENWSE MAKEINTRESOURCEA(32642)
#define IDC_SIZENESW MAKEINTRESOURCEA(32643)
#define IDC_SIZEWE MAKEINTRESOURCEA(32644)
#define IDC_SIZENS MAKEINTRESOURCEA(32645)
#define IDC_SIZEALL MAKEINTRESOURCEA(32646)
#define IDC_NO MAKEINTRESOURCEA(32648)
#define IDC_HAND MAKEINTRESOURCEA(32649)
#define IDC_APPSTARTING MAKEINTRESOURCEA(32650)
#define IDC_HELP MAKEINTRESOURCEA(32651)

#define IDI_APPLICATION MAKEINTRESOURCEA(32512)
#define IDI_HAND MAKEINTRESOURCEA(32513)
#define IDI_QUESTION MAKEINTRESOURCEA(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCEA(32515)
#define IDI_ASTERISK MAKEINTRESOURCEA(32516)
#define IDI_ERROR IDI_HAND
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_INFORMATION IDI_ASTERISK

// `module` 0 takes a system shape by IDC_ or IDI_ id; otherwise the resource of that id in
// the resource module (names are not supported). 0 when there is none.
HCURSOR LoadCursorA(HINSTANCE module, LPCSTR id);
HICON LoadIconA(HINSTANCE module, LPCSTR id);
BOOL DestroyCursor(HCURSOR cursor);
BOOL DestroyIcon(HICON icon);

// Shows `cursor` (0 hides it) and returns the one shown before.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// The display count: the cursor shows while it is 0 or more. Returns the new count.
int ShowCursor(BOOL show);

// Draws the icon at its own size with its mask: AND mask, then the colour with XOR.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
// DrawIcon at `width` by `height` (0: the icon's own), each pixel the nearest of the icon's;
// only the normal drawing (DI_NORMAL, mask and colour) is supported, `step` and `brush` unused.
#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH brush,
                UINT flags);

// A cursor's or icon's size and hot spot (the centre for an icon).
BOOL CursorGetInfo(HCURSOR cursor, SIZE* size, POINT* hotSpot);
