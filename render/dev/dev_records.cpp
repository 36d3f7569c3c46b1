/*
 * Creates, attaches, saves and frees the records that pair a DC with a mapping of its own. New DCs
 * are put at the identity mapping while the record holds the logical one, and DevRecordSendMapping
 * copies it to the DC when the platform is to do the converting. A record ends together with its
 * DC through delete, release or end of paint, or alone through DevRecDetachDC.
 */
#include "render/dev/dev_records.h"

#include <cstring>

#include "foundation/memory/memory.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/mapping.h"

// The mode goes first because the extents can be set only once it is anisotropic. With windowOnly
// the viewport keeps its origin and extents.
void DevDcIdentity(HDC dc, bool windowOnly) {
  SetMapMode(dc, MM_ANISOTROPIC);
  if (!windowOnly) SetViewportOrgEx(dc, 0, 0, nullptr);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  if (!windowOnly) SetViewportExtEx(dc, 1, 1, nullptr);
  SetWindowExtEx(dc, 1, 1, nullptr);
}

DevRecord* DevRecordNew(HDC dc, int display, int metafile) {
  auto* rec = static_cast<DevRecord*>(MemCalloc(1, sizeof(DevRecord)));
  if (rec == nullptr) return nullptr;
  rec->dc = dc;
  rec->mapMode = MM_ANISOTROPIC;
  // The zeroed block already gives origins of 0, but extents need 1 to make an identity mapping.
  rec->winExtX = rec->winExtY = rec->vpExtX = rec->vpExtY = 1;
  // saveDepth is the index of the newest saved state, so -1 means there is none.
  rec->saveDepth = -1;
  rec->display = display;
  rec->metafile = metafile;
  return rec;
}

// Frees the record and its saved states but never touches the DC, which the caller must have dealt
// with or kept.
void DevRecordFree(DevRecord* rec) {
  if (rec == nullptr) return;
  if (rec->saved != nullptr) {
    for (int i = 0; i <= rec->saveDepth; ++i) MemFree(rec->saved[i]);
    MemFree(rec->saved);
  }
  MemFree(rec);
}

// A value that cannot be read keeps what the record had, such as the extents of 1 from
// DevRecordNew.
void DevRecordReadMapping(DevRecord* rec) {
  SIZE size = {};
  POINT org = {};
  rec->mapMode = GetMapMode(rec->dc);
  if (GetWindowExtEx(rec->dc, &size)) rec->winExtX = size.cx, rec->winExtY = size.cy;
  if (GetViewportExtEx(rec->dc, &size)) rec->vpExtX = size.cx, rec->vpExtY = size.cy;
  if (GetViewportOrgEx(rec->dc, &org)) rec->vpOrgX = org.x, rec->vpOrgY = org.y;
  if (GetWindowOrgEx(rec->dc, &org)) rec->winOrgX = org.x, rec->winOrgY = org.y;
}

// The DC is set to anisotropic whatever rec->mapMode says, so that the record's extents are
// accepted as they are.
void DevRecordSendMapping(const DevRecord* rec) {
  SetMapMode(rec->dc, MM_ANISOTROPIC);
  SetViewportOrgEx(rec->dc, rec->vpOrgX, rec->vpOrgY, nullptr);
  SetWindowOrgEx(rec->dc, rec->winOrgX, rec->winOrgY, nullptr);
  SetViewportExtEx(rec->dc, rec->vpExtX, rec->vpExtY, nullptr);
  SetWindowExtEx(rec->dc, rec->winExtX, rec->winExtY, nullptr);
}

namespace {

// A record over a DC just made by the platform: display as the DC's technology says, the DC
// put at the identity mapping; the DC is deleted when there is no memory for the record.
DevRecord* AdoptCreated(HDC dc) {
  if (dc == 0) return nullptr;
  DevRecord* rec = DevRecordNew(dc, GetDeviceCaps(dc, TECHNOLOGY) == DT_RASDISPLAY, 0);
  if (rec == nullptr) {
    DeleteDC(dc);
    return nullptr;
  }
  DevDcIdentity(dc, false);
  return rec;
}

}  // namespace

DevRecord* DevRecCreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* mode) {
  return AdoptCreated(CreateDCA(driver, device, output, mode));
}

DevRecord* DevRecCreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* mode) {
  return AdoptCreated(CreateICA(driver, device, output, mode));
}

DevRecord* DevRecCreateCompatibleDC(DevRecord* rec) {
  // Without a record the platform makes a memory DC compatible with the screen.
  return AdoptCreated(CreateCompatibleDC(rec != nullptr ? rec->dc : 0));
}

namespace {

// A record over a window's DC, a display; `giveBack` returns the DC when there is no memory.
template <typename GiveBack>
DevRecord* AdoptWindowDC(HDC dc, GiveBack giveBack) {
  if (dc == 0) return nullptr;
  DevRecord* rec = DevRecordNew(dc, 1, 0);
  if (rec == nullptr) {
    giveBack();
    return nullptr;
  }
  DevDcIdentity(dc, false);
  return rec;
}

}  // namespace

DevRecord* DevRecGetDC(HWND window) {
  HDC dc = GetDC(window);
  return AdoptWindowDC(dc, [&] { ReleaseDC(window, dc); });
}

DevRecord* DevRecBeginPaint(HWND window, PAINTSTRUCT* paint) {
  return AdoptWindowDC(BeginPaint(window, paint), [&] { EndPaint(window, paint); });
}

// The platform records no metafiles yet: these DCs cannot be had.
DevRecord* DevRecCreateMetaFile(LPCSTR) { return nullptr; }
DevRecord* DevRecCreateEnhMetaFile(DevRecord*, LPCSTR, const RECT*, LPCSTR) { return nullptr; }
DevRecord* DevRecAttachMetaFileDC(HDC) { return nullptr; }

DevRecord* DevRecAttach(HDC dc, bool identity) {
  const int technology = GetDeviceCaps(dc, TECHNOLOGY);
  DevRecord* rec = DevRecordNew(dc, technology == DT_RASDISPLAY, technology == 5);
  if (rec == nullptr) return nullptr;
  // The mapping must be read before the DC is reset, or the record would only learn the identity.
  // If no record can be made, the DC stays untouched with the caller.
  DevRecordReadMapping(rec);
  if (identity) DevDcIdentity(dc, false);
  return rec;
}

int DevRecDeleteDC(DevRecord* rec) {
  DeleteDC(rec->dc);
  DevRecordFree(rec);
  return 1;
}

int DevRecReleaseDC(HWND window, DevRecord* rec) {
  const int result = ReleaseDC(window, rec->dc);
  DevRecordFree(rec);
  return result;
}

int DevRecEndPaint(HWND window, const PAINTSTRUCT* paint, DevRecord* rec) {
  const int result = EndPaint(window, paint);
  DevRecordFree(rec);
  return result;
}

// The DC outlives the record and keeps whatever mapping it has at this point.
HDC DevRecDetachDC(DevRecord* rec) {
  HDC dc = rec->dc;
  DevRecordFree(rec);
  return dc;
}

// Saves on two stacks at once, the DC's and the record's. A failure after SaveDC pops the DC's
// state again, so that the two keep the same depth. The result is a level counted from 1: the
// first save moves saveDepth from -1 to 0 and returns 1.
int DevRecSaveDC(DevRecord* rec) {
  auto* entry = static_cast<DevSavedState*>(MemCalloc(1, sizeof(DevSavedState)));
  if (entry == nullptr) return 0;
  entry->level = SaveDC(rec->dc);
  entry->record = *rec;
  if (rec->saved == nullptr) {
    rec->saved = static_cast<DevSavedState**>(MemCalloc(DEV_SAVED_STATES, sizeof(DevSavedState*)));
    if (rec->saved == nullptr) {
      RestoreDC(rec->dc, -1);
      MemFree(entry);
      return 0;
    }
  }
  if (rec->saveDepth + 1 >= DEV_SAVED_STATES) {
    RestoreDC(rec->dc, -1);
    MemFree(entry);
    return 0;
  }
  rec->saved[++rec->saveDepth] = entry;
  return rec->saveDepth + 1;
}

int DevRecRestoreDC(DevRecord* rec, int level) {
  if (rec->saved == nullptr || level == 0) return 0;
  // Positive levels count from the oldest state, negative ones from the newest. With saveDepth at
  // 2, level 1 gives index 0, -1 gives 2 and -3 gives 0, while -4 gives -1 and is refused.
  const int index = level > 0 ? level - 1 : rec->saveDepth + level + 1;
  if (index < 0 || index > rec->saveDepth) return 0;
  // Drop the states above the one restored.
  for (int i = index + 1; i <= rec->saveDepth; ++i) MemFree(rec->saved[i]);
  rec->saveDepth = index;
  DevSavedState* entry = rec->saved[index];
  // The platform's own level is used, since the DC may have had saved states before this record
  // existed.
  RestoreDC(rec->dc, entry->level);
  const DevRecord& old = entry->record;
  // Only the mapping is copied back; copying the whole record would overwrite saved and saveDepth
  // with outdated values.
  rec->mapMode = old.mapMode;
  rec->winExtX = old.winExtX, rec->winExtY = old.winExtY;
  rec->vpExtX = old.vpExtX, rec->vpExtY = old.vpExtY;
  rec->winOrgX = old.winOrgX, rec->winOrgY = old.winOrgY;
  rec->vpOrgX = old.vpOrgX, rec->vpOrgY = old.vpOrgY;
  MemFree(entry);
  rec->saved[index] = nullptr;
  // Once the last state is gone the array goes too, and saveDepth is back at -1, ready for a new
  // first save.
  if (--rec->saveDepth < 0) {
    MemFree(rec->saved);
    rec->saved = nullptr;
  }
  return 1;
}

int DevRecOffsetRect(RECT* rect, int dx, int dy) {
  rect->left += dx, rect->right += dx;
  rect->top += dy, rect->bottom += dy;
  return 1;
}

int DevRecSetRect(RECT* rect, int l, int t, int r, int b) {
  *rect = {l, t, r, b};
  return 1;
}

int DevTableTrue() { return 1; }
