// The clipboard: one per process, opened by one thread at a time, holding data in formats
// (the predefined ones and formats registered by name, from 0xC000), possibly rendered only
// on request by its owner window. CF_DIB and CF_BITMAP are made from each other; CF_TEXT is
// UTF-8. Towards other programs the clipboard is the backend's CLIPBOARD selection: what the
// program puts there is offered when the clipboard closes, and while another program owns it
// its data is fetched and converted on request (pictures as PNG or BMP, text as UTF-8, the
// registered formats as their bytes). The metafile formats are held as given, in-process
// only. Data given to the clipboard belongs to it; what GetClipboardData returns stays the
// clipboard's and is valid until the clipboard is closed or emptied.
#pragma once
#include "platform/base/types.h"

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_METAFILEPICT 3
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_PALETTE 9
#define CF_UNICODETEXT 13
#define CF_ENHMETAFILE 14

#define WM_RENDERFORMAT 0x0305      // wParam: the format to put on the clipboard now
#define WM_RENDERALLFORMATS 0x0306  // the owner goes: every format it still owes
#define WM_DESTROYCLIPBOARD 0x0307  // the owner's data was emptied away

// FALSE while another thread has it open.
BOOL OpenClipboard(HWND window);
BOOL CloseClipboard();
// Frees the data (WM_DESTROYCLIPBOARD to the old owner) and makes the opening window the
// owner.
BOOL EmptyClipboard();
// Null `data` offers the format for later rendering by the owner. Allowed while the calling
// thread has the clipboard open, and on the owner's thread while it renders. Returns `data`.
HANDLE SetClipboardData(UINT format, HANDLE data);
// Null when the format is not there or cannot be made (data from another program that does
// not decode or passes the surface limits).
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
// The format after `format` (0 starts), or 0 after the last.
UINT EnumClipboardFormats(UINT format);
// One id for each name, its case aside.
UINT RegisterClipboardFormatA(LPCSTR name);
// The owner window; 0 when another program owns the clipboard or the owner went.
HWND GetClipboardOwner();

// The window layer's notice that a window goes: an owner with formats left to render gets
// WM_RENDERALLFORMATS first.
void ClipboardWindowGoing(HWND window);
