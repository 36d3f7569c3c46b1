// The printer sections of the system profile answered from CUPS: "windows" key "device" (the
// default printer as "name,cups,port"), "devices" ("name=cups,port") and "PrinterPorts"
// ("name=cups,port,15,45"), read afresh at every question.
#pragma once

inline constexpr const char* CUPS_PROFILE_DRIVER = "cups";

// Makes CUPS the source of those sections.
void CupsAnswerProfilePrinters();
