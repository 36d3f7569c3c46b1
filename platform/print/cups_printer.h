// The CUPS printer driver of the drawing layer: a printer context for every CUPS destination,
// set up by a device mode, whose documents are PostScript jobs fed by the pass-through escape
// (behind the driver's header with the device mode's paper, unless the bytes bring a header of
// their own), or, on printers that take no PostScript, the pages drawn on the context, each sent
// in PWG or CUPS raster as it ends (one page is kept in memory at a time). A document that
// names an output file goes into that file instead.
#pragma once

// Makes the driver the one behind printer contexts (CreateDCA with any driver but "DISPLAY"
// names a destination by its device name, or by the driver name when the device is empty).
// The server is the one libcups names (CUPS_SERVER, client.conf, the local one). The printer
// sections of the system profile then tell CUPS's printers.
void CupsRegisterPrinters();
