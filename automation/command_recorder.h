// The command recorder: an in-process dispatch object whose Invoke executes nothing and appends
// a copy of the call to its list, grouping calls under the call that opened a group; and the
// replay of recorded lists against another dispatch interface. The recorder owns the records
// of its list. Reference counted like any dispatch object, though the program's recorders are
// deleted by their owners. GUI thread only.
#pragma once
#include "automation/recorded_command.h"
#include "automation/script_header.h"
#include "framework/core/fw_string.h"

class CArchive;

// What a replay does with the calls: which it passes over, and which end it when they fail.
struct ReplayPolicy {
  bool (*skips)(DISPID id);           // null: every call is played
  bool (*stopsOnFailure)(DISPID id);  // null: no failure ends the replay
  // A program's own player: a call whose command failed with an error report fails (1004),
  // one whose command the document does not offer too (1003).
  bool failedRunsFail = false;
  // The player stands for an outside client (a script runtime): an open or a new image goes
  // into an image of its own, which the calls after it act on.
  bool outsideClient = false;
};

// Every call is played and none ends the replay.
inline constexpr ReplayPolicy REPLAY_PLAY_ALL = {nullptr, nullptr};

// The call whose failure ended a replay: its id, the status it answered, the method's error
// code and text when it raised one, the parameter (from 1) whose argument was not taken (0:
// none), the call's script line, the line of the script text it was read from (0: none) and
// the number of arguments it gave.
struct ReplayFailure {
  DISPID id = 0;
  HRESULT status = S_OK;
  int code = 0;
  CString description;
  int argument = 0;
  CString call;
  int line = 0;
  UINT argumentCount = 0;
};

// Roles of dispatch ids in a recording (Classify).
enum : int {
  REC_PLAIN = 0,
  REC_OPENS_GROUP = 1,
  REC_IN_GROUP = 2,
  REC_CLOSES_GROUP = 3,
};

class CCommandRecorder : public IDispatch {
 public:
  // `typeInfo` (the application's, may be null) is kept without a reference; `name` names the
  // recorder's scripts. Every recorder of the program has the same name.
  CCommandRecorder(ITypeInfo* typeInfo, const char* name);
  virtual ~CCommandRecorder();
  CCommandRecorder(const CCommandRecorder&) = delete;
  CCommandRecorder& operator=(const CCommandRecorder&) = delete;

  // IUnknown and IDispatch. QueryInterface answers IUnknown and IDispatch only; the last
  // Release deletes the recorder; names map to nothing; Invoke records the call (below) and
  // answers S_OK without touching the result, exception record or error index.
  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
  HRESULT GetIDsOfNames(REFIID iid, OLECHAR** names, UINT count, LCID locale,
                        DISPID* ids) override;
  HRESULT Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                 VARIANT* result, EXCEPINFO* exception, UINT* argError) override;

  // A new empty record of the recorder's kind.
  virtual CRecordedCommand* CreateRecord();
  // The grouping role of a dispatch id (REC_*); the base answers REC_PLAIN for every id.
  virtual int Classify(DISPID id);

  CRecordedCommandList& GetList() { return m_list; }
  // Deletes every record, empties the list and the file path.
  void Clear();
  CScriptHeader& Header() { return m_header; }
  // The type information the recorder was made with (may be null).
  ITypeInfo* TypeInfo() const { return m_typeInfo; }
  // The file the recorder was read from or written to last; the save dialog proposes it.
  const CString& FilePath() const { return m_filePath; }
  void SetFilePath(const char* path) { m_filePath = path ? path : ""; }

  // The recorded-command file: the header, then the list. Loading reads into a new list and
  // takes it only when the whole file was read: on any failure (raised as CArchiveException,
  // or the allocator's exception) the recorder stays as it was. Records of another kind than
  // the recorder's become records of its kind.
  void Serialize(CArchive& ar);

  // Invokes the records at the `count` ascending indices, each with its sub-list, as the policy
  // says (see Replay); nothing for a count below 0 or above the list's size.
  bool ReplayChosen(IDispatch* target, const int* indices, int count, const ReplayPolicy& policy,
                    ReplayFailure* failure);
  // Invokes every record of `list` from index `first` to index `last` (-1: the last), each
  // with its sub-list, as the policy says: true when the replay went through, false with
  // `*failure` filled when a call the policy names failed (nothing after it is played).
  static bool Replay(CRecordedCommandList& list, IDispatch* target, const ReplayPolicy& policy,
                     ReplayFailure* failure, int first = 0, int last = -1);

 protected:
  CRecordedCommandList m_list;
  ULONG m_refs = 0;
  int m_groupOpen = 0;
  ITypeInfo* m_typeInfo;
  CScriptHeader m_header;
  CString m_filePath;

 private:
  // Turns every record of the list (and of its sub-lists) not of the recorder's kind into one.
  void Adopt(CRecordedCommandList* list);
};

// The type information and name of the recorders made last, for the names and the file
// header of scripts.
extern ITypeInfo* g_recorderTypeInfo;
extern CString g_scriptName;
