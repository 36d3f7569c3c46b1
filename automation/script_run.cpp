/*
 * Runs recorded calls against a document and puts a failure into words. ScriptRunFile reads a file
 * into a local history and gives it to AutoPlayList, which makes a server, sets it up from the
 * policy, replays the entries through its dispatch interface and releases it. When a call stops
 * the replay, the details come back in a ReplayFailure, from which AutoReplayFailureText builds
 * the message shown.
 */
#include "automation/script_run.h"

#include <cstring>
#include <string>

#include "automation/auto_methods.h"
#include "automation/automation_server.h"
#include "automation/command_history.h"
#include "automation/recorded_file.h"
#include "automation/res_message.h"
#include "automation/script_files.h"
#include "automation/script_header.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "platform/base/msgbox_codes.h"

namespace {

constexpr UINT STR_REPLAY_STOPPED = 34420, STR_NO_METHOD = 34424, STR_ARGUMENT_COUNT = 34425,
               STR_ARGUMENT_TYPE = 34426, STR_CALL_AT_LINE = 35390, STR_ARGUMENT_RANGE = 35391,
               STR_CALL_STATUS = 35392;
constexpr UINT STR_UNNAMED_METHOD = 16410;
constexpr UINT STR_CAPTION = 1302;  // the warning caption

void Show(const CString& text) {
  ReportMessageBox(0, text, ResLoadString(STR_CAPTION), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

bool AutoAnyCall(DISPID) { return true; }

const ReplayPolicy AUTO_REPLAY_STOP_AT_FAILURE = {
    .skips = nullptr, .stopsOnFailure = AutoAnyCall, .failedRunsFail = true};

namespace {

// A script file is run as the script runtime runs it, through the server as its client.
const ReplayPolicy kScriptRuntime = {.skips = nullptr,
                                     .stopsOnFailure = AutoAnyCall,
                                     .failedRunsFail = true,
                                     .outsideClient = true};

}  // namespace

bool AutoPlayList(CCommandHistory& script, CImageDocument* document, CImageView* view,
                  const ReplayPolicy& policy, ReplayFailure* failure) {
  CAutomationServer* server = AutoServerCreate();
  if (server == nullptr) {
    if (failure) {
      *failure = ReplayFailure{};
      failure->status = E_OUTOFMEMORY;
    }
    return false;
  }
  if (document) {
    server->SetDocument(document);
    server->SetView(view);
  }
  // The server's switches are set before the first call is played, since they govern how the calls
  // are carried out.
  server->SetExternal(policy.outsideClient ? 1 : 0);
  server->SetCommitting(1);
  server->SetFailedRunsRaise(policy.failedRunsFail);
  const bool played = script.PlayEnabled(server->GetIDispatch(FALSE), 0, -1, policy, failure);
  // GetIDispatch(FALSE) adds no reference, so this gives up the one the server was created with.
  // The server must not be used afterwards.
  server->GetIDispatch(FALSE)->Release();
  return played;
}

CString AutoReplayFailureText(const ReplayFailure& failure) {
  const AutoMethodRow* row = AutoFindMethod(failure.id);
  // A method without a row is named by its id through a string resource; the message can then
  // still say which call stopped.
  const CString name = row ? CString(row->name) : ResMessage(STR_UNNAMED_METHOD, int(failure.id));
  // Where: the call as its script line shows it (by the method's own name, which the
  // recorders' type information may not know), and the line of the script text it came from.
  const std::string line = failure.call.GetString();
  // Everything up to the first blank is the name as recorded and is replaced by the row's name.
  // With a row named "Crop", the line "X12 5, 6" becomes "Crop 5, 6"; a line without a blank has
  // no arguments and gives the name alone.
  const size_t blank = line.find(' ');
  std::string call = name.GetString();
  if (blank != std::string::npos) call += line.substr(blank);
  while (!call.empty() && call.back() == ' ') call.pop_back();
  // Line numbers start at 1, so 0 means that the call came from no script text and only the call
  // is shown.
  const CString where = failure.line > 0 ? ResMessage(STR_CALL_AT_LINE, call.c_str(), failure.line)
                                         : CString(call.c_str());
  // Why: what the method raised, else what the call's arguments did not give it.
  CString reason;
  // The order matters: a description raised by the method itself says more than a status and goes
  // first. The two argument messages need an argument number from 1 up; without one, the same
  // status falls through to the last branch, which shows the bare code.
  if (!failure.description.IsEmpty()) {
    reason = failure.description;
  } else if (failure.status == DISP_E_TYPEMISMATCH && failure.argument > 0) {
    reason = ResMessage(STR_ARGUMENT_TYPE, failure.argument, name.GetString());
  } else if (failure.status == DISP_E_OVERFLOW && failure.argument > 0) {
    reason = ResMessage(STR_ARGUMENT_RANGE, failure.argument, name.GetString());
  } else if (failure.status == DISP_E_BADPARAMCOUNT && row) {
    // The type string has one character for each parameter, so its length is the number expected;
    // this is why the branch needs a row.
    reason = ResMessage(STR_ARGUMENT_COUNT, name.GetString(), int(std::strlen(row->paramTypes)),
                        int(failure.argumentCount));
  } else if (failure.status == DISP_E_MEMBERNOTFOUND) {
    reason = ResMessage(STR_NO_METHOD, name.GetString());
  } else {
    reason = ResMessage(STR_CALL_STATUS, unsigned(failure.status));
  }
  return ResMessage(STR_REPLAY_STOPPED, where.GetString(), reason.GetString());
}

int ScriptRunFile(const char* path) {
  if (path == nullptr || *path == 0) return 0;
  CCommandHistory script(AutoMethodTypeInfo(), SCRIPT_NAME);
  if (CString message; ScriptFileRead(&script, path, &message) != RECFILE_OK) {
    Show(message);
    return 0;
  }
  ReplayFailure failure;
  // With a null document neither the document nor the view is set on the server, which leaves the
  // choice of the active view to it.
  if (!AutoPlayList(script, nullptr, nullptr, kScriptRuntime, &failure)) {
    Show(AutoReplayFailureText(failure));
    return 0;
  }
  return 1;
}
