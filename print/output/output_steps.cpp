#include "print/output/output_steps.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "color/cms_context.h"
#include "foundation/memory/mem_block.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "platform/base/paths.h"
#include "platform/gdi/escape.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/printer.h"
#include "platform/kernel/files.h"
#include "platform/print/dev_mode.h"
#include "print/impose.h"
#include "print/output/sheet_draw.h"
#include "print/postscript/ps_job.h"
#include "print/postscript/ps_output.h"
#include "print/postscript/ps_overprint.h"
#include "print/postscript/ps_plate_names.h"
#include "print/preview/tile_layout.h"
#include "print/print_job.h"
#include "print/print_settings.h"
#include "render/dev/dev_calls.h"
#include "render/rp_engine.h"
#include "render/style_rec.h"
#include "render/targets/gdi_target_data.h"

static_assert(sizeof(GdiTargetData) <= PRN_TARGET_DATA_BYTES, "the printer target's data fits");

namespace {

constexpr int kMapAnisotropic = 8;
constexpr int kEscapeNextBand = 3;
constexpr int kEscapePostScriptFlag = 33;
constexpr DWORD kAppBanding = 1;
constexpr char kRawDataType[] = "raw";
// The ends of a PostScript job cut short: the trailer and the end of the file.
constexpr char kCloseTrailer[] = "%%Trailer\n";
constexpr char kCloseEnd[] = "%%EOF\n";

GdiTargetData* TargetOf(const PrintJob* job) {
  return job->outputState ? reinterpret_cast<GdiTargetData*>(job->outputState->targetData)
                          : nullptr;
}

bool ToFile(const PrintJob* job) { return job->outputFlags & OUT_TO_FILE; }
bool PreviewOnly(const PrintJob* job) { return job->outputState->flags & OUTPUT_PREVIEW_ONLY; }

// The print file: the output folder and name.
bool OutputPath(const PrintJob* job, char* path) {
  if (!job->outputFolder[0]) return PathCopy(path, PRN_PATH_BYTES, job->outputName);
  return PathJoin(path, PRN_PATH_BYTES, job->outputFolder, job->outputName);
}

DEVMODEA* LockDeviceMode(PrintJob* job) {
  if (!job->deviceMode || MemBlockSize(job->deviceMode) < sizeof(DEVMODEA)) return nullptr;
  return static_cast<DEVMODEA*>(MemBlockLock(job->deviceMode));
}

void UnlockDeviceMode(PrintJob* job, DEVMODEA* mode) {
  if (mode) MemBlockUnlock(job->deviceMode);
}

void UnlockLists(PrintOutputState* os) {
  if (os->plateData) MemBlockUnlock(os->plateList);
  if (os->fontData) MemBlockUnlock(os->fontUsage);
  os->plateData = os->fontData = nullptr;
}

bool Supports(DevRecord* rec, int code) {
  const int32_t query = code;
  return Escape(rec->dc, QUERYESCSUPPORT, sizeof query, reinterpret_cast<LPCSTR>(&query),
                nullptr) > 0;
}

void SetDeviceBit(PrintJob* job, uint32_t bit, bool on) {
  job->deviceFlags = on ? job->deviceFlags | bit : job->deviceFlags & ~bit;
}

// The printer's device record for the job's printer and device mode, kept in the target data
// and, as its context, in the job.
DevRecord* CreatePrinter(PrintJob* job) {
  DEVMODEA* mode = LockDeviceMode(job);
  DevRecord* rec = DevCreateDC(job->driverName, job->deviceName, job->portName, mode);
  UnlockDeviceMode(job, mode);
  if (!rec) return nullptr;
  TargetOf(job)->device = rec;
  job->printerDevice = rec->dc;
  return rec;
}

void DeletePrinter(PrintJob* job) {
  GdiTargetData* target = TargetOf(job);
  if (target->device) DevDeleteDC(target->device);
  target->device = nullptr;
  job->printerDevice = 0;
}

// Begins the printer's document: its name, the print file when printing to one, the data type
// of pass-through jobs and banding by the program.
bool StartDocument(PrintJob* job, DevRecord* rec, const char* name) {
  char path[PRN_PATH_BYTES] = "";
  if (ToFile(job) && !OutputPath(job, path)) return false;
  DOCINFOA info = {20, name, ToFile(job) ? path : nullptr,
                   PrnOutputMode(job) == PRN_MODE_PASS_THROUGH ? kRawDataType : nullptr,
                   (job->deviceFlags & DEV_BANDS) ? kAppBanding : 0};
  return StartDocA(rec->dc, &info) > 0;
}

}  // namespace

DevRecord* PrnPrinterRecord(const PrintJob* job) {
  const int mode = PrnOutputMode(job);
  GdiTargetData* target = TargetOf(job);
  return target && (mode == PRN_MODE_DRIVER || mode == PRN_MODE_PASS_THROUGH) ? target->device
                                                                              : nullptr;
}

BOOL PrnSetCurrentFolder(const char* path) { return SetCurrentDirectoryA(path); }

int PrnDocBegin(HWND, PrintJob* job) {
  PrintOutputState* os = job->outputState;
  if (job->cancelled || !os || !RpEngineEnter()) return 0;
  const int mode = PrnOutputMode(job);
  const bool ownPrinter = !PreviewOnly(job) && mode != PRN_MODE_FILE;
  int result = 0;
  DevRecord* rec = nullptr;

  // The plates and fonts stay locked while the document is under way.
  os->plateData = os->plateList ? MemBlockLock(os->plateList) : nullptr;
  os->fontData = os->fontUsage ? MemBlockLock(os->fontUsage) : nullptr;
  if (os->plateData && os->fontData) {
    char name[PRN_PATH_BYTES + PRN_TITLE_BYTES + 64];
    char* fileName = nullptr;
    PrnSplitPath(job->documentPath, &fileName);
    std::snprintf(name, sizeof name, "%s", fileName ? fileName : "");
    const size_t used = std::strlen(name);
    std::snprintf(name + used, sizeof name - used, ResLoadString(PRN_STR_DOCUMENT_NAME),
                  job->title);

    // A printer without colour prints composites without the printer table.
    if (mode != PRN_MODE_FILE && !(job->outputFlags & OUT_SEPARATIONS) &&
        !(job->deviceFlags & DEV_COLOR_PRINTER))
      CmsSetAltProfile(job->colorContext, 0);

    if (ownPrinter) {
      job->savedCopies = job->copies;
      DEVMODEA* dm = LockDeviceMode(job);
      job->savedDeviceCopies = dm ? dm->dmCopies : 1;
      if (ToFile(job)) {
        GetCurrentDirectoryA(PRN_PATH_BYTES, os->savedFolder);
        if (job->outputFolder[0]) PrnSetCurrentFolder(job->outputFolder);
      }
      // A printer that makes the copies gets their count in its device mode.
      if (mode == PRN_MODE_DRIVER && (job->deviceFlags & DEV_COPIES) &&
          !(job->outputFlags & OUT_OWN_COPIES)) {
        if (dm && job->copies > 1) {
          dm->dmCopies = SHORT(job->copies);
          dm->dmFields |= DM_COPIES;
        }
        job->copies = 1;
      }
      UnlockDeviceMode(job, dm);
      rec = CreatePrinter(job);
    }

    if (rec || mode == PRN_MODE_FILE) {
      if (rec) {
        DevSetMapMode(rec, kMapAnisotropic);
        if ((job->deviceFlags & DEV_POSTSCRIPT) && Supports(rec, kEscapePostScriptFlag)) {
          const int32_t one = 1;
          Escape(rec->dc, kEscapePostScriptFlag, sizeof one, reinterpret_cast<LPCSTR>(&one),
                 nullptr);
        }
      }
      switch (mode) {
        case PRN_MODE_DRIVER:
          SetDeviceBit(job, 1u << 0, PrnGetIntSetting(PRN_SET_DRIVER_0, 1) != 0);
          SetDeviceBit(job, 1u << 1, PrnGetIntSetting(PRN_SET_DRIVER_1, 1) != 0);
          SetDeviceBit(job, DEV_BANDS, PrnGetIntSetting(PRN_SET_OWN_BANDS, 0) != 0);
          result = StartDocument(job, rec, name) ? 1 : 0;
          break;
        case PRN_MODE_PASS_THROUGH:
          if (job->copies > 1 && !(job->outputFlags & OUT_OWN_COPIES)) {
            const int32_t copies = job->copies;
            Escape(rec->dc, SETCOPYCOUNT, sizeof copies, reinterpret_cast<LPCSTR>(&copies),
                   nullptr);
          }
          result = StartDocument(job, rec, name) ? PsBeginJob(job) : 0;
          break;
        case PRN_MODE_FILE:
          result = PsBeginJob(job);
          break;
        default:
          break;
      }
      PrnSetupTargetData(job);
    }
  }

  job->platePagesBegun = job->sheetsBegun = job->tilesBegun = job->bandsOfPage = 0;
  os->pageNumber = 0;
  if (!result) {
    // A document that began on the printer is withdrawn with its context.
    UnlockLists(os);
    if (ownPrinter) DeletePrinter(job);
    if (ToFile(job) && ownPrinter) PrnSetCurrentFolder(os->savedFolder);
    RpEngineLeave();
  }
  return result;
}

int PrnDocEnd(PrintJob* job) {
  PrintOutputState* os = job->outputState;
  const int mode = PrnOutputMode(job);
  DevRecord* rec = PrnPrinterRecord(job);
  int result = 0;
  switch (mode) {
    case PRN_MODE_DRIVER:
      // The document printed only when the print system took it.
      if (rec && job->cancelled) AbortDoc(rec->dc);
      else if (rec) result = EndDoc(rec->dc) > 0;
      if (job->progressTexts) job->progressTexts->lastBands = job->bandsOfPage;
      break;
    case PRN_MODE_PASS_THROUGH:
      if (!job->cancelled) {
        result = PsEndJob(job);
        // A job whose last bytes did not go out is withdrawn, not handed over.
        if (rec && job->cancelled) AbortDoc(rec->dc);
        else if (rec) result = result && EndDoc(rec->dc) > 0;
      } else if (rec) {
        AbortDoc(rec->dc);
      }
      break;
    case PRN_MODE_FILE:
      result = PsEndJob(job);
      break;
    default:
      break;
  }
  // The printer's context goes with its document, cancelled or not, and the copies the
  // printer made go back to the job.
  if (!PreviewOnly(job) && mode != PRN_MODE_FILE) {
    if (ToFile(job)) PrnSetCurrentFolder(os->savedFolder);
    DeletePrinter(job);
    char path[PRN_PATH_BYTES];
    if (ToFile(job) && job->cancelled && OutputPath(job, path)) DeleteFileA(path);
    if (ToFile(job) && !job->cancelled && (job->outputFlags & OUT_FILE_SPACES))
      PrnStripFileCtrlD(job);
    job->copies = job->savedCopies;
    DEVMODEA* dm = LockDeviceMode(job);
    if (dm) dm->dmCopies = SHORT(job->savedDeviceCopies);
    UnlockDeviceMode(job, dm);
  }
  UnlockLists(os);
  RpEngineLeave();
  return result;
}

int PrnSheetBegin(PrintJob* job) {
  job->outputFlags &= ~OUT_ROTATE_PAGE_PS;
  if (job->cancelled) return 0;
  job->sheetsBegun += 1;
  // The PostScript stream has no framing of its own for a sheet.
  return PrnOutputMode(job) == PRN_MODE_NONE ? 0 : 1;
}

int PrnSheetEnd(PrintJob* job, int32_t) {
  return job->cancelled || PrnOutputMode(job) == PRN_MODE_NONE ? 0 : 1;
}

int PrnPageBegin(PrintJob* job, int32_t plate) {
  if (job->cancelled) return 0;
  job->platePagesBegun += 1;
  PrintOutputState* os = job->outputState;
  if (!os->plateData ||
      !PrnPlateNthPrintableColor(plate, static_cast<const PlateListData*>(os->plateData),
                                 &os->plateColor))
    return 0;
  switch (PrnOutputMode(job)) {
    case PRN_MODE_DRIVER: {
      DevRecord* rec = PrnPrinterRecord(job);
      return rec && StartPage(rec->dc) > 0 ? 1 : 0;
    }
    case PRN_MODE_PASS_THROUGH:
    case PRN_MODE_FILE:
      PsPrepareOverprint(job);
      return PsBeginPage(job);
    default:
      return 0;
  }
}

int PrnPageEnd(PrintJob* job) {
  switch (PrnOutputMode(job)) {
    case PRN_MODE_DRIVER: {
      DevRecord* rec = PrnPrinterRecord(job);
      return rec && EndPage(rec->dc) > 0 ? 1 : 0;
    }
    case PRN_MODE_PASS_THROUGH:
    case PRN_MODE_FILE:
      return PsEndPage(job);
    default:
      return 0;
  }
}

int PrnTileBegin(PrintJob* job, int32_t tile, PrnRect* out) {
  if (job->cancelled) return 0;
  job->tilesBegun += 1;
  switch (PrnOutputMode(job)) {
    case PRN_MODE_DRIVER: {
      DevRecord* rec = PrnPrinterRecord(job);
      if (!rec || !DevSaveDC(rec)) return 0;
      PrnTileMapping(tile, job, rec, out);
      if (job->outputFlags & OUT_MIRROR) PrnMirrorView(job, 0, 0, -100, 100);
      return 1;
    }
    case PRN_MODE_PASS_THROUGH:
    case PRN_MODE_FILE: {
      RectL r = {};
      const int begun = PsBeginTile(job, tile, &r);
      if (out) *out = {r.x0, r.top, r.x1, r.bottom};
      return begun;
    }
    default:
      return 0;
  }
}

int PrnTileEnd(PrintJob* job, int32_t tile) {
  switch (PrnOutputMode(job)) {
    case PRN_MODE_DRIVER: {
      DevRecord* rec = PrnPrinterRecord(job);
      if (!rec) return 0;
      // A printer that does not band gets the tile's frame here; its page end sends no other.
      if (!job->cancelled && !(job->deviceFlags & DEV_BANDS)) Escape(rec->dc, NEWFRAME, 0, nullptr, nullptr);
      DevRestoreDC(rec, -1);
      return !job->cancelled;
    }
    case PRN_MODE_PASS_THROUGH:
    case PRN_MODE_FILE:
      return PsEndTile(job, tile);
    default:
      return 0;
  }
}

int PrnBandContinue(const PrintJob* job) {
  return !job->cancelled && PrnOutputMode(job) != PRN_MODE_NONE;
}

int PrnNextBand(PrintJob* job, int* more, PrnRect* rect) {
  *more = 0;
  if (job->cancelled) return 0;
  const int mode = PrnOutputMode(job);
  if (mode == PRN_MODE_PASS_THROUGH || mode == PRN_MODE_FILE) return 1;
  DevRecord* rec = PrnPrinterRecord(job);
  if (mode == PRN_MODE_NONE || !rec) return 0;

  // The mapping the band and the negative page leave as they found it.
  const int mapMode = DevGetMapMode(rec);
  POINT windowOrg, viewportOrg;
  SIZE windowExt, viewportExt;
  DevGetWindowOrg(rec, &windowOrg);
  DevGetViewportOrg(rec, &viewportOrg);
  DevGetWindowExt(rec, &windowExt);
  DevGetViewportExt(rec, &viewportExt);
  auto restore = [&] {
    DevSetMapMode(rec, mapMode);
    DevSetWindowExt(rec, windowExt.cx, windowExt.cy, nullptr);
    DevSetViewportExt(rec, viewportExt.cx, viewportExt.cy, nullptr);
    DevSetWindowOrg(rec, windowOrg.x, windowOrg.y, nullptr);
    DevSetViewportOrg(rec, viewportOrg.x, viewportOrg.y, nullptr);
  };

  PrintOutputState* os = job->outputState;
  if (job->deviceFlags & DEV_BANDS) {
    RECT band = {0, 0, 0, 0};
    // A printer that cannot band fails the page rather than print it empty.
    if (Escape(rec->dc, kEscapeNextBand, 0, nullptr, &band) <= 0) return 0;
    os->bandRect = {band.left, band.top, band.right, band.bottom};
    restore();
    *more = band.right > band.left && band.bottom > band.top;
    if (!*more) {
      *rect = {0, 0, 0, 0};
    } else {
      POINT corners[2] = {{band.left, band.top}, {band.right, band.bottom}};
      DevDPtoLP(rec, corners, corners, 2);
      PrnRect logical = {std::min(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y),
                         std::max(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y)};
      PrnRect cut = {std::max(logical.left, rect->left), std::min(logical.top, rect->top),
                     std::min(logical.right, rect->right), std::max(logical.bottom, rect->bottom)};
      if (cut.left < cut.right && cut.bottom < cut.top) *rect = cut;
      os->bandRect = *rect;
    }
  } else {
    RECT box = {0, 0, 0, 0};
    DevGetClipBox(rec, &box);
    os->bandRect = {box.left, box.top, box.right, box.bottom};
  }

  // A negative page is black before its cells are drawn inverted.
  if (job->outputFlags & OUT_NEGATIVE) {
    DevSetViewportExt(rec, job->dpiX, -job->dpiY, nullptr);
    DevSetWindowExt(rec, PRN_UNITS_PER_INCH, PRN_UNITS_PER_INCH, nullptr);
    DevSetWindowOrg(rec, 0, 0, nullptr);
    DevSetViewportOrg(rec, 0, 0, nullptr);
    const HGDIOBJ old = SelectObject(rec->dc, GetStockObject(BLACK_BRUSH));
    DevRectangle(rec, 0, 0, job->paperWidth, -job->paperHeight);
    SelectObject(rec->dc, old);
    restore();
  }
  return 1;
}

void PrnStripFileCtrlD(PrintJob* job) {
  char path[PRN_PATH_BYTES];
  bool done = OutputPath(job, path);
  std::FILE* file = done ? std::fopen(path, "r+b") : nullptr;
  done = file != nullptr;
  if (file) {
    char block[1024];
    for (;;) {
      const long at = std::ftell(file);
      const size_t n = std::fread(block, 1, sizeof block, file);
      if (n < 1) break;
      for (size_t i = 0; i < n; ++i)
        if (block[i] == 4) block[i] = ' ';
      if (std::fseek(file, at, SEEK_SET) != 0 || std::fwrite(block, 1, n, file) != n) {
        done = false;
        break;
      }
      // Reading after a write needs a seek in between.
      std::fseek(file, 0, SEEK_CUR);
      if (n < sizeof block) break;
    }
    if (std::fclose(file) != 0) done = false;
  }
  if (!done) {
    char text[PRN_PATH_BYTES + 256];
    std::snprintf(text, sizeof text, ResLoadString(PRN_STR_FILE_SPACES_FAILED), job->outputName);
    ReportMessageBox(job->request ? job->request->ownerWindow : HWND(0), text, job->title, MB_OK);
  }
}

void PrnPsCloseTexts(PrintJob* job, PrintOutputState*) {
  PsPrintf(job, "%s", kCloseTrailer);
  PsPrintf(job, "%s", kCloseEnd);
}

void PrnFillDescInit(FillDesc* out, const FillDesc* source) {
  if (source) {
    *out = *source;
    return;
  }
  std::memset(out, 0, sizeof *out);
  out->kind = 0;
}

void PrnPenDescInit(PenDesc* out, const PenDesc* source) {
  if (source) {
    *out = *source;
    return;
  }
  std::memset(out, 0, sizeof *out);
  out->flags = 1;
}
