/*
 * Turns one CUPS listing into the text of all three sections, so a default printer's entry under
 * "device" is the same as in the other two.
 */
#include "platform/print/cups_printer_profile.h"

#include <string>
#include <vector>

#include "platform/print/cups_dests.h"
#include "platform/profile/profile.h"

namespace {

// The sections in settings-file form; without a default printer "device" is not there.
std::string PrinterSections() {
  std::vector<CupsPrinterInfo> printers;
  CupsListPrinters(&printers);
  std::string windows = "[windows]\r\n", devices = "[devices]\r\n", ports = "[PrinterPorts]\r\n";
  for (const CupsPrinterInfo& p : printers) {
    const std::string entry = std::string(CUPS_PROFILE_DRIVER) + "," + p.port;
    // A default printer Office on port P gives device=Office,cups,P; with no printers, three bare
    // section headers remain.
    if (p.isDefault) windows += "device=" + p.name + "," + entry + "\r\n";
    devices += p.name + "=" + entry + "\r\n";
    ports += p.name + "=" + entry + ",15,45\r\n";
  }
  return windows + devices + ports;
}

}  // namespace

void CupsAnswerProfilePrinters() { ProfileSetPrinterSections(PrinterSections); }
