/*
 * Moves the instrument's kind and port between the settings file, a modal port dialog and the
 * caller's variables, and turns a session's reading into a colour. CalChooseInstrument drives a
 * change of kind: it passes a PortChoice to PortDialogProc, which fills the list, follows the
 * selection and on OK replaces the session, after which the results are copied back. The port list
 * and its reader form a pair, because the reader parses the text that the filler wrote.
 */
#include "color/ui/instrument.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "platform/base/msgbox_codes.h"
#include "platform/controls/controls.h"
#include "platform/profile/profile.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/msgbox.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

namespace {

constexpr int STR_SECTION = 14671, STR_KEY_PORT = 14672, STR_KEY_KIND = 14673;
constexpr int STR_NO_PORT = 14733, STR_PORT = 14438, STR_UNREACHABLE = 14661, STR_CAPTION = 14336;
constexpr int DRIVER_KIND = 3, LAST_KIND = 3, SERIAL_PORTS = 4;

// A missing key reads as -1. The buffer keeps three characters, enough for the small numbers
// stored here. The section name is copied first, so it does not matter whether the second
// ResLoadString reuses a buffer.
int ReadKey(const char* file, int key) {
  char section[64], text[4];
  std::snprintf(section, sizeof section, "%s", ResLoadString(STR_SECTION));
  GetPrivateProfileStringA(section, ResLoadString(key), "-1", text, sizeof text, file);
  return std::atoi(text);
}

void WriteKey(const char* file, int key, int value) {
  char section[64], text[12];
  std::snprintf(section, sizeof section, "%s", ResLoadString(STR_SECTION));
  std::snprintf(text, sizeof text, "%d", value);
  WritePrivateProfileStringA(section, ResLoadString(key), text, file);
}

// The port dialog's record.
struct PortChoice {
  // Goes in as the wanted kind and comes back as -1 when no session could be opened.
  int kind;
  int port;
  CalSession* link;
  HWND owner;
  int option;
};

// The instruments' own set-up dialogs are not built: the set-up button stays disabled.
void EnableOk(HWND dialog, const PortChoice* c) { EnableWindow(GetDlgItem(dialog, IDOK), c->port > 0); }

// The record's address arrives with WM_INITDIALOG and is kept in DWLP_USER; a command coming
// earlier finds null there and is refused.
INT_PTR PortDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* c = reinterpret_cast<PortChoice*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      c = reinterpret_cast<PortChoice*>(lParam);
      CalFillPortList(dialog, CAL_PORT_LIST, c->kind);
      // CB_SETCURSEL sends no CBN_SELCHANGE of its own, so one is posted to set the port and the
      // state of OK from the first entry.
      PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(CAL_PORT_LIST, CBN_SELCHANGE), 0);
      return TRUE;
    case WM_COMMAND:
      if (!c) return FALSE;
      switch (LOWORD(wParam)) {
        case CAL_PORT_LIST:
          if (HIWORD(wParam) == CBN_SELCHANGE) {
            c->port = CalPortFromList(dialog, CAL_PORT_LIST, c->kind);
            EnableOk(dialog, c);
          }
          return TRUE;
        case IDOK:
          // The old session ends before the new one is opened, so a failed opening leaves neither.
          CalCloseSession(c->link);
          c->link = CalOpenSession(c->owner, c->kind, c->port, c->option);
          if (c->link) CalStartSession(c->link);
          else c->kind = -1;
          // Ends with 1 even if opening failed: the caller has to take over the new link and kind
          // -1, as its old session is already closed.
          EndDialog(dialog, 1);
          return TRUE;
        case IDCANCEL: EndDialog(dialog, 2); return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

}  // namespace

void CalLoadInstrument(const char* settingsFile, int* port, int* kind) {
  *kind = ReadKey(settingsFile, STR_KEY_KIND);
  if (*kind < 0 || *kind > LAST_KIND) *kind = -1;
  *port = *kind >= 0 ? ReadKey(settingsFile, STR_KEY_PORT) : -1;
}

void CalSaveInstrument(const char* settingsFile, int port, int kind) {
  // Without a kind the stored port stays in the file; CalLoadInstrument ignores it while the kind
  // is -1.
  if (kind != -1) WriteKey(settingsFile, STR_KEY_PORT, port);
  WriteKey(settingsFile, STR_KEY_KIND, kind);
}

int CalReservedPort() { return 0; }

void CalFillPortList(HWND dialog, int id, int kind) {
  SendDlgItemMessageA(dialog, id, CB_RESETCONTENT, 0, 0);
  SendDlgItemMessageA(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ResLoadString(STR_NO_PORT)));
  if (kind != DRIVER_KIND) {
    const int reserved = CalReservedPort();
    for (int port = 1; port <= SERIAL_PORTS; ++port) {
      if (port == reserved) continue;
      char text[32];
      std::snprintf(text, sizeof text, ResLoadString(STR_PORT), port);
      SendDlgItemMessageA(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
  }
  SendDlgItemMessageA(dialog, id, CB_SETCURSEL, 0, 0);
}

// For serial kinds the index will not do, because a reserved port is left out of the list: with
// port 2 reserved, index 2 is port 3. An entry such as COM2 gives 2, and the one-character first
// entry gives 0.
int CalPortFromList(HWND dialog, int id, int kind) {
  const LRESULT selected = SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0);
  if (selected < 0) return 0;
  if (kind == DRIVER_KIND) return int(selected);
  char text[64] = "";
  // CB_GETLBTEXT takes no buffer size, so the length is checked first; 64 is refused because the
  // count leaves out the closing zero.
  if (SendDlgItemMessageA(dialog, id, CB_GETLBTEXTLEN, WPARAM(selected), 0) >= LRESULT(sizeof text)) return 0;
  SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, WPARAM(selected), reinterpret_cast<LPARAM>(text));
  const int port = std::strlen(text) > 3 ? std::atoi(text + 3) : 0;
  return port < 0 ? 0 : port > SERIAL_PORTS ? SERIAL_PORTS : port;
}

bool CalDriverInit() { return false; }

CalSession* CalOpenSession(HWND owner, int, int, int) {
  MessageBoxA(owner, ResLoadString(STR_UNREACHABLE), ResLoadString(STR_CAPTION), MB_OK | MB_ICONEXCLAMATION);
  return nullptr;
}

bool CalStartSession(CalSession* session) { return session != nullptr; }

void CalCloseSession(CalSession*) {}

bool CalMeasure(CalSession* session, WPARAM, LPARAM, double lab[3]) {
  // On failure lab is left untouched. A reading is not used up, so asking again gives the same
  // values.
  if (!session || !session->hasReading) return false;
  for (int i = 0; i < 3; ++i) lab[i] = session->reading[i];
  return true;
}

bool CalReadingColor(CalSession* session, WPARAM wParam, LPARAM lParam, ColorRec* lab) {
  double values[3];
  if (!CalMeasure(session, wParam, lParam, values)) return false;
  // Limits first, then rounds: 130.2 becomes 127.
  auto held = [](double v) { return int(std::lround(v < -128 ? -128 : v > 127 ? 127 : v)); };
  // L = 50 gives 127.5 and rounds to 128; L = 101 gives 258, which is cut to 255 below.
  const int l = int(std::lround(values[0] * 255.0 / 100.0));
  *lab = ClrPlain(CLR_LAB, l < 0 ? 0 : l > 255 ? 255 : l, held(values[1]), held(values[2]), 0);
  return true;
}

void CalChooseInstrument(int* kind, CalSession** link, HWND owner, int newKind, int, int option) {
  if (newKind == *kind) return;
  if (newKind == -1) {
    CalCloseSession(*link);
    *link = nullptr;
    *kind = -1;
    return;
  }
  PortChoice choice = {newKind, 0, *link, owner, option};
  // Anything but 1, including Cancel's 2 and the -1 of a dialog that could not be created, leaves
  // the caller's kind and session alone.
  if (DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(CAL_PORT_DIALOG), owner, PortDialogProc,
                      reinterpret_cast<LPARAM>(&choice)) != 1)
    return;
  *kind = choice.kind;
  *link = choice.link;
}
