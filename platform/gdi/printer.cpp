/*
 * Runs print jobs on printer contexts through the one registered driver. When that driver both
 * describes its pages and accepts finished ones, a page is drawn on a 32-bit surface held by the
 * context: StartPage or the new-frame escape opens it, drawing lands on it, and closing it hands
 * it to sendPage. For other printers the page calls merely succeed. The context's inDocument and
 * pageOpen flags carry the state between calls, so StartDocA comes first and EndDoc or AbortDoc
 * last.
 */
#include "platform/gdi/printer.h"

#include <algorithm>
#include <atomic>

#include "platform/base/lasterror.h"
#include "platform/gdi/escape.h"
#include "platform/gdi/gdi_internal.h"

namespace {

// Each call loads this once and keeps the pointer, so a swap by another thread cannot mix two
// drivers within a call.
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

// Both members are optional, hence the null tests before the call. The setup is asked for anew
// each time and holds a page only when this returns true.
bool RendersPages(DeviceContext* d, const GdiPrinterDriver* driver, GdiPageSetup* setup) {
  return driver->pageSetup != nullptr && driver->sendPage != nullptr &&
         driver->pageSetup(d->printer, setup);
}

// Opens a white page for drawing: device (0, 0) at the printable area's corner, drawing held
// to that area. The page's pixels are kept from the document's earlier pages.
bool OpenPage(DeviceContext* d, const GdiPageSetup& setup, bool fromFrame) {
  Surface* page = d->page.get();
  // The surface is reused while the size stays the same: 4960 by 7016 pixels at four bytes each
  // are about 139 MB to allocate again for every page.
  if (page == nullptr || page->width != setup.width || page->height != setup.height) {
    d->page = std::make_unique<Surface>();
    if (!SurfaceInit(d->page.get(), setup.width, setup.height, 32)) {
      d->page.reset();
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return false;
    }
    page = d->page.get();
  }
  // A reused surface still holds the previous page, so the whole paper is cleared, margins
  // included.
  for (int y = 0; y < page->height; ++y)
    std::fill_n(SurfaceRow(*page, y), page->width, 0xFFFFFFu);
  d->pageOpen = true;
  d->pageFromFrame = fromFrame;
  d->origin = setup.origin;
  d->hasVisible = true;
  // In surface pixels: origin (100, 120) with a printable area of 4760 by 6776 gives (100, 120) to
  // (4860, 6896).
  RgnSetRect(&d->visible, {setup.origin.x, setup.origin.y, setup.origin.x + setup.printable.cx,
                           setup.origin.y + setup.printable.cy});
  DcUseSurface(d);
  // Cleared last, so that only use after the page is open tells ClosePage that something was
  // drawn.
  d->clipUsed = false;
  return true;
}

// Drawing goes back to the context's bitmap.
void LeavePage(DeviceContext* d) {
  d->pageOpen = false;
  d->pageFromFrame = false;
  d->origin = {0, 0};
  d->hasVisible = false;
  DcUseSurface(d);
}

// Ends the open page: sent, unless the new-frame escape opened it and nothing was drawn since.
int ClosePage(DeviceContext* d, const GdiPrinterDriver* driver) {
  // A page from StartPage is sent even when blank. A skipped page counts as a success. Both fields
  // are read before LeavePage resets the page state.
  const bool drawn = !d->pageFromFrame || d->clipUsed;
  const int sent = drawn ? driver->sendPage(d->printer, *d->page) : 1;
  LeavePage(d);
  return sent > 0 ? 1 : SP_ERROR;
}

// The document is over: its page's pixels go.
void DropPage(DeviceContext* d) {
  // The context must be off the page's surface before that surface is freed.
  if (d->pageOpen) LeavePage(d);
  d->page.reset();
}

// The new-frame escape of a printer whose pages the program renders.
int NewFrame(DeviceContext* d, const GdiPrinterDriver* driver, const GdiPageSetup& setup) {
  if (!d->inDocument || !d->pageOpen) return SP_ERROR;
  const int ended = ClosePage(d, driver);
  if (!OpenPage(d, setup, true)) return SP_ERROR;
  // The answer is about the page that ended; the next one is open even if sending failed.
  return ended;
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
  // No context took the printer record over, so it is closed here; otherwise GdiClosePrinter does
  // it.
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
  GdiPageSetup setup;
  // Only this escape is caught, and only for rendered pages; every other code goes to the driver
  // unchanged.
  if (code == NEWFRAME && RendersPages(d, driver, &setup)) return NewFrame(d, driver, setup);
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

// Pass-through jobs have nothing to send for page calls.
int StartPage(HDC dc) {
  const GdiPrinterDriver* driver;
  DeviceContext* d = PrinterContext(dc, &driver);
  if (d == nullptr || !d->inDocument || d->pageOpen) return SP_ERROR;
  GdiPageSetup setup;
  if (!RendersPages(d, driver, &setup)) return 1;
  return OpenPage(d, setup, false) ? 1 : SP_ERROR;
}

int EndPage(HDC dc) {
  const GdiPrinterDriver* driver;
  DeviceContext* d = PrinterContext(dc, &driver);
  if (d == nullptr || !d->inDocument) return SP_ERROR;
  GdiPageSetup setup;
  if (!RendersPages(d, driver, &setup)) return 1;
  return d->pageOpen ? ClosePage(d, driver) : SP_ERROR;
}

int EndDoc(HDC dc) {
  const GdiPrinterDriver* driver;
  DeviceContext* d = PrinterContext(dc, &driver);
  if (d == nullptr || !d->inDocument) return SP_ERROR;
  // An open page must be sent while the driver's document is still open, hence before endDoc.
  const int ended = d->pageOpen ? ClosePage(d, driver) : 1;
  DropPage(d);
  d->inDocument = false;
  // endDoc stands on the left of the test, so the job is ended even when its last page failed.
  return driver->endDoc(d->printer) > 0 && ended > 0 ? 1 : SP_ERROR;
}

int AbortDoc(HDC dc) {
  const GdiPrinterDriver* driver;
  DeviceContext* d = PrinterContext(dc, &driver);
  if (d == nullptr || !d->inDocument) return SP_ERROR;
  // The open page is discarded unsent, and the document counts as over whatever the driver
  // answers.
  DropPage(d);
  d->inDocument = false;
  return driver->abortDoc(d->printer) > 0 ? 1 : SP_ERROR;
}
