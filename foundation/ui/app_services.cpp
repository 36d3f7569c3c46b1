/*
 * Answers the service calls with fixed results; only the pop-up record is allocated, and its
 * caller owns it until PopupDestroy, which accepts null.
 */
#include "foundation/ui/app_services.h"

struct PopupRecord {
  HWND owner;
};

PopupRecord* PopupCreate(HWND owner) { return new PopupRecord{owner}; }
void PopupDestroy(PopupRecord* popup) { delete popup; }

int CmdSeqOnCommand(HWND, UINT) { return 0; }
int CmdSeqOnIdle(HWND) { return 0; }
int CmdSeqOnTimer(HWND, UINT) { return 0; }
void CmdSeqFrameDestroyed(HWND) {}

void DbcsSetWindow(HWND) {}

int AuxModuleStartup(const char*, const char*, ColorContext*) { return 1; }
void AuxModuleShutdown() {}
