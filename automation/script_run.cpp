#include "automation/script_run.h"

#include <cstdio>
#include <string>

#include "automation/auto_methods.h"
#include "automation/automation_server.h"
#include "automation/command_history.h"
#include "automation/recorded_file.h"
#include "automation/script_files.h"
#include "automation/script_header.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "platform/base/msgbox_codes.h"

namespace {

constexpr UINT STR_REPLAY_STOPPED = 34420;
constexpr UINT STR_UNNAMED_METHOD = 16410;
constexpr UINT STR_CAPTION = 1302;  // the warning caption

void Show(const CString& text) {
  ReportMessageBox(0, text, ResLoadString(STR_CAPTION), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

const ReplayPolicy AUTO_REPLAY_STOP_AT_FILE_FAILURE = {nullptr, AutoIsFileCall};

namespace {

// A script file is run as the script runtime runs it, through the server as its client.
const ReplayPolicy kScriptRuntime = {
    .skips = nullptr, .stopsOnFailure = AutoIsFileCall, .outsideClient = true};

}  // namespace

bool AutoIsFileCall(DISPID id) { return id == 39 || id == 40 || id == 42 || id == 149; }

bool AutoPlayList(CRecordedCommandList& list, CImageDocument* document, CImageView* view,
                  const ReplayPolicy& policy, ReplayFailure* failure) {
  CAutomationServer* server = AutoServerCreate();
  if (server == nullptr) {
    if (failure) *failure = ReplayFailure{0, E_OUTOFMEMORY, 0, ""};
    return false;
  }
  if (document) {
    server->SetDocument(document);
    server->SetView(view);
  }
  server->SetExternal(policy.outsideClient ? 1 : 0);
  server->SetCommitting(1);
  server->SetFailedRunsRaise(policy.failedRunsFail);
  const bool played = CCommandRecorder::Replay(list, server->GetIDispatch(FALSE), policy, failure);
  server->GetIDispatch(FALSE)->Release();
  return played;
}

CString AutoReplayFailureText(const ReplayFailure& failure) {
  const AutoMethodRow* row = AutoFindMethod(failure.id);
  char name[RES_STRING_MAX];
  if (row)
    std::snprintf(name, sizeof name, "%s", row->name);
  else
    std::snprintf(name, sizeof name, ResLoadString(STR_UNNAMED_METHOD), int(failure.id));
  char status[16];
  std::snprintf(status, sizeof status, "0x%08X", unsigned(failure.status));
  const std::string reason = failure.description.IsEmpty() ? status : failure.description.GetString();
  const std::string format = ResLoadString(STR_REPLAY_STOPPED);
  std::string text(format.size() + sizeof name + reason.size() + 1, '\0');
  std::snprintf(text.data(), text.size(), format.c_str(), name, reason.c_str());
  return CString(text.c_str());
}

int ScriptRunFile(const char* path) {
  if (path == nullptr || *path == 0) return 0;
  CCommandHistory script(AutoMethodTypeInfo(), SCRIPT_NAME);
  if (CString message; ScriptFileRead(&script, path, &message) != RECFILE_OK) {
    Show(message);
    return 0;
  }
  ReplayFailure failure;
  if (!AutoPlayList(script.GetList(), nullptr, nullptr, kScriptRuntime, &failure)) {
    Show(AutoReplayFailureText(failure));
    return 0;
  }
  return 1;
}
