#include "platform/print/cups_printer.h"

#include <cups/cups.h>

#include <cstdint>
#include <cstdio>
#include <string>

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
  http_t* http = nullptr;  // the connection that carries the open document
  int job = 0;
  std::FILE* file = nullptr;  // the print file that takes the open document instead
};

// A document printed to a file: its bytes go there, and its job id is that of no server.
constexpr int kFileJob = 1;

int CloseFile(CupsPrinter* p) {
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
  return new CupsPrinter{device, CupsPageOf(caps, dm), caps.postScript};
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

// A job of one PostScript document, streamed as the escapes bring its bytes.
int StartDocument(void* printer, const DOCINFOA* info) {
  CupsPrinter* p = Of(printer);
  if (p->job != 0) return SP_ERROR;
  const char* title = info && info->lpszDocName ? info->lpszDocName : "";
  if (info && info->lpszOutput && info->lpszOutput[0]) {
    p->file = std::fopen(info->lpszOutput, "wb");
    if (p->file == nullptr) return SP_ERROR;
    return p->job = kFileJob;
  }
  p->http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                         30000, nullptr);
  if (p->http == nullptr) return SP_ERROR;
  p->job = cupsCreateJob(p->http, p->name.c_str(), title, 0, nullptr);
  if (p->job == 0) {
    Disconnect(p);
    return SP_ERROR;
  }
  if (cupsStartDocument(p->http, p->name.c_str(), p->job, title, CUPS_FORMAT_POSTSCRIPT, 1) !=
      HTTP_STATUS_CONTINUE) {
    AbortDocument(p);
    return SP_ERROR;
  }
  return p->job;
}

int EndDocument(void* printer) {
  CupsPrinter* p = Of(printer);
  if (p->job == 0) return 0;
  if (p->file) return CloseFile(p);
  const ipp_status_t status = cupsFinishDocument(p->http, p->name.c_str());
  Disconnect(p);
  return status <= IPP_STATUS_OK_EVENTS_COMPLETE ? 1 : 0;
}

bool PostScriptEscape(int code) {
  return code == POSTSCRIPT_DATA || code == POSTSCRIPT_IGNORE || code == POSTSCRIPT_PASSTHROUGH;
}

// A printer that takes PostScript also takes it by the PostScript escapes; there is no driver
// PostScript for POSTSCRIPT_IGNORE to leave out.
bool Supports(const CupsPrinter* p, int code) {
  return code == QUERYESCSUPPORT || code == PASSTHROUGH || (p->postScript && PostScriptEscape(code));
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
  if (!Supports(p, code)) return 0;
  if (code == POSTSCRIPT_IGNORE) return 1;
  if (p->job == 0 || in == nullptr || inBytes < 0) return SP_ERROR;
  const int count = int(LeGetU16(bytes));
  if (count > inBytes) return SP_ERROR;
  if (p->file) return std::fwrite(in + 2, 1, size_t(count), p->file) == size_t(count) ? count : SP_ERROR;
  if (count > 0 && cupsWriteRequestData(p->http, in + 2, size_t(count)) != HTTP_STATUS_CONTINUE)
    return SP_ERROR;
  return count;
}

const GdiPrinterDriver kCupsDriver = {Open,          Close,        StartDocument, EndDocument,
                                      AbortDocument, DeviceEscape, Caps};

}  // namespace

void CupsRegisterPrinters() {
  GdiSetPrinterDriver(&kCupsDriver);
  CupsAnswerProfilePrinters();
}
