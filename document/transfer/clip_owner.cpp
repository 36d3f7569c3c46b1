#include "document/transfer/clip_owner.h"

#include "document/doc_record.h"
#include "document/transfer/clip_record.h"
#include "document/transfer/packed_dib.h"
#include "platform/kernel/memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/window.h"

namespace {

constexpr char CLIP_OWNER_CLASS[] = "LimnerClipboardOwner";

HWND g_owner = 0;

// Puts the picture of the clipboard record on the clipboard; nothing without record.
void RenderPicture() {
  if (!g_clipRecord) return;
  const HGLOBAL dib = DocMakeObjectsClipboardImage(g_clipRecord);
  if (dib && !SetClipboardData(CF_DIB, dib)) GlobalFree(dib);
}

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_RENDERFORMAT:
      if (wParam == CF_DIB) RenderPicture();
      return 0;
    case WM_RENDERALLFORMATS:
      if (OpenClipboard(window)) {
        if (GetClipboardOwner() == window) RenderPicture();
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
  if (!GetClassInfoA(0, CLIP_OWNER_CLASS, &existing)) RegisterClassA(&wc);
  g_owner = CreateWindowExA(0, CLIP_OWNER_CLASS, "", WS_POPUP, 0, 0, 0, 0, 0, 0, 0, nullptr);
  return g_owner;
}

bool ClipOwnsClipboard() { return g_owner && GetClipboardOwner() == g_owner; }

int ClipOfferRecord(DocRecord* record) {
  const HWND owner = ClipOwnerWindow();
  if (!record || !owner || !OpenClipboard(owner)) return 0;
  if (!EmptyClipboard()) {
    CloseClipboard();
    return 0;
  }
  if (g_clipRecord) DocFree(&g_clipRecord);
  g_clipRecord = record;
  SetClipboardData(CF_DIB, 0);
  CloseClipboard();
  return 1;
}

void ClipOwnerClose() {
  if (g_owner && IsWindow(g_owner)) DestroyWindow(g_owner);
  g_owner = 0;
}
