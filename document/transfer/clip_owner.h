// The program's side of the clipboard: a hidden window of its own owns what Cut and Copy put
// there, the program's clipboard record (g_clipRecord), and renders the picture other programs
// ask for only when they ask. GUI thread only; the window is made on first use and lives until
// ClipOwnerClose.
#pragma once
#include "platform/base/types.h"

struct DocRecord;

// The record (taken over) becomes the program's clipboard record, the one before it freed, and
// the clipboard holds the program's data, rendered when asked: CF_DIB (and, made from it,
// CF_BITMAP), the record's objects over the paper colour, and the objects' native file in the
// program's own format (g_clipFormat125). 0 when the clipboard cannot be taken; the
// record then stays the caller's and the clipboard record as it was.
int ClipOfferRecord(DocRecord* record);
// The program's own data is on the clipboard: its window owns it.
bool ClipOwnsClipboard();
// The owner window (made when missing); 0 when no window can be made.
HWND ClipOwnerWindow();
// What the clipboard still owes is rendered for other programs, then the window goes.
void ClipOwnerClose();
