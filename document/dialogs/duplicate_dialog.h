// The name dialog of Duplicate: a new untitled name in the document's folder and whether the
// objects are merged into one image; a name that is already open is refused.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

struct DocRecord;

// Whether an open document has exactly this full path (the caller's walk over its documents).
using DuplicateNameOpen = bool (*)(const char* path);

// Dialog 12034 over the record: on OK `path` (260 bytes) holds the new full path, in the
// document's folder whatever folder was typed, and `merge` the state of the merge box (which
// starts as `*merge` says, greyed off when there is only the base node); 1. Cancel gives 0 and
// takes the untitled number back.
int RunDuplicateDialog(DocRecord* record, char* path, int32_t* merge, DuplicateNameOpen isOpen);

INT_PTR CALLBACK DuplicateNameDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
