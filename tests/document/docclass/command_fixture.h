// What the command tests share: the resource module, the engine and a scratch tile cache; a
// recording table of record and shell hooks; the recorded script of a stand-in application;
// documents with a small record; a step command that logs its protocol steps, records one call
// and changes a value undoably; and a test player, the automation server the replays make,
// which runs a step command for each step call it gets.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "automation/automation_server.h"
#include "automation/command_history.h"
#include "automation/command_recorder.h"
#include "automation/macro_script.h"
#include "document/commands/command.h"
#include "document/commands/undo_record.h"
#include "document/docclass/image_document.h"
#include "tests/raster/raster_test_util.h"

namespace cmd_test {

// The dispatch id of the step command's recording call.
inline constexpr DISPID STEP_ID = 1001;
// A call the test player refuses, as a method raises 1004 for values it does not take.
inline constexpr DISPID REFUSED_ID = 1002;

// What the hooks saw and what they answer; reset for each test.
struct ShellLog {
  CImageDocument* active = nullptr;
  int mayEnd = 1;
  int background = 0;
  int modalSheet = 0;
  int dragging = 0;
  int toolId = 0;
  int historyAnswer = 1;
  std::map<UINT, std::string> shortcuts;
  std::vector<int> mayEndFlags;
  int afterCommand = 0;
  int historyPlayed = 0;
  int lastClosed = 0;
  int macroPanelTold = 0;
  int progressEnds = 0;  // the status bar's progress ended
  std::vector<UINT> panelNotices;
  int paletteChanged = 0;  // the palette bar and the view mode told
  std::vector<std::string> warnings;
};
ShellLog& Shell();

// Every protocol step of the step commands, with their names: "Commit a", ...
std::vector<std::string>& Steps();

// The value the step commands change: one per name.
std::map<std::string, int>& Values();

// Exchanges a value with the one it kept; a toggle can be told to fail.
class CValueUndo : public CUndoRecord {
 public:
  CValueUndo(CImageDocument* document, const std::string& name);
  bool Save() override;
  bool Restore(int fromState) override;
  bool CanCapture() override { return true; }

  std::string name;
  int kept = 0;
  bool fail = false;
};

class CStepCommand : public CDocCommand {
 public:
  CStepCommand(CImageDocument* document, const std::string& name, int value = 0);
  ~CStepCommand() override;

  void LoadSettings() override;
  bool AskParameters() override;
  bool Prepare() override;
  void ApplyArguments() override;
  void Commit() override;
  void SaveSettings() override;
  int Do() override;
  void Done(int result) override;
  void Finish() override;

  std::string name;
  int value;                 // recorded and set by Do
  DISPID recordId = STEP_ID;  // 0: no recording call
  std::vector<DISPID> extraIds;  // further calls of the same commit
  bool ask = true;
  bool prepare = true;
  int doResult = 1;
  bool undoable = true;  // Do makes a value undo record
  int waitDepth = -1;    // the wait cursor's depth during Do
  // Do reports progress through the record until asked to stop (the document's job).
  bool reportUntilCancelled = false;
};

// Plays step calls by running a new step command with the call's value, refuses REFUSED_ID
// calls, and notes every call.
struct PlayedCall {
  DISPID id;
  int committing;
  int runFlags;
};
std::vector<PlayedCall>& Played();

class CTestPlayer : public CAutomationServer, public IDispatch {
  DECLARE_DYNCREATE(CTestPlayer)
 public:
  IDispatch* GetIDispatch(BOOL addRef) override;
  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override;
  HRESULT GetIDsOfNames(REFIID, OLECHAR**, UINT, LCID, DISPID*) override;
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                 UINT*) override;

 private:
  ULONG refs_ = 1;
};

// The dispatch ids of the top level of a history, with "[...]" around sub-lists.
std::string Ids(CCommandHistory* history);

// The program's own automation server (not the test player) bound to the document, as its
// players make it; null when it cannot be made. The caller releases its dispatch interface.
CAutomationServer* ProgramServer(CImageDocument* doc);
// The history played onto the document by the program's own automation server, stopping at
// the first call that fails: true when every call went through.
bool ReplayOnto(CCommandHistory* history, CImageDocument* doc, ReplayFailure* failure);
// Calls the method through the server's dispatch interface with integer arguments in
// parameter order: the automation error it raised, 0 when it ran, -1 when the call was refused.
int CallMethod(CAutomationServer* server, DISPID id, const std::vector<int32_t>& values);
// The same with the arguments as they are (numbers only: the caller frees none).
int CallMethodWith(CAutomationServer* server, DISPID id, const std::vector<VARIANT>& arguments);

class CommandTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A document with an 8 x 8 RGB record; deleted at the end of the test unless the test
  // deletes it first (Close).
  CImageDocument* NewDocument();
  void Close(CImageDocument* doc);
  // Starts recording into the script, which holds entries of the given ids.
  void RecordInto(const std::vector<DISPID>& ids, int position, int insertMode);

  ScratchTileCache cache_;
  MacroScript script_ = {};
  CCommandHistory* scriptHistory_ = nullptr;
  std::vector<CImageDocument*> documents_;
};

}  // namespace cmd_test
