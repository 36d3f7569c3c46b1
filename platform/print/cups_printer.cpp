#include "platform/print/cups_printer.h"

#include <cups/cups.h>

#include <cstdint>
#include <string>

#include "platform/base/bytes.h"
#include "platform/gdi/escape.h"
#include "platform/gdi/printer.h"

namespace {

struct CupsPrinter {
  std::string name;
  http_t* http = nullptr;  // the connection that carries the open document
  int job = 0;
};

CupsPrinter* Of(void* printer) { return static_cast<CupsPrinter*>(printer); }

void* Open(LPCSTR device) {
  if (device == nullptr) return nullptr;
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, device, nullptr);
  if (dest == nullptr) return nullptr;
  cupsFreeDests(1, dest);
  return new CupsPrinter{device};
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
  const ipp_status_t status = cupsFinishDocument(p->http, p->name.c_str());
  Disconnect(p);
  return status <= IPP_STATUS_OK_EVENTS_COMPLETE ? 1 : 0;
}

// QUERYESCSUPPORT names the code asked for in a 16- or 32-bit word; PASSTHROUGH sends the
// bytes after its count word, which `inBytes` must cover.
int DeviceEscape(void* printer, int code, int inBytes, LPCSTR in, LPVOID) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(in);
  if (code == QUERYESCSUPPORT) {
    if (in == nullptr || inBytes < 2) return 0;
    const uint32_t asked = inBytes >= 4 ? LeGetU32(bytes) : LeGetU16(bytes);
    return asked == QUERYESCSUPPORT || asked == PASSTHROUGH ? 1 : 0;
  }
  if (code != PASSTHROUGH) return 0;
  CupsPrinter* p = Of(printer);
  if (p->job == 0 || in == nullptr || inBytes < 0) return SP_ERROR;
  const int count = int(LeGetU16(bytes));
  if (count > inBytes) return SP_ERROR;
  if (count > 0 && cupsWriteRequestData(p->http, in + 2, size_t(count)) != HTTP_STATUS_CONTINUE)
    return SP_ERROR;
  return count;
}

const GdiPrinterDriver kCupsDriver = {Open, Close, StartDocument, EndDocument, AbortDocument,
                                      DeviceEscape};

}  // namespace

void CupsRegisterPrinters() { GdiSetPrinterDriver(&kCupsDriver); }
