// The printers of the CUPS server as the spooler lists them: name, port, comment, driver name,
// whether it is the default, its status word and the documents it has waiting. Printer
// instances are left out, and so are names the printer sections of the profile or a device
// mode cannot hold.
#pragma once
#include <string>
#include <vector>

#include "platform/base/types.h"

struct CupsPrinterInfo {
  std::string name;
  std::string port;       // the device URI without user or password, commas escaped, short
  std::string comment;    // printer-info
  std::string makeModel;  // the driver's name
  bool isDefault = false;
  DWORD status = 0;  // PRINTER_STATUS_* bits
};

// Every printer, in the server's order; false when the server cannot be reached.
bool CupsListPrinters(std::vector<CupsPrinterInfo>* printers);
// One printer by name; false when it is not there (or the server is not).
bool CupsFindPrinter(const char* name, CupsPrinterInfo* info);
// The documents waiting or printing on the printer.
int CupsWaitingJobs(const char* name);
// The port of a device URI: no user or password, no comma (the profile's delimiter), no blanks;
// one too long for the profile's lines is cut to its scheme and host, or is "cups:" when that is
// long too.
std::string CupsPortText(const char* deviceUri);
// The status word of a CUPS printer state (3 idle, 4 processing, 5 stopped) and its reasons, a
// comma-separated list of keywords.
DWORD CupsStatusWord(int state, const char* reasons);
