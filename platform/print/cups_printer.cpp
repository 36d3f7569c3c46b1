#include "platform/print/cups_printer.h"

#include <cups/cups.h>
#include <cups/raster.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/bytes.h"
#include "platform/gdi/escape.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/printer.h"
#include "platform/print/cups_caps.h"
#include "platform/print/cups_dev_mode.h"
#include "platform/print/cups_printer_profile.h"

namespace {

struct CupsPrinter {
  std::string name;
  CupsPage page;  // as the context's device mode sets it up
  bool postScript;
  const char* rasterFormat;  // the format of rendered pages (printers without PostScript)
  http_t* http = nullptr;  // the connection that carries the open document
  int job = 0;
  cups_raster_t* raster = nullptr;  // the open document's pages, written to the job as they end
  std::FILE* file = nullptr;  // the print file that takes the open document instead of a job
  std::string title{};  // the open document's name
  bool headerDue = false;  // PostScript that has not begun yet
};

// A document printed to a file: its bytes go there, and its job id is that of no server.
constexpr int kFileJob = 1;

int CloseFile(CupsPrinter* p) {
  if (p->raster) cupsRasterClose(p->raster);
  p->raster = nullptr;
  const bool closed = std::fclose(p->file) == 0;
  p->file = nullptr;
  p->job = 0;
  return closed ? 1 : 0;
}

CupsPrinter* Of(void* printer) { return static_cast<CupsPrinter*>(printer); }

// A device mode shorter than its fixed part is none.
void* Open(LPCSTR device, const void* initData) {
  CupsPrinterCaps caps;
  if (!CupsReadCaps(device, &caps)) return nullptr;
  const auto* dm = static_cast<const DEVMODEA*>(initData);
  if (dm && dm->dmSize < sizeof(DEVMODEA)) dm = nullptr;
  return new CupsPrinter{device, CupsPageOf(caps, dm), caps.postScript, caps.rasterFormat};
}

bool Caps(void* printer, int index, int* value) {
  const CupsPage& page = Of(printer)->page;
  switch (index) {
    case LOGPIXELSX: *value = page.dpiX; return true;
    case LOGPIXELSY: *value = page.dpiY; return true;
    case PHYSICALWIDTH: *value = page.width; return true;
    case PHYSICALHEIGHT: *value = page.height; return true;
    case PHYSICALOFFSETX: *value = page.offsetX; return true;
    case PHYSICALOFFSETY: *value = page.offsetY; return true;
    case HORZRES: *value = page.printWidth; return true;
    case VERTRES: *value = page.printHeight; return true;
    case HORZSIZE: *value = int((int64_t(page.printWidth) * 254 / page.dpiX + 5) / 10); return true;
    case VERTSIZE: *value = int((int64_t(page.printHeight) * 254 / page.dpiY + 5) / 10); return true;
    case NUMCOLORS: *value = page.color ? -1 : 2; return true;
    default: return false;
  }
}

// Drops the document's connection; a request still open on it is abandoned with it.
void Disconnect(CupsPrinter* p) {
  if (p->raster) cupsRasterClose(p->raster);
  p->raster = nullptr;
  if (p->http) httpClose(p->http);
  p->http = nullptr;
  p->job = 0;
}

int AbortDocument(void* printer) {
  CupsPrinter* p = Of(printer);
  if (p->job == 0) return 0;
  if (p->file) {
    CloseFile(p);
    return 1;
  }
  // Cancelled on a connection of its own while the document's request is still open.
  const ipp_status_t status = cupsCancelJob2(CUPS_HTTP_DEFAULT, p->name.c_str(), p->job, 0);
  Disconnect(p);
  return status <= IPP_STATUS_OK_EVENTS_COMPLETE ? 1 : 0;
}

void Close(void* printer) {
  AbortDocument(printer);
  delete Of(printer);
}

// The open document's bytes, into its print file or its job.
bool Send(const CupsPrinter* p, const void* bytes, size_t length) {
  if (p->file) return std::fwrite(bytes, 1, length, p->file) == length;
  return cupsWriteRequestData(p->http, static_cast<const char*>(bytes), length) ==
         HTTP_STATUS_CONTINUE;
}

ssize_t WriteToJob(void* printer, unsigned char* bytes, size_t length) {
  return Send(Of(printer), bytes, length) ? ssize_t(length) : -1;
}

// A job of one document: PostScript streamed as the escapes bring its bytes, or the pages the
// program renders, each written to the job in the printer's raster format when it ends.
int StartDocument(void* printer, const DOCINFOA* info) {
  CupsPrinter* p = Of(printer);
  if (p->job != 0 || (!p->postScript && p->rasterFormat == nullptr)) return SP_ERROR;
  const char* title = info && info->lpszDocName ? info->lpszDocName : "";
  const char* format = p->postScript ? CUPS_FORMAT_POSTSCRIPT : p->rasterFormat;
  if (info && info->lpszOutput && info->lpszOutput[0]) {
    p->file = std::fopen(info->lpszOutput, "wb");
    if (p->file == nullptr) return SP_ERROR;
    p->job = kFileJob;
  } else {
    p->http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                           30000, nullptr);
    if (p->http == nullptr) return SP_ERROR;
    // The device mode's sides go with the job; the rest of its page is in the document.
    cups_option_t* options = nullptr;
    const int count = p->page.sides ? cupsAddOption("sides", p->page.sides, 0, &options) : 0;
    p->job = cupsCreateJob(p->http, p->name.c_str(), title, count, options);
    cupsFreeOptions(count, options);
    if (p->job == 0) {
      Disconnect(p);
      return SP_ERROR;
    }
    if (cupsStartDocument(p->http, p->name.c_str(), p->job, title, format, 1) !=
        HTTP_STATUS_CONTINUE) {
      AbortDocument(p);
      return SP_ERROR;
    }
  }
  p->title = title;
  p->headerDue = p->postScript;
  if (!p->postScript) {
    const bool pwg = format == CUPS_FORMAT_PWG_RASTER;
    p->raster = cupsRasterOpenIO(WriteToJob, p, pwg ? CUPS_RASTER_WRITE_PWG : CUPS_RASTER_WRITE);
    if (p->raster == nullptr) {
      AbortDocument(p);
      return SP_ERROR;
    }
  }
  return p->job;
}

bool PageSetup(void* printer, GdiPageSetup* setup) {
  const CupsPrinter* p = Of(printer);
  if (p->postScript) return false;
  const CupsPage& page = p->page;
  *setup = {page.width, page.height, {page.offsetX, page.offsetY},
            {page.printWidth, page.printHeight}, page.color};
  return true;
}

// Grey as the eye weighs red, green and blue.
uint8_t GreyOf(uint32_t rgb) {
  return uint8_t(((rgb >> 16 & 0xFF) * 299 + (rgb >> 8 & 0xFF) * 587 + (rgb & 0xFF) * 114 + 500) / 1000);
}

// One page of 8-bit sRGB or grey at the page's resolution, on paper of the page's size.
int SendPage(void* printer, const Surface& surface) {
  CupsPrinter* p = Of(printer);
  const CupsPage& page = p->page;
  if (p->raster == nullptr || surface.width <= 0 || surface.height <= 0) return 0;
  pwg_media_t* media = pwgMediaForSize(int(int64_t(surface.width) * 2540 / page.dpiX),
                                       int(int64_t(surface.height) * 2540 / page.dpiY));
  cups_page_header2_t header;
  if (media == nullptr ||
      !cupsRasterInitPWGHeader(&header, media, page.color ? "srgb_8" : "sgray_8", page.dpiX,
                               page.dpiY, "one-sided", nullptr))
    return 0;
  const int channels = page.color ? 3 : 1;
  header.cupsWidth = unsigned(surface.width);
  header.cupsHeight = unsigned(surface.height);
  header.cupsBytesPerLine = unsigned(surface.width * channels);
  header.PageSize[0] = unsigned(int64_t(surface.width) * 72 / page.dpiX);
  header.PageSize[1] = unsigned(int64_t(surface.height) * 72 / page.dpiY);
  if (!cupsRasterWriteHeader2(p->raster, &header)) return 0;
  std::vector<unsigned char> line(header.cupsBytesPerLine);
  for (int y = 0; y < surface.height; ++y) {
    const uint32_t* row = SurfaceRow(surface, y);
    unsigned char* out = line.data();
    for (int x = 0; x < surface.width; ++x) {
      if (page.color) {
        *out++ = uint8_t(row[x] >> 16);
        *out++ = uint8_t(row[x] >> 8);
        *out++ = uint8_t(row[x]);
      } else {
        *out++ = GreyOf(row[x]);
      }
    }
    if (cupsRasterWritePixels(p->raster, line.data(), header.cupsBytesPerLine) <
        header.cupsBytesPerLine)
      return 0;
  }
  return 1;
}

int EndDocument(void* printer) {
  CupsPrinter* p = Of(printer);
  if (p->job == 0) return 0;
  if (p->file) return CloseFile(p);
  if (p->raster) cupsRasterClose(p->raster);
  p->raster = nullptr;
  const ipp_status_t status = cupsFinishDocument(p->http, p->name.c_str());
  Disconnect(p);
  return status <= IPP_STATUS_OK_EVENTS_COMPLETE ? 1 : 0;
}

int HundredthsMmToPoints(int length) { return int((int64_t(length) * 72 + 1270) / 2540); }

// What a PostScript printer's driver puts before the program's own PostScript: the header that
// makes the document a PostScript file, its title, and the paper of the device mode as it goes
// through the printer (a landscape page is drawn turned on it). A document whose bytes begin as
// PostScript of their own goes as it is.
bool WriteHeader(CupsPrinter* p, const char* first, int count) {
  p->headerDue = false;
  if (count >= 2 && first[0] == '%' && first[1] == '!') return true;
  std::string title = p->title.substr(0, 200);
  for (char& c : title)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  const CupsPage& page = p->page;
  const int w = HundredthsMmToPoints(page.mediaWidth), h = HundredthsMmToPoints(page.mediaLength);
  const std::string media = page.media.empty() ? "Custom" : page.media;
  char sized[256];
  std::snprintf(sized, sizeof sized,
                "%%%%DocumentMedia: %s %d %d 0 () ()\n%%%%Orientation: %s\n%%%%EndComments\n"
                "/setpagedevice where {pop << /PageSize [%d %d] >> setpagedevice} if\n",
                media.c_str(), w, h, page.landscape ? "Landscape" : "Portrait", w, h);
  std::string header = "%!PS-Adobe-3.0\n%%Title: " + title + "\n%%Creator: Limner\n";
  if (w > 0 && h > 0) header += sized;
  else header += "%%EndComments\n";
  return Send(p, header.data(), header.size());
}

bool PostScriptEscape(int code) {
  return code == POSTSCRIPT_DATA || code == POSTSCRIPT_IGNORE || code == POSTSCRIPT_PASSTHROUGH;
}

// A printer that takes PostScript also takes it by the PostScript escapes; there is no driver
// PostScript for POSTSCRIPT_IGNORE to leave out.
// Raw bytes would break the raster of a printer whose pages the program renders; such a printer
// ends its pages by the new-frame escape instead.
bool Supports(const CupsPrinter* p, int code) {
  if (code == QUERYESCSUPPORT) return true;
  if (!p->postScript) return code == NEWFRAME;
  return code == PASSTHROUGH || PostScriptEscape(code);
}

// QUERYESCSUPPORT names the code asked for in a 16- or 32-bit word; the escapes that pass bytes
// send those after their count word, which `inBytes` must cover.
int DeviceEscape(void* printer, int code, int inBytes, LPCSTR in, LPVOID) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(in);
  CupsPrinter* p = Of(printer);
  if (code == QUERYESCSUPPORT) {
    if (in == nullptr || inBytes < 2) return 0;
    return Supports(p, int(inBytes >= 4 ? LeGetU32(bytes) : LeGetU16(bytes))) ? 1 : 0;
  }
  // The context itself ends the pages it renders on the new-frame escape.
  if (!Supports(p, code) || code == NEWFRAME) return 0;
  if (code == POSTSCRIPT_IGNORE) return 1;
  if (p->job == 0 || in == nullptr || inBytes < 0) return SP_ERROR;
  const int count = int(LeGetU16(bytes));
  if (count > inBytes) return SP_ERROR;
  if (count == 0) return 0;
  if (p->headerDue && !WriteHeader(p, in + 2, count)) return SP_ERROR;
  return Send(p, in + 2, size_t(count)) ? count : SP_ERROR;
}

const GdiPrinterDriver kCupsDriver = {Open,         Close, StartDocument, EndDocument, AbortDocument,
                                      DeviceEscape, Caps,  PageSetup,     SendPage};

}  // namespace

void CupsRegisterPrinters() {
  GdiSetPrinterDriver(&kCupsDriver);
  CupsAnswerProfilePrinters();
}
