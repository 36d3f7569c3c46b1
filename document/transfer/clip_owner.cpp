/*
 * Offers a document record on the clipboard by delayed rendering: ClipOfferRecord stores it in
 * g_clipRecord and announces the formats without data, and OwnerProc has Render make the data when
 * Windows asks. The record must therefore outlive the offer. Both sides take their formats from
 * OfferedFormats, so what is announced can also be rendered.
 */
#include "document/transfer/clip_owner.h"

#include <cstdint>
#include <vector>

#include "document/doc_record.h"
#include "document/transfer/clip_native.h"
#include "document/transfer/clip_record.h"
#include "document/transfer/packed_dib.h"
#include "platform/kernel/memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/clipboard_formats.h"
#include "platform/user/window.h"

namespace {

constexpr char CLIP_OWNER_CLASS[] = "LimnerClipboardOwner";

HWND g_owner = 0;

// Puts the clipboard record on the clipboard as the format (its picture, or its objects' native
// file); nothing without record.
void Render(UINT format) {
  if (!g_clipRecord) return;
  HGLOBAL data = 0;
  if (format == CF_DIB) {
    data = DocMakeObjectsClipboardImage(g_clipRecord);
  } else if (std::vector<uint8_t> bytes; ClipWriteNativeObjects(g_clipRecord, &bytes)) {
    data = ClipBlockOf(bytes.data(), bytes.size());
  }
  // An accepted block belongs to the system; only a refused one is still ours to free.
  if (data && !SetClipboardData(format, data)) GlobalFree(data);
}

// The formats the program offers of its clipboard record.
std::vector<UINT> OfferedFormats() {
  std::vector<UINT> formats = {CF_DIB};
  if (g_clipFormat125) formats.push_back(g_clipFormat125);
  return formats;
}

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // The requesting program already holds the clipboard open during this message, so Render must
    // not open it.
    case WM_RENDERFORMAT:
      for (UINT format : OfferedFormats())
        if (wParam == format) Render(format);
      return 0;
    case WM_RENDERALLFORMATS:
      if (OpenClipboard(window)) {
        // Ownership may have passed to another program before the clipboard was opened, and its
        // data must not be mixed with ours.
        if (GetClipboardOwner() == window)
          for (UINT format : OfferedFormats()) Render(format);
        CloseClipboard();
      }
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

HWND ClipOwnerWindow() {
  if (g_owner && IsWindow(g_owner)) return g_owner;
  WNDCLASSA wc = {};
  wc.lpfnWndProc = OwnerProc;
  wc.lpszClassName = CLIP_OWNER_CLASS;
  WNDCLASSA existing;
  // The class outlives the window, so a window made again after ClipOwnerClose finds it
  // registered.
  if (!GetClassInfoA(0, CLIP_OWNER_CLASS, &existing)) RegisterClassA(&wc);
  g_owner = CreateWindowExA(0, CLIP_OWNER_CLASS, "", WS_POPUP, 0, 0, 0, 0, 0, 0, 0, nullptr);
  return g_owner;
}

// GetClipboardOwner gives null for an unowned clipboard, which would match a null g_owner without
// the first test.
bool ClipOwnsClipboard() { return g_owner && GetClipboardOwner() == g_owner; }

int ClipOfferRecord(DocRecord* record) {
  const HWND owner = ClipOwnerWindow();
  if (!record || !owner || !OpenClipboard(owner)) return 0;
  if (!EmptyClipboard()) {
    CloseClipboard();
    return 0;
  }
  // The old record goes only after EmptyClipboard has succeeded, so earlier failures leave it
  // intact; the new record must be a different one.
  if (g_clipRecord) DocFree(&g_clipRecord);
  g_clipRecord = record;
  for (UINT format : OfferedFormats()) SetClipboardData(format, 0);
  CloseClipboard();
  return 1;
}

void ClipOwnerClose() {
  // Destroying the window makes Windows send WM_RENDERALLFORMATS for formats still owed, so
  // g_clipRecord must still be alive here.
  if (g_owner && IsWindow(g_owner)) DestroyWindow(g_owner);
  g_owner = 0;
}
