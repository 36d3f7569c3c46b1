/*
 * Builds a macro script in steps, with the lock initialised last so that a failed allocation has
 * none to delete, and frees it in reverse.
 */
#include "automation/macro_script.h"

#include <new>

#include "automation/command_history.h"
#include "automation/script_header.h"

MacroScript* g_macroScript = nullptr;

bool MacroRecordOnly() { return g_macroScript && g_macroScript->recordOnly; }

MacroScript* MacroScriptCreate(ITypeInfo* typeInfo) {
  // The braces zero every field, so a new script is not recording.
  auto* script = new (std::nothrow) MacroScript{};
  if (script == nullptr) return nullptr;
  script->typeInfo = typeInfo;
  script->script = new (std::nothrow) CCommandHistory(typeInfo, SCRIPT_NAME);
  if (script->script == nullptr) {
    delete script;
    return nullptr;
  }
  InitializeCriticalSection(&script->lock);
  return script;
}

void MacroScriptFree(MacroScript* script) {
  if (script == nullptr) return;
  DeleteCriticalSection(&script->lock);
  delete script->script;
  delete script;
}
