/*
 * Turns the printers of the system profile into "device, port" entries, shows them in a dialog's
 * combo and moves the job to the entry shown there. The entry text links combo and job:
 * PrnFormatEntry builds it for both, and the combo is searched for exactly that text. At the start
 * of a dialog the combo is filled first, then the shown entry is compared with the job's, and only
 * a difference replaces the job's names and reads the capabilities. The status texts take another
 * path: each update asks the spooler again and keeps nothing between calls.
 */
#include "print/printer_list.h"

#include <cstring>
#include <string>
#include <vector>

#include "foundation/report.h"
#include "foundation/res_string.h"
#include "platform/base/codepage.h"
#include "platform/base/wsprintf.h"
#include "platform/controls/controls.h"
#include "platform/base/msgbox_codes.h"
#include "platform/print/spooler.h"
#include "platform/profile/profile.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "print/print_job.h"
#include "print/printer_caps.h"
#include "print/printer_text.h"

namespace {

inline constexpr int kNamesBytes = 2048;
inline constexpr int kLineBytes = 81;
inline constexpr char kEntrySeparator[] = ", ";

struct StatusEntry {
  DWORD mask;
  UINT text;
};
// The order here is the order of the states in the text, and as parts that no longer fit are
// dropped, earlier rows win the space. The ids run without a gap from PRN_STR_NO_STATE + 1 to +
// 24.
const StatusEntry kStatusTable[24] = {
    {PRINTER_STATUS_PAUSED, 12897},         {PRINTER_STATUS_ERROR, 12898},
    {PRINTER_STATUS_PENDING_DELETION, 12899}, {PRINTER_STATUS_PAPER_JAM, 12900},
    {PRINTER_STATUS_PAPER_OUT, 12901},      {PRINTER_STATUS_MANUAL_FEED, 12902},
    {PRINTER_STATUS_PAPER_PROBLEM, 12903},  {PRINTER_STATUS_OFFLINE, 12904},
    {PRINTER_STATUS_IO_ACTIVE, 12905},      {PRINTER_STATUS_BUSY, 12906},
    {PRINTER_STATUS_PRINTING, 12907},       {PRINTER_STATUS_OUTPUT_BIN_FULL, 12908},
    {PRINTER_STATUS_NOT_AVAILABLE, 12909},  {PRINTER_STATUS_WAITING, 12910},
    {PRINTER_STATUS_PROCESSING, 12911},     {PRINTER_STATUS_INITIALIZING, 12912},
    {PRINTER_STATUS_WARMING_UP, 12913},     {PRINTER_STATUS_TONER_LOW, 12914},
    {PRINTER_STATUS_NO_TONER, 12915},       {PRINTER_STATUS_PAGE_PUNT, 12916},
    {PRINTER_STATUS_USER_INTERVENTION, 12917}, {PRINTER_STATUS_OUT_OF_MEMORY, 12918},
    {PRINTER_STATUS_DOOR_OPEN, 12919},      {PRINTER_STATUS_SERVER_UNKNOWN, 12920},
};

// Appends a part, after the separator when the text has one already; a part that would make
// the text longer than it holds is left out.
void StatusAppend(std::string* text, const char* part) {
  std::string more = text->empty() ? "" : ResLoadString(PRN_STR_SEPARATOR);
  more += part;
  // The strict comparison leaves room for the terminator, so the text ends at 79 characters at
  // most. A dropped part does not stop later ones: a shorter one may still fit.
  if (text->size() + more.size() < PRN_STATUS_BYTES) *text += more;
}

// Writes a control's text only when it shows another one.
void SetTextIfChanged(HWND dialog, int id, const char* text) {
  char shown[PRN_STATUS_BYTES + 1];
  GetDlgItemTextA(dialog, id, shown, sizeof shown);
  if (std::strncmp(shown, text, PRN_STATUS_BYTES) != 0) SetDlgItemTextA(dialog, id, text);
}

struct ComboFiller {
  HWND combo;
};

void AddToCombo(void* object, const char* entry) {
  SendMessageA(static_cast<ComboFiller*>(object)->combo, CB_ADDSTRING, 0, LPARAM(entry));
}

}  // namespace

void PrnFormatEntry(const char* device, const char* port, char* out, int size) {
  const std::string entry = std::string(device ? device : "") + kEntrySeparator + (port ? port : "");
  lstrcpynA(out, entry.c_str(), size);
}

int PrnEnumPrinterEntries(void* object, PrnEntryProc proc) {
  std::vector<char> names(kNamesBytes);
  // Without a key the call returns the key names of the section, here the device names, each ended
  // by a zero and the list by one more. That empty name ends the loop below.
  GetProfileStringA(PRN_PROFILE_DEVICES, nullptr, "", names.data(), DWORD(names.size()));
  if (names[0] == 0) return 0;
  for (const char* name = names.data(); *name; name += std::strlen(name) + 1) {
    char line[kLineBytes];
    GetProfileStringA(PRN_PROFILE_DEVICES, name, "", line, sizeof line);
    // The first field is the driver; every further one is a port.
    const char* field = std::strchr(line, PRN_PRINTER_DELIMITER);
    while (field) {
      // The port is a copy because PrnSplitFields writes zeros into its text, while `line` is
      // still needed for the ports that follow. With "drv,LPT1:,FILE:" the first round cuts
      // "LPT1:" out of "LPT1:,FILE:" and moves `field` to the second comma; the next round takes
      // "FILE:" and ends the loop.
      std::string port(field + 1);
      const size_t end = port.find(PRN_PRINTER_DELIMITER);
      field = end == std::string::npos ? nullptr : field + 1 + end;
      if (end != std::string::npos) port.resize(end);
      char* fields[1];
      PrnSplitFields(port.data(), fields, 1);
      // `field` has already moved on, so skipping an empty port cannot repeat it.
      if (fields[0] == nullptr) continue;
      char entry[PRN_PRINTER_TEXT_BYTES];
      PrnFormatEntry(name, fields[0], entry, sizeof entry);
      proc(object, entry);
    }
  }
  return 1;
}

void PrnStatusText(const char* printer, DWORD status, DWORD jobs, char* out) {
  std::string text;
  char line[kLineBytes];
  GetProfileStringA(PRN_PROFILE_WINDOWS, PRN_PROFILE_DEVICE, "", line, sizeof line);
  char* fields[1];
  // The profile's device line starts with the printer's name, so one field is enough; the split
  // ends it at the first comma.
  PrnSplitFields(line, fields, 1);
  if (fields[0] && printer && std::strcmp(fields[0], printer) == 0)
    text = ResLoadString(PRN_STR_DEFAULT_PRINTER);
  bool matched = false;
  for (const StatusEntry& e : kStatusTable) {
    if (!(e.mask & status)) continue;
    StatusAppend(&text, ResLoadString(e.text));
    matched = true;
  }
  // The number of documents is added only beside a state: with status 0 and three jobs the text
  // has the no-state part and no count. A paused printer with three jobs gets its state, then the
  // count.
  if (!matched) {
    StatusAppend(&text, ResLoadString(PRN_STR_NO_STATE));
  } else {
    char count[kLineBytes];
    if (jobs == 1) lstrcpynA(count, ResLoadString(PRN_STR_ONE_DOCUMENT), sizeof count);
    else wsprintfA(count, ResLoadString(PRN_STR_DOCUMENTS_WAITING), int(jobs));
    StatusAppend(&text, count);
  }
  lstrcpynA(out, text.c_str(), PRN_STATUS_BYTES);
}

int PrintDlgFillPrinters(HWND combo, const char* device, const char* port) {
  ComboFiller filler{combo};
  if (!PrnEnumPrinterEntries(&filler, AddToCombo)) return 0;
  // The index comes from searching the combo, not from counting the entries handed out, so it
  // holds whatever order the combo keeps them in. Without a match, or without a device, entry 0 is
  // selected.
  LRESULT found = CB_ERR;
  if (device) {
    char entry[PRN_PRINTER_TEXT_BYTES];
    PrnFormatEntry(device, port, entry, sizeof entry);
    found = SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(entry));
  }
  SendMessageA(combo, CB_SETCURSEL, found == CB_ERR ? 0 : WPARAM(found), 0);
  return 1;
}

void PrnSetDeviceFromEntry(HWND combo, int index, PrintJob* job) {
  const LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, WPARAM(index), 0);
  // CB_GETLBTEXT takes no buffer size, so the length is asked first; a text that would leave no
  // room for its terminator is refused and the job stays as it was.
  if (length == CB_ERR || length >= PRN_PRINTER_TEXT_BYTES) return;
  char entry[PRN_PRINTER_TEXT_BYTES];
  if (SendMessageA(combo, CB_GETLBTEXT, WPARAM(index), LPARAM(entry)) == CB_ERR) return;
  // The printer the job prints on already keeps its settings (paper, orientation, resolution):
  // only another printer starts from its driver's.
  char current[PRN_PRINTER_TEXT_BYTES];
  PrnFormatEntry(job->deviceName, job->portName, current, sizeof current);
  // A job without a driver name goes on even when the entry is its own, since its printer has not
  // been resolved to a driver yet.
  if (job->deviceName && job->driverName && std::strcmp(entry, current) == 0) return;
  char* fields[2];
  PrnSplitFields(entry, fields, 2);
  // "Laser, LPT1:" is split into "Laser" and "LPT1:", the blank after the comma trimmed, and the
  // job's text becomes "Laser,,LPT1:". The empty middle field leaves driverName null.
  PrnSetPrinterText(job, fields[0], nullptr, fields[1]);
}

void PrintDlgTakeShownEntry(HWND combo, PrintJob* job) {
  const LRESULT shown = SendMessageA(combo, CB_GETCURSEL, 0, 0);
  char entry[PRN_PRINTER_TEXT_BYTES];
  PrnFormatEntry(job->deviceName, job->portName, entry, sizeof entry);
  // Compares positions, not texts: the job's entry has to be found at the selected index. When
  // PrintDlgFillPrinters fell back to entry 0, the search finds nothing and the job moves.
  if (shown == CB_ERR || SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(entry)) == shown)
    return;
  // The names have to be replaced first, as the capabilities are read for the printer the job then
  // names.
  PrnSetDeviceFromEntry(combo, int(shown), job);
  PrnReadPrinterCaps(job, 0);
}

int PrintDlgStartPrinters(HWND dialog, PrintJob* job) {
  const HWND combo = GetDlgItem(dialog, PRN_ID_PRINTER_COMBO);
  if (PrintDlgFillPrinters(combo, job->deviceName, job->portName)) {
    PrintDlgTakeShownEntry(combo, job);
    return 1;
  }
  const HWND owner = GetParent(dialog);
  ReportMessageBox(owner, ResLoadString(PRN_STR_NO_PRINTER), job->title, MB_OK);
  EnableWindow(owner, TRUE);
  EndDialog(dialog, 2);  // cancelled
  return 0;
}

void PrintDlgUpdateStatus(PrintJob* job, HWND dialog) {
  HANDLE printer = 0;
  std::vector<uint8_t> buffer;
  DWORD needed = 0;
  const bool opened = job->deviceName && OpenPrinterA(job->deviceName, &printer, nullptr);
  if (opened) {
    // This first call has no buffer and serves only to learn the size. If it leaves `needed` at 0,
    // the size test below stops the second call.
    GetPrinterA(printer, 2, nullptr, 0, &needed);
    buffer.resize(needed);
  }
  const bool read = opened && needed >= sizeof(PRINTER_INFO_2A) &&
                    GetPrinterA(printer, 2, buffer.data(), needed, &needed);
  if (opened) ClosePrinter(printer);
  if (!read) {
    for (int id = PRN_ID_STATUS; id <= PRN_ID_COMMENT; ++id) SetTextIfChanged(dialog, id, "");
    return;
  }
  // The strings of the structure lie in the same buffer, so `buffer` has to outlive every use of
  // `info`; the printer handle is no longer needed for them.
  const auto* info = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
  char status[PRN_STATUS_BYTES];
  PrnStatusText(info->pPrinterName, info->Status, info->cJobs, status);
  SetTextIfChanged(dialog, PRN_ID_STATUS, status);
  SetTextIfChanged(dialog, PRN_ID_DRIVER, info->pDriverName ? info->pDriverName : "");
  SetTextIfChanged(dialog, PRN_ID_PORT, info->pPortName ? info->pPortName : "");
  if (info->pComment && info->pComment[0]) SetTextIfChanged(dialog, PRN_ID_COMMENT, info->pComment);
}

int DevModeLayoutChanged(const DEVMODEA* a, const DEVMODEA* b) {
  if (a == nullptr || b == nullptr) return 1;
  struct Field {
    DWORD bit;
    SHORT DEVMODEA::*value;
  };
  // A setting counts only when both dmFields carry its bit: landscape against portrait is a
  // change, landscape against a device mode without DM_ORIENTATION is not.
  static const Field kFields[] = {{DM_ORIENTATION, &DEVMODEA::dmOrientation},
                                  {DM_PAPERSIZE, &DEVMODEA::dmPaperSize},
                                  {DM_PAPERLENGTH, &DEVMODEA::dmPaperLength},
                                  {DM_PAPERWIDTH, &DEVMODEA::dmPaperWidth},
                                  {DM_SCALE, &DEVMODEA::dmScale}};
  for (const Field& f : kFields)
    if ((a->dmFields & f.bit) && (b->dmFields & f.bit) && a->*f.value != b->*f.value) return 1;
  return 0;
}
