/*
 * Answers spooler questions by asking CUPS anew each time, since an open handle holds nothing but
 * a printer's name. The printer and driver queries gather their data first and then give Pack a
 * fill function, which it runs once to measure and once more to write. DocumentPropertiesA does
 * without the packing: it builds settings from the printer's defaults, merges the caller's, may
 * show the dialog, and copies the result out last.
 */
#include "platform/print/spooler.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/base/handles.h"
#include "platform/base/lasterror.h"
#include "platform/base/msgbox_codes.h"
#include "platform/print/cups_caps.h"
#include "platform/print/cups_dests.h"
#include "platform/print/cups_dev_mode.h"
#include "platform/print/driver_dialog.h"

namespace {

// Created by OpenPrinterA and owned by its handle until ClosePrinter deletes it.
struct SpoolPrinter {
  std::string name;
};

SpoolPrinter* PrinterOf(HANDLE printer) {
  return static_cast<SpoolPrinter*>(HandleGet(printer, HK_PRINTER));
}

// The printer behind an open handle as the server has it now, for a question at level 2.
bool ReachPrinter(HANDLE printer, DWORD level, CupsPrinterInfo* info) {
  const SpoolPrinter* p = PrinterOf(printer);
  if (p == nullptr || level != 2) {
    // When both the handle and the level are wrong, the handle's error is the one reported.
    SetLastError(p ? ERROR_INVALID_LEVEL : ERROR_INVALID_HANDLE);
    return false;
  }
  if (!CupsFindPrinter(p->name.c_str(), info)) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return false;
  }
  return true;
}

// Lays records out in a caller's buffer: the fixed records first, then device modes and texts.
// A first pass without a buffer measures; the second writes only when everything fits.
class Packer {
 public:
  Packer(LPBYTE buf, size_t fixed) : buf_(buf), used_(fixed) {}
  char* Text(const std::string& text) {
    char* at = Take(text.size() + 1, 1);
    if (at) std::memcpy(at, text.c_str(), text.size() + 1);
    return at;
  }
  DEVMODEA* DevMode(const DEVMODEA& dm) {
    char* at = Take(sizeof dm, alignof(DEVMODEA));
    if (at) std::memcpy(at, &dm, sizeof dm);
    return reinterpret_cast<DEVMODEA*>(at);
  }
  size_t Used() const { return used_; }

 private:
  char* Take(size_t bytes, size_t align) {
    // The offset is rounded up, not the address, so the caller's buffer has to be aligned itself.
    // With an alignment of 4, offset 61 moves to 64.
    used_ = (used_ + align - 1) / align * align;
    // Without a buffer the place is null but the offset still advances, so measuring goes through
    // the same steps as writing.
    char* at = buf_ ? reinterpret_cast<char*>(buf_) + used_ : nullptr;
    used_ += bytes;
    return at;
  }
  LPBYTE buf_;
  size_t used_;
};

// Runs `fill` over a measuring pass and, when the buffer holds it all, a writing pass.
template <typename Fill>
BOOL Pack(LPBYTE buf, DWORD size, LPDWORD needed, size_t fixed, const Fill& fill) {
  // Both passes must ask for the same sizes in the same order. That is why callers fetch
  // everything from CUPS beforehand: a text that grew between the passes would run past the size
  // checked here.
  Packer measure(nullptr, fixed);
  fill(measure);
  if (needed) *needed = DWORD(measure.Used());
  if (buf == nullptr || measure.Used() > size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  Packer write(buf, fixed);
  fill(write);
  return TRUE;
}

// What level 2 tells of one printer.
struct PrinterDetails {
  CupsPrinterInfo info;
  DEVMODEA defaults;
  DWORD jobs;
};

PrinterDetails DetailsOf(const CupsPrinterInfo& info) {
  PrinterDetails d{info, {}, DWORD(CupsWaitingJobs(info.name.c_str()))};
  CupsPrinterCaps caps;
  CupsReadCaps(info.name.c_str(), &caps);
  CupsDevModeDefaults(info.name.c_str(), caps, &d.defaults);
  return d;
}

// The record is built in a local and copied at the end, because the measuring pass has no record
// to write to. Its pointers lead into the caller's buffer and are good only as long as that buffer
// is.
void FillInfo2(Packer& p, const PrinterDetails& d, PRINTER_INFO_2A* out) {
  PRINTER_INFO_2A r{};
  r.pPrinterName = p.Text(d.info.name);
  r.pPortName = p.Text(d.info.port);
  r.pDriverName = p.Text(d.info.makeModel);
  r.pComment = p.Text(d.info.comment);
  r.pDevMode = p.DevMode(d.defaults);
  r.Status = d.info.status;
  r.cJobs = d.jobs;
  if (out) *out = r;
}

// The driver's file: named after the driver, so that the print settings can list its kind.
std::string DriverPath(const std::string& driver) {
  std::string file;
  // A slash in the driver's name would read as a folder, so "Laser 5/6" becomes "cups/Laser
  // 5-6.ppd".
  for (const char c : driver) file += c == '/' || c == '\\' ? '-' : c;
  return "cups/" + file + ".ppd";
}

}  // namespace

BOOL OpenPrinterA(LPCSTR name, HANDLE* printer, LPVOID) {
  // Cleared first, so that a failed call leaves no stale handle behind.
  if (printer) *printer = 0;
  CupsPrinterInfo info;
  if (printer == nullptr || !CupsFindPrinter(name, &info)) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return FALSE;
  }
  auto* p = new SpoolPrinter{info.name};
  *printer = HandleAlloc(HK_PRINTER, p);
  // No handle took ownership, so the object is released here.
  if (*printer == 0) delete p;
  return *printer != 0;
}

BOOL ClosePrinter(HANDLE printer) {
  auto* p = static_cast<SpoolPrinter*>(HandleFree(printer, HK_PRINTER));
  if (p == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  delete p;
  return TRUE;
}

BOOL GetPrinterA(HANDLE printer, DWORD level, LPBYTE buf, DWORD size, LPDWORD needed) {
  CupsPrinterInfo info;
  if (!ReachPrinter(printer, level, &info)) return FALSE;
  const PrinterDetails details = DetailsOf(info);
  auto* record = reinterpret_cast<PRINTER_INFO_2A*>(buf);
  return Pack(buf, size, needed, sizeof(PRINTER_INFO_2A),
              [&](Packer& pack) { FillInfo2(pack, details, buf ? record : nullptr); });
}

BOOL GetPrinterDriverA(HANDLE printer, LPCSTR, DWORD level, LPBYTE buf, DWORD size,
                       LPDWORD needed) {
  CupsPrinterInfo info;
  if (!ReachPrinter(printer, level, &info)) return FALSE;
  // A printer that reports no make and model goes by its own name, which then also makes up the
  // driver's path.
  const std::string driver = info.makeModel.empty() ? info.name : info.makeModel;
  return Pack(buf, size, needed, sizeof(DRIVER_INFO_2A), [&](Packer& pack) {
    // Braced initialisers run from left to right, so the name is packed before the path in both
    // passes.
    DRIVER_INFO_2A r{3, pack.Text(driver), pack.Text(DriverPath(driver))};
    if (buf) *reinterpret_cast<DRIVER_INFO_2A*>(buf) = r;
  });
}

BOOL EnumPrintersA(DWORD, LPCSTR, DWORD level, LPBYTE buf, DWORD size, LPDWORD needed,
                   LPDWORD returned) {
  if (returned) *returned = 0;
  if (level != 2) {
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
  }
  std::vector<CupsPrinterInfo> printers;
  CupsListPrinters(&printers);
  std::vector<PrinterDetails> details;
  // Every call asks the server about each printer again. Between a measuring call and the next one
  // the list may grow, so a caller should be ready to be told a larger size.
  for (const CupsPrinterInfo& info : printers) details.push_back(DetailsOf(info));
  auto* records = reinterpret_cast<PRINTER_INFO_2A*>(buf);
  // The whole array of records comes first, so the caller can index it; the texts and device modes
  // of all printers follow behind it.
  const BOOL packed = Pack(buf, size, needed, details.size() * sizeof(PRINTER_INFO_2A),
                           [&](Packer& pack) {
                             for (size_t i = 0; i < details.size(); ++i)
                               FillInfo2(pack, details[i], buf ? records + i : nullptr);
                           });
  if (packed && returned) *returned = DWORD(details.size());
  return packed;
}

LONG DocumentPropertiesA(HWND owner, HANDLE printer, LPCSTR device, DEVMODEA* out,
                         const DEVMODEA* in, DWORD mode) {
  const SpoolPrinter* p = printer ? PrinterOf(printer) : nullptr;
  // An open handle's name wins over `device`, and a bad handle fails even when `device` is given.
  const std::string name = p ? p->name : device ? device : "";
  if ((printer && p == nullptr) || name.empty()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return -1;
  }
  // Answered before CUPS is asked, so the size comes back even for a printer the server does not
  // have.
  if (mode == 0) return sizeof(DEVMODEA);
  const bool merge = (mode & DM_IN_BUFFER) && in != nullptr;
  const bool write = (mode & DM_OUT_BUFFER) != 0;
  // DM_IN_BUFFER alone is refused, as the result would go nowhere. With that bit set but `in`
  // null, the defaults are used without a merge; an `in` whose dmSize is below 156 is an error.
  if ((write && out == nullptr) || !(mode & (DM_OUT_BUFFER | DM_IN_PROMPT)) ||
      (merge && in->dmSize < sizeof(DEVMODEA))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  CupsPrinterCaps caps;
  if (!CupsReadCaps(name.c_str(), &caps)) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return -1;
  }
  DEVMODEA settings;
  CupsDevModeDefaults(name.c_str(), caps, &settings);
  if (merge) {
    DEVMODEA given;
    // Only the fixed part is taken; driver-specific bytes behind it are ignored.
    std::memcpy(&given, in, sizeof given);
    CupsDevModeMerge(caps, given, &settings);
  }
  if (mode & DM_IN_PROMPT) {
    const LONG answer = CupsDriverDialogRun(owner, name.c_str(), caps, &settings);
    // Cancelling (IDCANCEL) and a dialog that could not be shown (-1) both leave before `out` is
    // written.
    if (answer != IDOK) return answer;
  }
  if (write) std::memcpy(out, &settings, sizeof settings);
  return IDOK;
}
