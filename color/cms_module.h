// The colour-management module's life: the profile tables that start it (the first) and stop
// it (the last), its two own tables, loading the device profile and the settings, the reset
// after a change of either, the gamut warning colour and the external set-up program.
#pragma once
#include "color/cms_table.h"
#include "platform/base/types.h"

// A new table with every mode off (slot 23 exact) and words 46 to 48 at 0, or null. The first
// table alive starts the module.
CmsProfileTable* CmsTableCreate();
// Frees the table (null accepted); the last one alive stops the module. Returns 1.
int CmsTableFree(CmsProfileTable* table);

// Start and stop for the colour contexts: the module's default and printer tables (the latter
// exact for the slots that print) and the Lab spot catalogue. CmsModuleStart answers 0 when a
// table cannot be made.
int CmsModuleStart();
int CmsModuleStop();
// The module's tables, null while it is stopped.
CmsProfileTable* CmsDefaultTable();
CmsProfileTable* CmsPrinterTable();

// (Re)reads the device profile's presence, the intents and the warning colour; the copied
// tables and built transforms are forgotten. Returns 1.
int CmsLoadProfiles();
// Rebuilds everything after a change of device profile or settings: every slot is built again
// on its next use and the corrected screen palettes are made again. Returns 1.
int CmsReset();

// The warning colour, kept in RGB (converted when it is not).
void CmsSetGamutColor(const ColorRec* color);
// Green, or the colour of the settings while colour management is enabled.
void CmsReadGamutColor();

// Starts the colour set-up program of the installation settings (with its argument for a
// changed profile when messageFlag is set); 1 when it started. Without the engine library, or
// when the start fails, a box says so and the answer is 0.
int CmsLaunchSetup(HWND owner, int messageFlag);
