/*
 * Splits comma-separated printer text in place and rebuilds the job's text from its parts. The
 * resulting fields are pointers into the split text, so they last only as long as it stays
 * unchanged.
 */
#include "print/printer_text.h"

#include <cstring>
#include <string>

#include "print/print_job.h"

namespace {

char* TrimmedField(char* start, char* end) {
  while (start < end && *start == ' ') ++start;
  while (end > start && end[-1] == ' ') *--end = 0;
  return start < end ? start : nullptr;
}

}  // namespace

void PrnSplitFields(char* text, char** fields, int count) {
  char* at = text;
  for (int i = 0; i < count; ++i) {
    if (at == nullptr) {
      fields[i] = nullptr;
      continue;
    }
    char* end = std::strchr(at, PRN_PRINTER_DELIMITER);
    char* next = end ? end + 1 : nullptr;
    if (end) *end = 0;
    else end = at + std::strlen(at);
    fields[i] = TrimmedField(at, end);
    at = next;
  }
}

int PrnSetPrinterText(PrintJob* job, const char* device, const char* driver, const char* port) {
  // Built apart from the job, so the parts may point into the job's present printerText. A missing
  // part still gets its comma: "Laser", none and "LPT1:" give "Laser,,LPT1:", which keeps the port
  // third.
  std::string text = device ? device : "";
  for (const char* part : {driver, port}) {
    text += PRN_PRINTER_DELIMITER;
    if (part) text += part;
  }
  if (text.size() >= sizeof job->printerText) return 0;
  std::memcpy(job->printerText, text.c_str(), text.size() + 1);
  char* names[3];
  PrnSplitFields(job->printerText, names, 3);
  job->deviceName = names[0];
  job->driverName = names[1];
  job->portName = names[2];
  return 1;
}
