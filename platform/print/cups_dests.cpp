/*
 * Turns CUPS destinations into CupsPrinterInfo records. CupsListPrinters and CupsFindPrinter both
 * filter names through ProfileName and build records with InfoOf, which hands the URI to
 * CupsPortText and the state with its reasons to CupsStatusWord; those two work on text alone and
 * need no server. The records own their strings, so the destinations can be freed before the
 * functions return. Nothing is cached here: each call asks CUPS again.
 */
#include "platform/print/cups_dests.h"

#include <cups/cups.h>

#include <cstring>

#include "platform/print/dev_mode.h"
#include "platform/print/spooler.h"

namespace {

// The default printer's line, name, driver and port, holds 79 characters.
constexpr size_t kNameMax = CCHDEVICENAME - 1;
// A name of 31 characters and a port of 40 leave 8 of the 79 for the driver and the commas.
constexpr size_t kPortMax = 40;

// A name the profile's printer sections can carry as a key (no delimiter, no section bracket)
// and a device mode holds whole.
bool ProfileName(const char* name) {
  if (name == nullptr || name[0] == 0 || name[0] == ';' || std::strlen(name) > kNameMax)
    return false;
  // The cast keeps bytes from 0x80 up, as in UTF-8 names, from turning negative where char is
  // signed and being refused as control characters.
  for (const char* c = name; *c; ++c)
    if (static_cast<unsigned char>(*c) < 0x21 || std::strchr(",=[]", *c)) return false;
  return true;
}

std::string Option(const cups_dest_t& dest, const char* name) {
  const char* value = cupsGetOption(name, dest.num_options, dest.options);
  return value ? value : "";
}

CupsPrinterInfo InfoOf(const cups_dest_t& dest) {
  CupsPrinterInfo info;
  info.name = dest.name;
  std::string uri = Option(dest, "device-uri");
  info.port = CupsPortText((uri.empty() ? Option(dest, "printer-uri-supported") : uri).c_str());
  info.comment = Option(dest, "printer-info");
  info.makeModel = Option(dest, "printer-make-and-model");
  info.isDefault = dest.is_default != 0;
  const std::string state = Option(dest, "printer-state");
  // A printer that reports no state is taken as idle, 3, which sets no bit of its own.
  info.status = CupsStatusWord(state.empty() ? 3 : std::atoi(state.c_str()),
                               Option(dest, "printer-state-reasons").c_str());
  return info;
}

struct ReasonBit {
  const char* keyword;
  DWORD bit;
};
const ReasonBit kReasons[] = {
    {"paused", PRINTER_STATUS_PAUSED},
    {"media-jam", PRINTER_STATUS_PAPER_JAM},
    {"media-empty", PRINTER_STATUS_PAPER_OUT},
    {"media-needed", PRINTER_STATUS_PAPER_OUT},
    {"input-tray-missing", PRINTER_STATUS_PAPER_PROBLEM},
    {"offline", PRINTER_STATUS_OFFLINE},
    {"shutdown", PRINTER_STATUS_OFFLINE},
    {"output-area-full", PRINTER_STATUS_OUTPUT_BIN_FULL},
    {"timed-out", PRINTER_STATUS_NOT_AVAILABLE},
    {"connecting-to-device", PRINTER_STATUS_WAITING},
    {"toner-low", PRINTER_STATUS_TONER_LOW},
    {"marker-supply-low", PRINTER_STATUS_TONER_LOW},
    {"toner-empty", PRINTER_STATUS_NO_TONER},
    {"marker-supply-empty", PRINTER_STATUS_NO_TONER},
    {"spool-area-full", PRINTER_STATUS_OUT_OF_MEMORY},
    {"door-open", PRINTER_STATUS_DOOR_OPEN},
    {"cover-open", PRINTER_STATUS_DOOR_OPEN},
    {"interlock-open", PRINTER_STATUS_DOOR_OPEN},
};

// One reason keyword: its bit, and the error bit when it is reported as an error.
DWORD ReasonWord(std::string reason) {
  DWORD word = 0;
  static const char* const kSuffixes[] = {"-error", "-warning", "-report"};
  for (const char* suffix : kSuffixes) {
    const size_t n = std::strlen(suffix);
    if (reason.size() > n && reason.compare(reason.size() - n, n, suffix) == 0) {
      // Comparing pointers is enough, because `suffix` was copied out of this same array.
      if (suffix == kSuffixes[0]) word |= PRINTER_STATUS_ERROR;
      reason.resize(reason.size() - n);
      break;
    }
  }
  for (const ReasonBit& r : kReasons)
    if (reason == r.keyword) word |= r.bit;
  return word;
}

}  // namespace

std::string CupsPortText(const char* deviceUri) {
  std::string uri = deviceUri ? deviceUri : "";
  const size_t scheme = uri.find("://");
  if (scheme != std::string::npos) {
    const size_t host = scheme + 3;
    const size_t at = uri.find('@', host);
    // An '@' after the first '/' belongs to the path and stays. Without a '/', find gives npos,
    // which is larger than any position, so the test still holds.
    if (at != std::string::npos && at < uri.find('/', host)) uri.erase(host, at + 1 - host);
  }
  std::string port;
  for (const char c : uri) {
    if (c == ',') port += "%2C";
    else if (static_cast<unsigned char>(c) > 0x20) port += c;
  }
  const size_t authority = port.find("://");
  const size_t path = authority == std::string::npos ? authority : port.find('/', authority + 3);
  // Measured after escaping, since each comma has grown to three characters. Only a port over 40
  // loses its path; one without "://" has no path to cut and becomes "cups:" below.
  if (port.size() > kPortMax && path != std::string::npos) port.resize(path);
  return port.empty() || port.size() > kPortMax ? "cups:" : port;
}

DWORD CupsStatusWord(int state, const char* reasons) {
  DWORD word = state == IPP_PSTATE_PROCESSING ? PRINTER_STATUS_PRINTING
               : state == IPP_PSTATE_STOPPED  ? PRINTER_STATUS_PAUSED
                                              : 0;
  const std::string list = reasons ? reasons : "";
  // `<=` lets an empty list or a trailing comma yield one empty keyword, which matches nothing.
  // The last keyword sets `start` to size + 1, which ends the loop.
  for (size_t start = 0; start <= list.size();) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    word |= ReasonWord(list.substr(start, end - start));
    start = end + 1;
  }
  return word;
}

bool CupsListPrinters(std::vector<CupsPrinterInfo>* printers) {
  printers->clear();
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  // A count of 0 may mean no printers or no server, so the last status decides; "not found" is
  // still an answer from a server.
  const bool reached = count > 0 || cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE ||
                       cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
  for (int i = 0; i < count; ++i)
    if (dests[i].instance == nullptr && ProfileName(dests[i].name))
      printers->push_back(InfoOf(dests[i]));
  cupsFreeDests(count, dests);
  return reached;
}

bool CupsFindPrinter(const char* name, CupsPrinterInfo* info) {
  // Refusing null here matters, because cupsGetNamedDest would take it as a request for the
  // default printer.
  if (!ProfileName(name)) return false;
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name, nullptr);
  if (dest == nullptr) return false;
  *info = InfoOf(*dest);
  // The default flag is only set when the default is asked for by name.
  cups_dest_t* fallback = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
  info->isDefault = fallback && strcasecmp(fallback->name, dest->name) == 0;
  cupsFreeDests(1, fallback);
  cupsFreeDests(1, dest);
  return true;
}

int CupsWaitingJobs(const char* name) {
  cups_job_t* jobs = nullptr;
  // The 0 asks for the jobs of all users, not just the caller's. A failed query gives -1, which is
  // returned as 0, so callers cannot tell it from an empty queue.
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name, 0, CUPS_WHICHJOBS_ACTIVE);
  cupsFreeJobs(count, jobs);
  return count > 0 ? count : 0;
}
