// The commit of a command into the document's history and the recorded script, its taking
// back, and the replay of a command through the automation server. A commit takes every entry
// its recording calls appended since the recording began, calls that went into the sub-list of
// a group still open included; it remembers them (and the copies it put into the script) by
// pointer and serial, so that taking it back removes exactly those.
#include <cstring>
#include <set>
#include <utility>

#include "automation/automation_server.h"
#include "automation/command_history.h"
#include "automation/macro_script.h"
#include "document/commands/command.h"
#include "document/commands/object_ids.h"
#include "document/commands/undo_settings.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "foundation/report.h"

namespace {

CCommandHistory* RecordingScript() {
  return g_macroScript && g_macroScript->recording ? g_macroScript->script : nullptr;
}

HistoryRef RefOf(CRecordedCommand* record, CHistoryEntry* group = nullptr) {
  auto* entry = static_cast<CHistoryEntry*>(record);
  return {entry, entry->Serial(), group, group ? group->Serial() : 0};
}

// The node at `index` from the head, reached from the nearer end: a commit looks at the newest
// entries, which then cost the same however long the history has grown. Null out of range.
POSITION PositionAt(const CRecordedCommandList& list, INT_PTR index) {
  const INT_PTR count = list.GetCount();
  if (index < 0 || index >= count) return nullptr;
  if (index < count / 2) return list.FindIndex(index);
  POSITION pos = list.GetTailPosition();
  for (INT_PTR i = count - 1; i > index; --i) list.GetPrev(pos);
  return pos;
}

// Whether the entry that was last when the recording began is still at the top level of the
// history: looked for where the mark left it first, anywhere only when the command's run
// changed what lies before its mark.
bool HoldsMark(CCommandHistory* history, const HistoryRef& mark, int markLength) {
  const POSITION at = PositionAt(history->GetList(), markLength - 1);
  if (at && history->GetList().GetAt(at) == mark.entry) return mark.entry->Serial() == mark.serial;
  return history->Holds(mark.entry, mark.serial);
}

// The list holding the entry a reference names and its position there; null when the entry
// (or its group) is no longer in the history.
CRecordedCommandList* Locate(CCommandHistory* history, const HistoryRef& ref, POSITION* at) {
  CRecordedCommandList* list = &history->GetList();
  if (ref.group) {
    if (!history->Holds(ref.group, ref.groupSerial) || !ref.group->SubList()) return nullptr;
    list = ref.group->SubList();
  }
  POSITION pos = list->Find(ref.entry);
  if (!pos || ref.entry->Serial() != ref.serial) return nullptr;
  *at = pos;
  return list;
}

// Puts a history in the place of the document's, recording calls included, for the time the
// object lives.
class StandInHistory {
 public:
  StandInHistory(CImageDocument* document, CCommandHistory* standIn)
      : document_(document), history_(document->history), target_(document->recorder.Target()) {
    document->history = standIn;
    document->recorder.AttachDispatch(standIn, FALSE);
  }
  ~StandInHistory() {
    document_->recorder.AttachDispatch(target_, FALSE);
    document_->history = history_;
  }
  StandInHistory(const StandInHistory&) = delete;
  StandInHistory& operator=(const StandInHistory&) = delete;

 private:
  CImageDocument* document_;
  CCommandHistory* history_;
  IDispatch* target_;
};

// What the commits on a document put into its history and the script while a repeat plays there.
struct PlayCommits {
  CImageDocument* document;
  std::vector<HistoryRef> history;
  std::vector<HistoryRef> script;
};
PlayCommits* g_playCommits = nullptr;

// The references whose entries are not among those `owned`.
std::vector<HistoryRef> Unowned(const std::vector<HistoryRef>& refs,
                                const std::set<const CHistoryEntry*>& owned) {
  std::vector<HistoryRef> left;
  for (const HistoryRef& ref : refs)
    if (!owned.count(ref.entry)) left.push_back(ref);
  return left;
}

// A new copy of the entry's call without its sub-list.
CRecordedCommand* BareCall(const CRecordedCommand& entry) {
  DISPID id;
  LCID locale;
  WORD flags;
  DISPPARAMS params;
  entry.GetCall(&id, &locale, &flags, &params);
  auto* call = new CRecordedCommand;
  call->SetFromCall(id, locale, flags, &params);
  return call;
}

// Records the call again into the history.
void RecordAgain(CCommandHistory* history, const CRecordedCommand& call) {
  DISPID id;
  LCID locale;
  WORD flags;
  DISPPARAMS params;
  call.GetCall(&id, &locale, &flags, &params);
  history->Invoke(id, IID_NULL, locale, flags, &params, nullptr, nullptr, nullptr);
}

// Unlinks the entry a reference names; null when it is gone.
CHistoryEntry* Unlink(CCommandHistory* history, const HistoryRef& ref) {
  POSITION pos;
  CRecordedCommandList* list = Locate(history, ref, &pos);
  if (!list) return nullptr;
  list->RemoveAt(pos);
  return ref.entry;
}

// The index of a top-level entry, or -1.
int IndexOf(CCommandHistory* history, const HistoryRef& ref) {
  int index = 0;
  CRecordedCommandList& list = history->GetList();
  for (POSITION pos = list.GetHeadPosition(); pos; ++index) {
    if (list.GetNext(pos) == ref.entry) return ref.entry->Serial() == ref.serial ? index : -1;
  }
  return -1;
}

// Whether the n entries from `first` have the dispatch ids of the n from `second`, in order.
bool SameCalls(const CRecordedCommandList& list, POSITION first, POSITION second, int n) {
  for (int k = 0; k < n; ++k) {
    if (!first || !second) return false;
    if (list.GetNext(first)->DispatchId() != list.GetNext(second)->DispatchId()) return false;
  }
  return true;
}

// Whether the entries from `first` have the dispatch ids of the referenced ones, in order.
bool SameCalls(const CRecordedCommandList& list, POSITION first,
               const std::vector<HistoryRef>& refs) {
  for (const HistoryRef& ref : refs) {
    if (!first || list.GetNext(first)->DispatchId() != ref.entry->DispatchId()) return false;
  }
  return true;
}

void DeleteAt(CRecordedCommandList* list, POSITION pos) {
  delete list->GetAt(pos);
  list->RemoveAt(pos);
}

// Deletes n entries from `pos` on.
void DeleteRun(CRecordedCommandList* list, POSITION pos, int n) {
  for (int k = 0; k < n && pos; ++k) {
    POSITION next = pos;
    list->GetNext(next);
    DeleteAt(list, pos);
    pos = next;
  }
}

}  // namespace

void CCommand::BeginRecording() {
  CCommandHistory* history = document ? document->history : nullptr;
  m_markLength = -1;
  m_markLast = {};
  m_markSubLength = 0;
  if (!history) return;
  m_markLength = int(history->GetCount());
  if (m_markLength > 0) {
    CRecordedCommand* last = history->GetList().GetTail();
    m_markLast = RefOf(last);
    m_markSubLength = last->SubList() ? last->SubList()->GetCount() : 0;
  }
}

void CCommand::CommitAgain() {
  if (!document || !document->history || m_undoTookHistory) {
    RecommitCalls();
    return;
  }
  // The calls go into a history of its own, put in the document's place for the time: the
  // script takes its copies from there, and the document's history stays as it is.
  CCommandHistory aside(g_macroScript ? g_macroScript->typeInfo : nullptr, DOC_HISTORY_NAME);
  const StandInHistory standIn(document, &aside);
  RecommitCalls();
  m_historyEntries.clear();
}

void CCommand::RecommitCalls() {
  committingAgain = 1;
  BeginRecording();
  CCommandHistory* history = document ? document->history : nullptr;
  for (const CRecordedCommand* call : m_stepCalls)
    if (history) RecordAgain(history, *call);
  // The step's calls stand first; the command keeps the name its own call gave it.
  const CString name = text;
  Commit();
  if (!m_stepCalls.empty()) text = name;
  committingAgain = 0;
}

void CCommand::CommitToHistoryOnly() {
  const int recording = g_macroScript ? g_macroScript->recording : 0;
  if (g_macroScript) g_macroScript->recording = 0;
  BeginRecording();
  Commit();
  if (g_macroScript) g_macroScript->recording = recording;
}

void CCommand::Commit() {
  const int mode = GetUndoMode();
  CCommandHistory* history = document ? document->history : nullptr;
  m_historyEntries.clear();
  m_scriptEntries.clear();
  if (history) {
    CRecordedCommandList& top = history->GetList();
    const int count = int(history->GetCount());
    const bool marked = m_markLength >= 0 && m_markLength <= count;
    // Without a mark the newest entry is the command's.
    const int first = marked ? m_markLength : count > 0 ? count - 1 : 0;
    // The first command after the head (an open, a new image or a checkpoint) commits before
    // it changes anything: the image is as the head left it.
    if (first == 1 && count > 1 && document->record) {
      document->historyStartWidth = document->record->width;
      document->historyStartHeight = document->record->height;
    }
    CRecordedCommandList* group = nullptr;
    if (marked && m_markLast.entry && HoldsMark(history, m_markLast, m_markLength)) {
      group = m_markLast.entry->SubList();
    }
    std::vector<HistoryRef> taken;
    if (group) {
      for (POSITION pos = PositionAt(*group, m_markSubLength); pos;) {
        taken.push_back(RefOf(group->GetNext(pos), m_markLast.entry));
      }
    }
    const POSITION firstPos = PositionAt(top, first);
    // A repeat of the same call replaces the call before it, in the group or at the top; at
    // the top a repeat of the same run of calls replaces the whole run before it.
    if (!keepRepeats) {
      if (!taken.empty()) {
        POSITION before = m_markSubLength > 0 ? PositionAt(*group, m_markSubLength - 1) : nullptr;
        if (before && group->GetAt(before)->DispatchId() == taken[0].entry->DispatchId()) {
          DeleteAt(group, before);
        }
      } else if (firstPos) {
        const int n = count - first;
        const POSITION run = first >= n ? PositionAt(top, first - n) : nullptr;
        POSITION before = firstPos;
        top.GetPrev(before);
        if (n > 1 && run && SameCalls(top, run, firstPos, n)) {
          DeleteRun(&top, run, n);
        } else if (before && top.GetAt(before)->DispatchId() == top.GetAt(firstPos)->DispatchId()) {
          DeleteAt(&top, before);
        }
      }
    }
    for (POSITION pos = firstPos; pos;) taken.push_back(RefOf(top.GetNext(pos)));
    m_historyEntries = std::move(taken);
  }
  // The command is named as its own call describes itself, by the entry's first word: the
  // selection of objects a command records before its call does not name it.
  if (!m_historyEntries.empty()) {
    size_t own = 0;
    while (own + 1 < m_historyEntries.size() &&
           (m_historyEntries[own].entry->DispatchId() == AUTO_ID_DESELECT_OBJECTS ||
            m_historyEntries[own].entry->DispatchId() == AUTO_ID_SELECT_OBJECT))
      ++own;
    const CString description = m_historyEntries[own].entry->FormatText();
    const char* words = description.GetString();
    text = CString(words, int(std::strcspn(words, " ")));
  }
  // The macro panel lists the script as it stands, after a commit outside the run protocol too
  // (a view's setting, a colour picked, a stroke).
  if (RecordingScript()) {
    CopyIntoScript(m_historyEntries);
    NotifyMacroPanel();
  }
  runFlags |= RUN_COMMIT;
  // The modes that keep no history keep it empty, unless a checkpoint starts it.
  if (history && !document->historyValid && (mode == 0 || mode == 1)) {
    history->Clear();
    m_historyEntries.clear();
  }
  if (g_playCommits && g_playCommits->document == document) {
    PlayCommits& play = *g_playCommits;
    play.history.insert(play.history.end(), m_historyEntries.begin(), m_historyEntries.end());
    play.script.insert(play.script.end(), m_scriptEntries.begin(), m_scriptEntries.end());
  }
  m_markLength = -1;
}

void CCommand::CopyIntoScript(const std::vector<HistoryRef>& entries) {
  CCommandHistory* script = g_macroScript->script;
  CRecordedCommandList& list = script->GetList();
  int& at = g_macroScript->insertPosition;
  const bool insert = g_macroScript->insertMode != 0;
  for (size_t k = 0; k < entries.size(); ++k) {
    const CHistoryEntry* entry = entries[k].entry;
    auto* copy = new CHistoryEntry(*entry);
    copy->SetEnabled(1);
    bool atHead = false;
    if (k == 0 && !list.IsEmpty() && !keepRepeats) {
      // The copies may replace a repeat of their calls, ending at the insert position in insert
      // mode and last when appending; else the first may replace a repeat of its own call.
      const int n = int(entries.size());
      const POSITION here = PositionAt(list, at);
      const int end = !here ? int(list.GetCount()) : insert ? at + 1 : -1;
      const POSITION start = n > 1 && end >= n ? PositionAt(list, end - n) : nullptr;
      const POSITION candidate = !here ? list.GetTailPosition() : insert ? here : nullptr;
      if (start && SameCalls(list, start, entries)) {
        DeleteRun(&list, start, n);
        // The copies take the place of the entries they replace.
        if (here) {
          at = end - n - 1;
          if (at < 0) {
            at = 0;
            atHead = true;
          }
        }
      } else if (candidate && list.GetAt(candidate)->DispatchId() == entry->DispatchId()) {
        // The copy takes the place of the entry it replaces.
        if (candidate == here) {
          if (at > 0)
            --at;
          else
            atHead = true;
        }
        DeleteAt(&list, candidate);
      }
    }
    POSITION pos = PositionAt(list, at);
    if (atHead) {
      list.AddHead(copy);
      at = -1;
    } else if (!pos) {
      list.AddTail(copy);
    } else if (insert) {
      list.InsertAfter(pos, copy);
    } else {
      delete list.GetAt(pos);
      list.SetAt(pos, copy);
    }
    ++at;
    m_scriptEntries.push_back(RefOf(copy));
  }
}

bool CCommand::TakeBackHistory() {
  bool took = false;
  if (CCommandHistory* history = document->history) {
    for (auto it = m_historyEntries.rbegin(); it != m_historyEntries.rend(); ++it) {
      CHistoryEntry* entry = Unlink(history, *it);
      took |= entry != nullptr;
      delete entry;
    }
  }
  m_historyEntries.clear();
  return took;
}

void CCommand::TakeBackScript() {
  if (CCommandHistory* script = RecordingScript()) {
    int& at = g_macroScript->insertPosition;
    for (auto it = m_scriptEntries.rbegin(); it != m_scriptEntries.rend(); ++it) {
      const int index = IndexOf(script, *it);
      if (index < 0) continue;
      DeleteAt(&script->GetList(), script->GetList().FindIndex(index));
      if (index <= at && at > 0) --at;
    }
  }
  m_scriptEntries.clear();
}

void CCommand::KeepCommitOf(const CCommand& other) {
  m_historyEntries.insert(m_historyEntries.end(), other.m_historyEntries.begin(),
                          other.m_historyEntries.end());
  m_scriptEntries.insert(m_scriptEntries.end(), other.m_scriptEntries.begin(),
                         other.m_scriptEntries.end());
}

void CCommand::TakeStep(const std::vector<HistoryRef>& history,
                        const std::vector<HistoryRef>& script) {
  std::vector<HistoryRef> step;
  for (const HistoryRef& ref : history) {
    POSITION at;
    if (!document->history || !Locate(document->history, ref, &at)) continue;
    m_stepCalls.push_back(BareCall(*ref.entry));
    step.push_back(ref);
  }
  m_historyEntries.insert(m_historyEntries.begin(), step.begin(), step.end());
  m_scriptEntries.insert(m_scriptEntries.begin(), script.begin(), script.end());
}

void CCommand::Uncommit() {
  if (!document) return;
  TakeBackHistory();
  UncommitScript();
}

void CCommand::UncommitForUndo(bool keepHistory) {
  m_undoTookHistory = !keepHistory && TakeBackHistory();
  UncommitScript();
}

void CCommand::UncommitScript() {
  CCommandHistory* script = RecordingScript();
  const bool notify = script && !script->GetList().IsEmpty();
  TakeBackScript();
  if (notify) NotifyMacroPanel();
}

int CCommand::Replay() {
  if (!document) return 0;
  runFlags |= RUN_REPEAT;
  // The command played merges the floating object itself, with an undo of its own: this one,
  // which may be on a list already, is prepared leaving it floating.
  m_replaying = 1;
  const bool prepared = Prepare();
  m_replaying = 0;
  if (!prepared) return 0;
  // The commit of the repeat must not lose what the command's own commit recorded, which its
  // undo still takes back.
  const std::vector<HistoryRef> ownHistory = m_historyEntries;
  const std::vector<HistoryRef> ownScript = m_scriptEntries;
  BeginRecording();
  Commit();
  // The played command commits itself anew, so the copies in the script go again.
  TakeBackScript();
  const std::vector<HistoryRef> fresh = m_historyEntries;
  m_historyEntries = ownHistory;
  m_scriptEntries = ownScript;
  CCommandHistory* history = document->history;
  if (fresh.empty() || !history) return 0;

  // The fresh entries move alone into a history of their own and are played from there.
  CCommandHistory played(g_macroScript ? g_macroScript->typeInfo : nullptr, DOC_HISTORY_NAME);
  for (const HistoryRef& ref : fresh) {
    if (CHistoryEntry* entry = Unlink(history, ref)) played.GetList().AddTail(entry);
  }
  CAutomationServer* server = AutoServerCreate();
  if (!server) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, g_errorText, 1);
    return 0;
  }
  server->SetDocument(document);
  server->SetView(DocGetActiveView(document->record));
  server->SetExternal(0);
  CCommand* before = document->GetUndoTop();
  PlayCommits commits = {document, {}, {}};
  PlayCommits* outer = std::exchange(g_playCommits, &commits);
  m_replaying = 1;
  played.Play(server->GetIDispatch(FALSE), 0, -1);
  server->GetIDispatch(FALSE)->Release();
  m_replaying = 0;
  g_playCommits = outer;
  // What no command the play put onto the undo list keeps goes with the newest of them.
  CCommand* newest = document->GetUndoTop();
  if (newest && newest != before && newest != this) {
    std::set<const CHistoryEntry*> owned;
    for (POSITION pos = document->undoList.GetHeadPosition(); pos;) {
      const CCommand* pushed = document->undoList.GetNext(pos);
      if (pushed == before) break;
      for (const HistoryRef& ref : pushed->m_historyEntries) owned.insert(ref.entry);
      for (const HistoryRef& ref : pushed->m_scriptEntries) owned.insert(ref.entry);
    }
    newest->TakeStep(Unowned(commits.history, owned), Unowned(commits.script, owned));
  }
  // The play may have pushed this command off every list of the document.
  if (Orphaned()) delete this;
  return 1;
}
