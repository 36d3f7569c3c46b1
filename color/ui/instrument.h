// The measuring instrument of the colour dialog: its kind and port in the colour settings, the
// port list and the port dialog, and the session the dialog reads colours from. No instrument
// driver is built here: opening a session tells the user and fails, so the kind stays none.
// GUI thread only.
#pragma once
#include "color/color_rec.h"
#include "platform/base/types.h"

// An open connection; `reading` is what the next measurement gives.
struct CalSession {
  int kind, port;
  bool hasReading;
  double reading[3];  // L, a, b
};

inline constexpr int CAL_PORT_DIALOG = 14340;
enum : int { CAL_PORT_LIST = 10, CAL_PORT_SETUP = 11 };
inline constexpr UINT CAL_MSG_READING = 68;

// Kind 0..3 and port from the settings; a kind outside 0..3 (or none) reads -1, the port -1
// when no kind is set.
void CalLoadInstrument(const char* settingsFile, int* port, int* kind);
// The port (when a kind is set) and the kind.
void CalSaveInstrument(const char* settingsFile, int port, int kind);

// The serial port the machine keeps for a tablet; 0 for none.
int CalReservedPort();
// The combo's entries for the kind: "-" first, then the serial ports 1..4 but the reserved one.
void CalFillPortList(HWND dialog, int id, int kind);
// The port of the combo's selection: for kind 3 its index, else the number behind the entry's
// first three characters, held to 0..4.
int CalPortFromList(HWND dialog, int id, int kind);

bool CalDriverInit();
// Null after telling the user that the instrument cannot be reached.
CalSession* CalOpenSession(HWND owner, int kind, int port, int option);
bool CalStartSession(CalSession* session);
void CalCloseSession(CalSession* session);
// The session's reading into lab; false when it has none.
bool CalMeasure(CalSession* session, WPARAM wParam, LPARAM lParam, double lab[3]);
// The session's reading as a Lab colour (model 12, L scaled to a byte, a and b held to
// -128..127, each rounded to the nearest); false when it has none.
bool CalReadingColor(CalSession* session, WPARAM wParam, LPARAM lParam, ColorRec* lab);

// Switches to the new kind: -1 closes the session; another kind asks for its port (Cancel keeps
// the old kind and session).
void CalChooseInstrument(int* kind, CalSession** link, HWND owner, int newKind, int spare, int option);
