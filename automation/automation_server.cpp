#include "automation/automation_server.h"

#include "automation/macro_script.h"

IMPLEMENT_DYNAMIC(CAutomationServer, CCmdTarget)

const CRuntimeClass* g_automationServerClass = nullptr;

int CAutomationServer::GetRunFlags() const {
  const bool recordOnly = g_macroScript && g_macroScript->recordOnly;
  return (recordOnly ? 0 : AUTO_RUN_ARGS) | (m_committing ? AUTO_RUN_COMMIT : 0);
}

CAutomationServer* AutoServerCreate() {
  if (!g_automationServerClass ||
      !g_automationServerClass->IsDerivedFrom(RUNTIME_CLASS(CAutomationServer))) {
    return nullptr;
  }
  return static_cast<CAutomationServer*>(g_automationServerClass->CreateObject());
}
