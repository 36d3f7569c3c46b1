// What both device tables share: making and freeing records, the creating and releasing slots,
// the saved-state stack and the identity mapping of a DC.
#pragma once
#include "render/dev/dev_table.h"

// Puts the DC at map mode 8 with window origin 0,0 and extent 1,1, and unless `windowOnly`
// viewport origin 0,0 and extent 1,1.
void DevDcIdentity(HDC dc, bool windowOnly);
// A fresh record over `dc` (mode 8, extents 1, origins 0, nothing saved); null without memory.
DevRecord* DevRecordNew(HDC dc, int display, int metafile);
void DevRecordFree(DevRecord* rec);
// Reads the DC's map mode, extents and origins into the record.
void DevRecordReadMapping(DevRecord* rec);
// Sends the record's mapping to its DC: mode 8, viewport origin, window origin, extents.
void DevRecordSendMapping(const DevRecord* rec);

DevRecord* DevRecCreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* mode);
DevRecord* DevRecCreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* mode);
DevRecord* DevRecCreateCompatibleDC(DevRecord* rec);
DevRecord* DevRecGetDC(HWND window);
DevRecord* DevRecBeginPaint(HWND window, PAINTSTRUCT* paint);
DevRecord* DevRecCreateMetaFile(LPCSTR file);
DevRecord* DevRecCreateEnhMetaFile(DevRecord* ref, LPCSTR file, const RECT* bounds, LPCSTR text);
DevRecord* DevRecAttachMetaFileDC(HDC dc);
// Attaches an existing DC, its mapping read into the record; `identity` then resets the DC.
DevRecord* DevRecAttach(HDC dc, bool identity);
int DevRecDeleteDC(DevRecord* rec);
int DevRecReleaseDC(HWND window, DevRecord* rec);
int DevRecEndPaint(HWND window, const PAINTSTRUCT* paint, DevRecord* rec);
HDC DevRecDetachDC(DevRecord* rec);
int DevRecSaveDC(DevRecord* rec);
int DevRecRestoreDC(DevRecord* rec, int level);
int DevRecOffsetRect(RECT* rect, int dx, int dy);
int DevRecSetRect(RECT* rect, int l, int t, int r, int b);
int DevTableTrue();
