// The application's recorded script and how committed commands go into it: whether a macro
// is being recorded, whether commands are only recorded (not executed), and the insert
// position and mode at which their entries go in. The application owns it; null before
// start-up and after exit. GUI thread only, except `lock`, which the macro player holds while
// it plays and the macro panel while it edits the script.
#pragma once
#include "platform/kernel/sync.h"
#include "platform/ole/dispatch.h"

class CCommandHistory;

struct MacroScript {
  int recording;
  int recordOnly;
  int insertMode;      // 1: new entries go after the one at the insert position, 0: replace it
  int insertPosition;  // past the end: new entries are appended
  int changed;         // recorded or edited since it was last new, opened or saved
  CCommandHistory* script;
  ITypeInfo* typeInfo;  // the application's, for new histories
  CRITICAL_SECTION lock;
};

extern MacroScript* g_macroScript;

// Whether commands are only recorded, not executed: false without a script.
bool MacroRecordOnly();

// A new recorded script with an empty history of the program's name over the type information,
// not recording; null when memory runs out. MacroScriptFree deletes it with its history.
MacroScript* MacroScriptCreate(ITypeInfo* typeInfo);
void MacroScriptFree(MacroScript* script);
