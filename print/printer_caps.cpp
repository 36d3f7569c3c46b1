/*
 * Fills a print job with what its Windows printer can do: names from the profile, a device mode
 * from the driver, then paper, resolution, colour and PostScript support from an information
 * context. PrnReadPrinterCaps runs these steps in order, each resting on the one before: the names
 * open the printer, the printer gives the device mode, and the names and mode together create the
 * context. The results go into the job's fields and flag words, where the other functions read,
 * edit or copy them. The one state outside the job is the resolution override.
 */
#include "print/printer_caps.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/memory/mem_block.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "platform/base/codepage.h"
#include "platform/base/msgbox_codes.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/escape.h"
#include "platform/print/spooler.h"
#include "platform/profile/profile.h"
#include "platform/user/msgbox.h"
#include "print/plate_list.h"
#include "print/print_job.h"
#include "print/print_settings.h"
#include "print/printer_text.h"

namespace {

inline constexpr int kDefaultPrinterBytes = 80;
inline constexpr int kPrinterListBytes = 4096;
inline constexpr int kPortsEntryBytes = 128;
inline constexpr uint32_t kDeviceFlag8 = 1u << 8;

// Nonzero makes TakeDeviceGeometry convert dots with the job's own resolution instead of the
// context's.
int32_t g_resolutionOverride = 0;


// A device value in dots as a length: 64-bit, rounded; a device without a resolution has none.
int32_t DotsToUnits(int dots, int dpi) {
  if (dpi <= 0) return 0;
  const int64_t scaled = int64_t(dots) * PRN_UNITS_PER_INCH;
  // Half the divisor is added with the sign of the value, so halves round away from zero: 7 over 4
  // gives (7 + 2) / 4 = 2, and -7 over 4 gives -2.
  return int32_t((scaled + (scaled < 0 ? -dpi / 2 : dpi / 2)) / dpi);
}

// The job's device mode when its block holds a whole one, locked; else null.
DEVMODEA* LockDeviceMode(MemBlock* block) {
  // A non-null result leaves the block locked, so the caller has to unlock it; on null nothing
  // stays locked.
  if (block == nullptr || MemBlockSize(block) < sizeof(DEVMODEA)) return nullptr;
  auto* dm = static_cast<DEVMODEA*>(MemBlockLock(block));
  // Driver-private data follows the public part, so both sizes together have to fit the block
  // before a driver is handed the mode.
  if (dm && (dm->dmSize < sizeof(DEVMODEA) ||
             size_t(dm->dmSize) + dm->dmDriverExtra > MemBlockSize(block))) {
    MemBlockUnlock(block);
    return nullptr;
  }
  return dm;
}

// The device mode: the job's own checked by the driver when the job knew its driver, else the
// driver's defaults in a new block.
bool ReadDeviceMode(PrintJob* job, HANDLE printer, bool hadDriver) {
  if (hadDriver) {
    // The driver merges and corrects the mode in place. Its refusal ends the read with false; only
    // a missing or incomplete mode falls through to the defaults.
    if (DEVMODEA* dm = LockDeviceMode(job->deviceMode)) {
      const LONG checked = DocumentPropertiesA(0, printer, job->deviceName, dm, dm,
                                               DM_IN_BUFFER | DM_OUT_BUFFER);
      MemBlockUnlock(job->deviceMode);
      return checked == IDOK;
    }
  }
  MemBlockFree(job->deviceMode);
  job->deviceMode = nullptr;
  // With no buffers and mode 0 the driver answers the bytes its device mode needs, private data
  // included.
  const LONG size = DocumentPropertiesA(0, printer, job->deviceName, nullptr, nullptr, 0);
  if (size < 1) {
    ReportMessageBox(0, ResLoadString(PRN_STR_NO_DEVICE_MODE), job->title, MB_OK | MB_ICONSTOP);
    return false;
  }
  job->deviceMode = MemBlockAlloc(size_t(size));
  auto* dm = job->deviceMode ? static_cast<DEVMODEA*>(MemBlockLock(job->deviceMode)) : nullptr;
  const bool made = dm && DocumentPropertiesA(0, printer, job->deviceName, dm, nullptr,
                                              DM_OUT_BUFFER) == IDOK;
  if (dm) MemBlockUnlock(job->deviceMode);
  if (!made) {
    // No half-made mode stays in the job: after a failure here deviceMode is null.
    MemBlockFree(job->deviceMode);
    job->deviceMode = nullptr;
  }
  return made;
}

// What the device mode says of paper, two-sided printing and copies.
void TakeDeviceModeSettings(PrintJob* job, const DEVMODEA& dm) {
  // A field counts only when its dmFields bit is set. Without the bit the old paper code stays,
  // whereas the duplex flag is cleared.
  if (dm.dmFields & DM_PAPERSIZE) job->paperSizeCode = dm.dmPaperSize;
  PrnSetBits(&job->deviceFlags, DEV_DUPLEX,
         (dm.dmFields & DM_DUPLEX) && dm.dmDuplex != DMDUPLEX_SIMPLEX);
  // A count of 1 leaves the job's copies and OUT_OWN_COPIES as they were.
  if ((dm.dmFields & DM_COPIES) && dm.dmCopies > 1) {
    job->outputFlags &= ~OUT_OWN_COPIES;
    job->deviceFlags |= DEV_COPIES;
    job->copies = dm.dmCopies;
  }
}

int SupportsEscape(HDC dc, int32_t code) {
  return Escape(dc, QUERYESCSUPPORT, sizeof code, reinterpret_cast<LPCSTR>(&code), nullptr);
}

// Paper, printable area and resolution from the information context.
void TakeDeviceGeometry(PrintJob* job, HDC ic, bool readResolution) {
  const int dpiX = GetDeviceCaps(ic, LOGPIXELSX), dpiY = GetDeviceCaps(ic, LOGPIXELSY);
  if (readResolution) {
    job->dpiX = dpiX;
    job->dpiY = dpiY;
  }
  // Each axis has its own divisor, so a printer with 600 by 300 dots per inch still gets true
  // lengths.
  const int resX = g_resolutionOverride != 0 ? job->dpiX : dpiX;
  const int resY = g_resolutionOverride != 0 ? job->dpiY : dpiY;
  job->paperWidth = DotsToUnits(GetDeviceCaps(ic, PHYSICALWIDTH), resX);
  job->paperHeight = DotsToUnits(GetDeviceCaps(ic, PHYSICALHEIGHT), resY);
  // A device that tells no paper size gets paper as large as the image; the differences are taken
  // so that they come out positive whichever way the rectangle runs.
  if (job->paperWidth == 0 || job->paperHeight == 0) {
    const PrnRect& r = job->imageRect;
    job->paperWidth = r.right > r.left ? r.right - r.left : r.left - r.right;
    job->paperHeight = r.top > r.bottom ? r.top - r.bottom : r.bottom - r.top;
  }
  PrnSetBits(&job->outputFlags, OUT_LANDSCAPE, job->paperWidth > job->paperHeight);
  // The cut comes off the width and height only, so it moves the right and bottom edges in and
  // leaves the left and top edges in place.
  const int32_t cut = PrnGetIntSetting(PRN_SET_PRINTABLE_CUT, 0);
  job->printableWidth = DotsToUnits(GetDeviceCaps(ic, HORZRES), resX) - cut;
  job->printableHeight = DotsToUnits(GetDeviceCaps(ic, VERTRES), resY) - cut;
  job->printableOffsetX = DotsToUnits(GetDeviceCaps(ic, PHYSICALOFFSETX), resX);
  job->printableOffsetY = DotsToUnits(GetDeviceCaps(ic, PHYSICALOFFSETY), resY);
  // The origin is the middle of the paper and y grows upward. Paper 1000 by 2000 with offsets 50
  // and 60 and a printable area of 900 by 1880 gives left -450, top 940, right 450, bottom -940.
  PrnRect& p = job->printableRect;
  p.left = job->printableOffsetX - job->paperWidth / 2;
  p.top = job->paperHeight / 2 - job->printableOffsetY;
  p.right = p.left + job->printableWidth;
  p.bottom = p.top - job->printableHeight;
}

}  // namespace

// Only zero or not zero matters, and it takes effect at the next PrnReadPrinterCaps.
void PrnSetResolutionOverride(int32_t value) { g_resolutionOverride = value; }

// Looks for a default printer entry in the profile only; the printer itself is not opened.
int PrnPrinterExists() {
  char text[kDefaultPrinterBytes];
  return GetProfileStringA(PRN_PROFILE_WINDOWS, PRN_PROFILE_DEVICE, "", text, sizeof text) > 0;
}

int PrnFindDefaultPrinter(PrintJob* job) {
  char text[kDefaultPrinterBytes];
  GetProfileStringA(PRN_PROFILE_WINDOWS, PRN_PROFILE_DEVICE, "", text, sizeof text);
  std::string line = text;
  if (line.empty()) {
    std::vector<char> names(kPrinterListBytes);
    // A null key asks for all key names, each ended by a zero, so the buffer read as one string is
    // the first printer.
    GetProfileStringA(PRN_PROFILE_DEVICES, nullptr, "", names.data(), DWORD(names.size()));
    if (names[0] == 0) return 0;
    char entry[kDefaultPrinterBytes];
    GetProfileStringA(PRN_PROFILE_DEVICES, names.data(), "", entry, sizeof entry);
    // Puts the name before its entry, which gives the same layout as the default printer line, so
    // one split serves both cases.
    line = std::string(names.data()) + PRN_PRINTER_DELIMITER + entry;
  }
  char* names[3];
  PrnSplitFields(line.data(), names, 3);
  return PrnSetPrinterText(job, names[0], names[1], names[2]);
}

int PrnFindPrinterDriver(PrintJob* job) {
  if (job->deviceName == nullptr) return 0;
  // Copies are taken because the job's name pointers can lie in its own printerText, and the job
  // is about to be given new names.
  const std::string device = job->deviceName;
  const std::string port = job->portName ? job->portName : "";
  char entry[kPortsEntryBytes];
  if (GetProfileStringA(PRN_PROFILE_PORTS, device.c_str(), "", entry, sizeof entry) == 0) return 0;
  char* fields[2];
  PrnSplitFields(entry, fields, 2);
  // A port the job already has wins over the one in the profile entry.
  return PrnSetPrinterText(job, device.c_str(), fields[0], port.empty() ? fields[1] : port.c_str());
}

int PrnReadPrinterCaps(PrintJob* job, int refreshResolution) {
  // Has to be noted before the lookups below, which can give the job a driver name. It decides
  // whether the job's old device mode and resolution are kept.
  const bool hadDriver = job->driverName != nullptr;
  // The printer's names, from the profile where the job lacks them.
  if (job->deviceName == nullptr) {
    if (!PrnFindDefaultPrinter(job)) return 0;
  } else if (job->driverName == nullptr || job->portName == nullptr) {
    if (!PrnFindPrinterDriver(job) && !PrnFindDefaultPrinter(job)) return 0;
  }
  HANDLE printer = 0;
  if (!OpenPrinterA(job->deviceName, &printer, nullptr)) return 0;
  const bool haveMode = ReadDeviceMode(job, printer, hadDriver);
  // No driver extension library is loaded on this system; its answers stay as they are.
  PrnDriverExtQueryCaps(job);
  ClosePrinter(printer);
  // Tested only after ClosePrinter, so the handle is released on failure too.
  if (!haveMode) return 0;

  DEVMODEA* dm = LockDeviceMode(job->deviceMode);
  if (dm == nullptr) return 0;
  // A copy of the public part, usable after the block is unlocked. The context below still gets
  // the locked original, because the private data is only there.
  const DEVMODEA mode = *dm;
  TakeDeviceModeSettings(job, mode);
  const HDC ic = CreateICA(job->driverName, job->deviceName, job->portName, dm);
  MemBlockUnlock(job->deviceMode);
  if (ic == 0) return 0;

  TakeDeviceGeometry(job, ic, !hadDriver || refreshResolution);
  PrnSetBits(&job->deviceFlags, DEV_COPIES, SupportsEscape(ic, SETCOPYCOUNT));
  PrnSetBits(&job->deviceFlags, DEV_POSTSCRIPT, PrnIsPostScriptDriver(job, ic));
  if (mode.dmFields & DM_COLOR) {
    PrnSetBits(&job->deviceFlags, DEV_COLOR_PRINTER, mode.dmColor != DMCOLOR_MONOCHROME);
  } else {
    // GetDeviceCaps answers -1 for devices of more than 8 bits per pixel. So 2 colours count as
    // monochrome, while 8 or -1 count as colour.
    const int colors = GetDeviceCaps(ic, NUMCOLORS);
    PrnSetBits(&job->deviceFlags, DEV_COLOR_PRINTER, colors > 3 || colors == -1);
  }
  PrnSetOutputMode(job, (job->deviceFlags & DEV_POSTSCRIPT) ? PRN_MODE_PASS_THROUGH
                                                            : PRN_MODE_DRIVER);
  // Needs DEV_COLOR_PRINTER as just set above.
  PrnUpdateColorOutput(job);
  if (job->deviceFlags & DEV_POSTSCRIPT)
    job->deviceFlags &= ~kDeviceFlag8;
  else
    job->outputFlags &= ~(OUT_KEEP_SCREENS | OUT_PS_OPTION_27 | OUT_PS_OPTION_28);
  // Comes after the flags are cut back, so a driver without PostScript always has its plates'
  // screens reset.
  if (!(job->outputFlags & OUT_KEEP_SCREENS)) PrnPlateResetScreens(job);
  DeleteDC(ic);

  // A device mode whose print quality and vertical resolution agree may tell a finer one.
  if ((mode.dmFields & DM_PRINTQUALITY) && (mode.dmFields & DM_YRESOLUTION) &&
      mode.dmPrintQuality == mode.dmYResolution &&
      (job->dpiX < mode.dmPrintQuality || job->dpiY < mode.dmYResolution)) {
    // Symbolic qualities such as DMRES_HIGH are negative and never pass the test above. A context
    // of 300 by 300 with a mode of 600 and 600 makes the job 600 by 600; the paper lengths are
    // already computed and do not change.
    job->dpiX = mode.dmPrintQuality;
    job->dpiY = mode.dmYResolution;
  }
  job->deviceFlags &= ~kDeviceFlag8;
  return 1;
}

int PrnIsPostScriptDriver(PrintJob* job, HDC ic) {
  // 99 means not listed and leaves the decision to the escapes; it also stands when the printer or
  // its driver information cannot be read.
  int32_t kind = 99;
  HANDLE printer = 0;
  if (job->deviceName && OpenPrinterA(job->deviceName, &printer, nullptr)) {
    DWORD needed = 0;
    // The first call only asks for the size; if it fails, needed stays 0 and the empty buffer is
    // not read.
    GetPrinterDriverA(printer, nullptr, 2, nullptr, 0, &needed);
    std::vector<uint8_t> buffer(needed);
    if (needed >= sizeof(DRIVER_INFO_2A) &&
        GetPrinterDriverA(printer, nullptr, 2, buffer.data(), needed, &needed)) {
      const char* path = reinterpret_cast<const DRIVER_INFO_2A*>(buffer.data())->pDriverPath;
      std::string file = path ? path : "";
      // The folder goes first, so that a dot in a folder name is not taken for the extension:
      // "C:\drv.1\abc.dll" becomes "abc.dll", then "abc".
      const size_t slash = file.find_last_of("/\\");
      if (slash != std::string::npos) file.erase(0, slash + 1);
      const size_t dot = file.rfind('.');
      if (dot != std::string::npos) file.resize(dot);
      if (!file.empty()) kind = PrnGetDriverKind(file.c_str());
    }
    ClosePrinter(printer);
  }
  // A listed kind of 0 rules PostScript out whatever the escapes answer, and a kind of 1 accepts
  // it even when they all deny it.
  if (kind == 0) return 0;
  return SupportsEscape(ic, POSTSCRIPT_IGNORE) || SupportsEscape(ic, POSTSCRIPT_PASSTHROUGH) ||
         SupportsEscape(ic, POSTSCRIPT_DATA) || kind == 1;
}

// Requires the library, its query procedure and a driver name that matches the resource string
// exactly, case included.
int PrnDriverExtApplies(const PrintJob* job) {
  return job->driverExtLibrary != HMODULE(0) && job->driverExtQuery != nullptr &&
         job->driverName && std::strcmp(job->driverName, ResLoadString(PRN_STR_EXT_DRIVER)) == 0;
}

void PrnDriverExtQueryCaps(PrintJob* job) {
  if (!PrnDriverExtApplies(job)) return;
  const auto query = reinterpret_cast<PrnDriverExtQueryProc>(job->driverExtQuery);
  void* dm = job->deviceMode ? MemBlockLock(job->deviceMode) : nullptr;
  const auto ask = [&](int32_t code) {
    return query(job->deviceName, PRN_EXT_ASK, dm, code, 0, 0, 0, 0, 0, 0);
  };
  if (ask(PRN_EXT_COLOR_49) != 0) job->colorFlags |= COLOR_EXT_49;
  // The second question is asked only with the first flag set, which may date from an earlier
  // call, since neither flag is cleared here.
  if ((job->colorFlags & COLOR_EXT_49) && ask(PRN_EXT_COLOR_50) != 0) job->colorFlags |= COLOR_EXT_50;
  if (dm) MemBlockUnlock(job->deviceMode);
}

void PrnUpdateColorOutput(PrintJob* job) {
  // Without bit 24 of the device flags MARK_IN_COLOR stays as it is.
  if (!(job->deviceFlags & (1u << 24))) return;
  const bool color = job->deviceFlags & DEV_COLOR_PRINTER;
  if (!(job->outputFlags & OUT_SEPARATIONS))
    PrnSetBits(&job->markFlags, MARK_IN_COLOR, color);
  else
    PrnSetBits(&job->markFlags, MARK_IN_COLOR, (job->outputFlags & OUT_COLOR_OPTION) && color &&
                                                   !(job->markFlags & MARK_SIX_COLOUR));
}

// Answers 1 once the printer was opened, even if the user cancels or no dialog could be shown. The
// job's paper, copies and colour fields follow an edited mode only at the next PrnReadPrinterCaps.
int PrnEditDeviceMode(HWND owner, PrintJob* job) {
  HANDLE printer = 0;
  if (job->deviceName == nullptr || !OpenPrinterA(job->deviceName, &printer, nullptr)) return 0;
  const LONG size = DocumentPropertiesA(owner, printer, job->deviceName, nullptr, nullptr, 0);
  MemBlock* edited = size > 0 ? MemBlockAlloc(size_t(size)) : nullptr;
  DEVMODEA* current = LockDeviceMode(job->deviceMode);
  if (edited && current) {
    // The dialog writes to a separate block, so cancelling leaves the job's mode untouched; on OK
    // the copy is limited to the smaller of the two blocks.
    auto* out = static_cast<DEVMODEA*>(MemBlockLock(edited));
    if (DocumentPropertiesA(owner, printer, job->deviceName, out, current,
                            DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER) == IDOK)
      std::memcpy(current, out, std::min(MemBlockSize(edited), MemBlockSize(job->deviceMode)));
    MemBlockUnlock(edited);
  }
  if (current) MemBlockUnlock(job->deviceMode);
  MemBlockFree(edited);
  ClosePrinter(printer);
  return 1;
}

// The two jobs must be different, since the target's device mode is freed before the source's is
// duplicated. The resolution is not copied.
void PrnJobCopyPrinter(PrintJob* target, const PrintJob* source) {
  const uint32_t outputBits = OUT_TO_FILE | OUT_FILE_SPACES;
  const uint32_t deviceBits = DEV_POSTSCRIPT | DEV_COLOR_PRINTER;
  // Only the masked bits come from the source; the target keeps its other flags.
  target->outputFlags = (target->outputFlags & ~outputBits) | (source->outputFlags & outputBits);
  target->deviceFlags = (target->deviceFlags & ~deviceBits) | (source->deviceFlags & deviceBits);
  PrnSetBits(&target->markFlags, MARK_PREVIEW_27, source->markFlags & MARK_PREVIEW_27);
  target->paperWidth = source->paperWidth;
  target->paperHeight = source->paperHeight;
  target->printableWidth = source->printableWidth;
  target->printableHeight = source->printableHeight;
  target->printableOffsetX = source->printableOffsetX;
  target->printableOffsetY = source->printableOffsetY;
  target->printableRect = source->printableRect;
  target->paperSizeCode = source->paperSizeCode;
  std::memcpy(target->outputName, source->outputName, sizeof target->outputName);
  std::memcpy(target->outputFolder, source->outputFolder, sizeof target->outputFolder);
  // Each name the source has, at its place in the target's own text.
  char* PrintJob::*names[] = {&PrintJob::deviceName, &PrintJob::driverName, &PrintJob::portName};
  for (char* PrintJob::*name : names) {
    const char* from = source->*name;
    // A name that is null or lies outside the source's text is skipped, and the target keeps its
    // own.
    if (from == nullptr || from < source->printerText ||
        from >= source->printerText + sizeof source->printerText)
      continue;
    // The offset carries over, not the pointer: a name 20 bytes into the source's text lands 20
    // bytes into the target's, so the target never points into the source.
    const size_t at = size_t(from - source->printerText);
    lstrcpynA(target->printerText + at, from, int(sizeof target->printerText - at));
    target->*name = target->printerText + at;
  }
  MemBlockFree(target->deviceMode);
  // The target owns its duplicate, so either job can free or edit its mode alone.
  target->deviceMode = source->deviceMode ? MemBlockDup(source->deviceMode) : nullptr;
}
