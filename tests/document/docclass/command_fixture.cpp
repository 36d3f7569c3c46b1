#include "tests/document/docclass/command_fixture.h"

#include <utility>

#include "automation/recording_driver.h"
#include "document/commands/background_job.h"
#include "document/commands/undo_settings.h"
#include "document/doc_hooks.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/docclass/shell_hooks.h"
#include "foundation/res_module.h"
#include "foundation/ui/wait_cursor.h"
#include "framework/core/fw_string.h"
#include "raster/kernels/engine.h"
#include "tests/automation/variants.h"

namespace cmd_test {

namespace {

ShellLog g_shell;

DocHooks TestDocHooks() {
  DocHooks h = {};
  // The document class fills the table first; the two hooks below are set after it so that they
  // win over whatever it put there.
  DocClassFillHooks(&h);
  h.frameWarning = [](LPCSTR text) { g_shell.warnings.push_back(text); };
  h.currentToolId = [] { return g_shell.toolId; };
  return h;
}

ShellHooks TestShellHooks() {
  ShellHooks h = {};
  h.activeDocument = [] { return g_shell.active; };
  // Only flag 0 gets the answer a test chose: with mayEnd 0, a call with flag 1 is still told yes.
  // Both kinds of call are logged.
  h.toolMayEnd = [](int flag) {
    g_shell.mayEndFlags.push_back(flag);
    return flag ? 1 : g_shell.mayEnd;
  };
  h.toolAfterCommand = [] { ++g_shell.afterCommand; };
  h.toolIsDragging = [] { return g_shell.dragging; };
  h.modalSheetOpen = [] { return g_shell.modalSheet; };
  h.backgroundAllowed = [] { return g_shell.background; };
  h.shortcutText = [](UINT command, CString* out) { *out = g_shell.shortcuts[command].c_str(); };
  h.historyPlayed = [](CImageDocument*) { ++g_shell.historyPlayed; };
  h.lastDocumentClosed = [] { ++g_shell.lastClosed; };
  h.historyDialog = [](CImageDocument*, CCommandHistory*, int) { return g_shell.historyAnswer; };
  h.macroPanelDocumentChanged = [] { ++g_shell.macroPanelTold; };
  h.statusProgressEnd = [] { ++g_shell.progressEnds; };
  h.notifyPanels = [](UINT message, int) { g_shell.panelNotices.push_back(message); };
  h.paletteChanged = [](CImageDocument*) { ++g_shell.paletteChanged; };
  return h;
}

const DocHooks g_docHooks = TestDocHooks();
const ShellHooks g_shellHooks = TestShellHooks();

void Step(const std::string& what, const std::string& name) {
  Steps().push_back(what + " " + name);
}

}  // namespace

ShellLog& Shell() { return g_shell; }

std::vector<std::string>& Steps() {
  static std::vector<std::string> steps;
  return steps;
}

std::map<std::string, int>& Values() {
  static std::map<std::string, int> values;
  return values;
}

std::vector<PlayedCall>& Played() {
  static std::vector<PlayedCall> played;
  return played;
}

CValueUndo::CValueUndo(CImageDocument* doc, const std::string& what)
    : CUndoRecord(doc, what.c_str(), 0), name(what) {}

bool CValueUndo::Save() {
  kept = Values()[name];
  return true;
}

// The swap lets one record serve undo and redo: with value 5 and 0 kept, the first call leaves 0
// and keeps 5, the next brings 5 back. A failing toggle is logged but exchanges nothing.
bool CValueUndo::Restore(int) {
  Step("Toggle", name);
  if (fail) return false;
  std::swap(Values()[name], kept);
  return true;
}

CStepCommand::CStepCommand(CImageDocument* doc, const std::string& what, int v)
    : CDocCommand(doc), name(what), value(v) {}

CStepCommand::~CStepCommand() { Step("deleted", name); }

void CStepCommand::LoadSettings() { Step("LoadSettings", name); }

bool CStepCommand::AskParameters() {
  Step("AskParameters", name);
  return ask;
}

bool CStepCommand::Prepare() {
  Step("Prepare", name);
  return prepare && CDocCommand::Prepare();
}

void CStepCommand::ApplyArguments() { Step("ApplyArguments", name); }

void CStepCommand::Commit() {
  Step("Commit", name);
  // The calls go through the document's recorder before the base class commits. A recordId of 0
  // leaves out the main call but not the extra ones.
  if (recordId) {
    AutoInvoke(&document->recorder, recordId, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4, value);
  }
  for (DISPID id : extraIds) {
    AutoInvoke(&document->recorder, id, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  }
  CDocCommand::Commit();
}

void CStepCommand::SaveSettings() { Step("SaveSettings", name); }

int CStepCommand::Do() {
  Step("Do", name);
  waitDepth = WaitCursorDepth();
  // The undo record has to be ready before the value is written below, because CValueUndo::Save
  // keeps whatever value it finds. When ReleaseUndo fails, no record is made but the value still
  // changes.
  if (undoable && ReleaseUndo()) {
    undoRecord = new CValueUndo(document, name);
    PrepareUndo();
  }
  Values()[name] = value;
  if (reportUntilCancelled) {
    // Only a zero answer from the callback ends this loop; the progress runs from 0 to 99 and
    // starts over, so the test has to arrange the cancel.
    for (int i = 0; DocProgressCallback(i % 100, document->record); ++i) {
    }
  }
  return doResult;
}

// The parameter is the command's result and hides the member of the same name.
void CStepCommand::Done(int value) {
  Step("Done", name);
  CDocCommand::Done(value);
}

void CStepCommand::Finish() {
  Step("Finish", name);
  CDocCommand::Finish();
}

IMPLEMENT_DYNCREATE(CTestPlayer, CAutomationServer)

IDispatch* CTestPlayer::GetIDispatch(BOOL addRef) {
  if (addRef) AddRef();
  return this;
}

HRESULT CTestPlayer::QueryInterface(REFIID, void** object) {
  *object = static_cast<IDispatch*>(this);
  AddRef();
  return S_OK;
}

ULONG CTestPlayer::AddRef() { return ++refs_; }

ULONG CTestPlayer::Release() {
  // The count is copied first because delete this ends the life of refs_, which starts at 1 for
  // whoever creates the player.
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT CTestPlayer::GetTypeInfoCount(UINT* count) {
  *count = 0;
  return S_OK;
}

HRESULT CTestPlayer::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }

HRESULT CTestPlayer::GetIDsOfNames(REFIID, OLECHAR**, UINT, LCID, DISPID*) { return E_NOTIMPL; }

HRESULT CTestPlayer::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*,
                            EXCEPINFO* exception, UINT*) {
  // Noted before anything is decided, so refused calls and step calls without a document appear in
  // Played() too.
  Played().push_back({id, IsCommitting(), GetRunFlags()});
  if (id == REFUSED_ID) {
    if (exception) exception->wCode = 1004;
    return DISP_E_EXCEPTION;
  }
  if (id == STEP_ID && GetDocument()) {
    // Automation passes arguments last to first, so the first parameter is the last element of
    // rgvarg. A call without arguments plays 0. If the command fails, the caller still gets S_OK.
    const int value = params->cArgs ? params->rgvarg[params->cArgs - 1].lVal : 0;
    auto* command = new CStepCommand(GetDocument(), "played", value);
    if (!command->Run(GetRunFlags())) delete command;
  }
  return S_OK;
}

std::string Ids(CCommandHistory* history) {
  std::string out;
  CRecordedCommandList& list = history->GetList();
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    CRecordedCommand* record = list.GetNext(pos);
    if (!out.empty()) out += ' ';
    out += std::to_string(record->DispatchId());
    if (CRecordedCommandList* sub = record->SubList()) {
      out += '[';
      for (POSITION p = sub->GetHeadPosition(); p;) {
        out += std::to_string(sub->GetNext(p)->DispatchId());
        // GetNext has already moved p on, so a space follows each entry but the last: a step with
        // two calls below it reads 1001[1001 1002]. Only one level of sub-lists is written.
        if (p) out += ' ';
      }
      out += ']';
    }
  }
  return out;
}

int CallMethod(CAutomationServer* server, DISPID id, const std::vector<int32_t>& values) {
  std::vector<VARIANT> arguments;
  for (int32_t value : values) arguments.push_back(VarInt(value));
  return CallMethodWith(server, id, arguments);
}

int CallMethodWith(CAutomationServer* server, DISPID id, const std::vector<VARIANT>& arguments) {
  // Reversed for Invoke: the values {1, 34590} are stored as 34590, 1.
  std::vector<VARIANT> block(arguments.rbegin(), arguments.rend());
  DISPPARAMS params = {block.data(), nullptr, UINT(block.size()), 0};
  EXCEPINFO info = {};
  const HRESULT status = server->GetIDispatch(FALSE)->Invoke(id, IID_NULL, 0, DISPATCH_METHOD,
                                                             &params, nullptr, &info, nullptr);
  SysFreeString(info.bstrSource);
  SysFreeString(info.bstrDescription);
  SysFreeString(info.bstrHelpFile);
  return status == DISP_E_EXCEPTION ? info.wCode : status == S_OK ? 0 : -1;
}

void CommandTest::SetUp() {
  ASSERT_NE(ResLoadModule(RES_MODULE_NAME), 0u);
  ASSERT_EQ(ImgEngineStart(), 1);
  ASSERT_TRUE(cache_.Start("commands"));
  g_shell = ShellLog{};
  Steps().clear();
  Values().clear();
  Played().clear();
  DocSetHooks(&g_docHooks);
  ShellSetHooks(&g_shellHooks);
  g_automationServerClass = RUNTIME_CLASS(CTestPlayer);
  scriptHistory_ = new CCommandHistory(nullptr, DOC_HISTORY_NAME);
  script_.script = scriptHistory_;
  InitializeCriticalSection(&script_.lock);
  g_macroScript = &script_;
  ChangeUndoMode(UNDO_DEFAULT_MODE, 0);
  SetUndoDepth(UNDO_DEFAULT_DEPTH);
}

void CommandTest::TearDown() {
  // Documents go first, while the hooks, the script and the engine are still in place. The script
  // is unpublished before its lock and history are destroyed.
  for (CImageDocument* doc : documents_) delete doc;
  documents_.clear();
  g_macroScript = nullptr;
  DeleteCriticalSection(&script_.lock);
  delete scriptHistory_;
  g_automationServerClass = nullptr;
  ShellSetHooks(nullptr);
  DocSetHooks(nullptr);
  ProgressListShutdown();
  ImgEngineStop();
}

CImageDocument* CommandTest::NewDocument() {
  auto* doc = new CImageDocument;
  doc->record = DocCreate(nullptr, DOC_FORMAT_DEFAULT, 0, 1, 1, 8, 8, 24, 1,
                          int32_t(ImgRowBytesFor(8, 24)), 2834646, 2834646, nullptr, nullptr);
  doc->record->document = doc;
  documents_.push_back(doc);
  return doc;
}

void CommandTest::Close(CImageDocument* doc) {
  // Taken off the list first, or TearDown would delete it a second time.
  std::erase(documents_, doc);
  delete doc;
}

void CommandTest::RecordInto(const std::vector<DISPID>& ids, int position, int insertMode) {
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  for (DISPID id : ids) {
    scriptHistory_->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
  }
  script_.recording = 1;
  script_.insertPosition = position;
  script_.insertMode = insertMode;
}

CAutomationServer* ProgramServer(CImageDocument* doc) {
  // The class stays cleared after this call: servers made later in the same test are the real one
  // too, until SetUp sets the player again.
  g_automationServerClass = nullptr;  // the real server
  CAutomationServer* server = AutoServerCreate();
  if (!server) return nullptr;
  server->SetDocument(doc);
  server->SetExternal(0);
  return server;
}

bool ReplayOnto(CCommandHistory* history, CImageDocument* doc, ReplayFailure* failure) {
  CAutomationServer* server = ProgramServer(doc);
  if (!server) return false;
  const ReplayPolicy stopAtAny = {nullptr, [](DISPID) { return true; }};
  const bool played =
      CCommandRecorder::Replay(history->GetList(), server->GetIDispatch(FALSE), stopAtAny, failure);
  // GetIDispatch(FALSE) adds no reference, so this Release gives back the one held since the
  // server was made.
  server->GetIDispatch(FALSE)->Release();
  return played;
}

}  // namespace cmd_test
