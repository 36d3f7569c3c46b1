// The bytes of bitmap, icon and cursor resources: their packed DIBs, checked, with the layout
// of their parts. The bytes belong to the module.
#pragma once
#include "platform/base/types.h"
#include "platform/resource/dib.h"

struct ResImage {
  const BYTE* dib = nullptr;  // info header, colour table, rows (then the AND mask)
  DWORD dibBytes = 0;
  ResDibLayout layout;
  POINT hotSpot = {0, 0};     // cursors only
};

// FALSE when the module has no such resource or its picture is damaged.
BOOL ResGetBitmap(HMODULE module, UINT id, ResImage* image);
BOOL ResGetIcon(HMODULE module, UINT id, ResImage* image);
BOOL ResGetCursor(HMODULE module, UINT id, ResImage* image);
