#include "platform/gdi/printer.h"

#include <atomic>

#include "platform/base/lasterror.h"
#include "platform/gdi/gdi_internal.h"

namespace {

std::atomic<const GdiPrinterDriver*> g_printerDriver = nullptr;

// The printer context behind a handle with its driver, or null (ERROR_INVALID_HANDLE).
DeviceContext* PrinterContext(HDC dc, const GdiPrinterDriver** driver) {
  DeviceContext* d = DcGet(dc);
  *driver = g_printerDriver.load();
  if (d == nullptr || d->kind != DCK_PRINTER || *driver == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return d;
}

// A page call: inside a document it has nothing to send for pass-through jobs.
int PageCall(HDC dc) {
  const GdiPrinterDriver* driver;
  DeviceContext* d = PrinterContext(dc, &driver);
  return d != nullptr && d->inDocument ? 1 : SP_ERROR;
}

}  // namespace

const GdiPrinterDriver* GdiSetPrinterDriver(const GdiPrinterDriver* driver) {
  return g_printerDriver.exchange(driver);
}

HDC GdiOpenPrinter(LPCSTR device, const void* initData, bool information) {
  const GdiPrinterDriver* driver = g_printerDriver.load();
  void* printer = driver ? driver->open(device, initData) : nullptr;
  if (printer == nullptr) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return 0;
  }
  const HDC dc = GdiCreatePrinterDC(printer, information);
  if (dc == 0) driver->close(printer);
  return dc;
}

void GdiClosePrinter(DeviceContext* dc) {
  const GdiPrinterDriver* driver = g_printerDriver.load();
  if (driver == nullptr) return;
  if (dc->inDocument) driver->abortDoc(dc->printer);
  driver->close(dc->printer);
}

bool GdiPrinterCaps(DeviceContext* dc, int index, int* value) {
  const GdiPrinterDriver* driver = g_printerDriver.load();
  return driver != nullptr && driver->caps != nullptr && driver->caps(dc->printer, index, value);
}

void* GdiPrinterOf(HDC dc) {
  const GdiPrinterDriver* driver;
  DeviceContext* d = PrinterContext(dc, &driver);
  return d ? d->printer : nullptr;
}

int GdiPrinterEscape(HDC dc, int code, int inBytes, LPCSTR in, LPVOID out) {
  DeviceContext* d = DcGet(dc);
  const GdiPrinterDriver* driver = g_printerDriver.load();
  if (d == nullptr || d->kind != DCK_PRINTER || driver == nullptr) return 0;
  return driver->escape(d->printer, code, inBytes, in, out);
}

int StartDocA(HDC dc, const DOCINFOA* info) {
  const GdiPrinterDriver* driver;
  DeviceContext* d = PrinterContext(dc, &driver);
  if (d == nullptr || d->information || d->inDocument) return SP_ERROR;
  const int job = driver->startDoc(d->printer, info);
  d->inDocument = job > 0;
  return job > 0 ? job : SP_ERROR;
}

int StartPage(HDC dc) { return PageCall(dc); }
int EndPage(HDC dc) { return PageCall(dc); }

int EndDoc(HDC dc) {
  const GdiPrinterDriver* driver;
  DeviceContext* d = PrinterContext(dc, &driver);
  if (d == nullptr || !d->inDocument) return SP_ERROR;
  d->inDocument = false;
  return driver->endDoc(d->printer) > 0 ? 1 : SP_ERROR;
}

int AbortDoc(HDC dc) {
  const GdiPrinterDriver* driver;
  DeviceContext* d = PrinterContext(dc, &driver);
  if (d == nullptr || !d->inDocument) return SP_ERROR;
  d->inDocument = false;
  return driver->abortDoc(d->printer) > 0 ? 1 : SP_ERROR;
}
