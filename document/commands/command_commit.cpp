// The commit of a command into the document's history and the recorded script, its taking
// back, and the replay of a command through the automation server.
#include "automation/automation_server.h"
#include "automation/command_history.h"
#include "automation/macro_script.h"
#include "document/commands/command.h"
#include "document/commands/undo_settings.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "foundation/report.h"

namespace {

CCommandHistory* RecordingScript() {
  return g_macroScript && g_macroScript->recording ? g_macroScript->script : nullptr;
}

// The index of the entry at the top level of the history, or -1.
int IndexOf(CCommandHistory* history, const CHistoryEntry* entry, uint64_t serial) {
  int index = 0;
  CRecordedCommandList& list = history->GetList();
  for (POSITION pos = list.GetHeadPosition(); pos; ++index) {
    if (list.GetNext(pos) == entry) return entry->Serial() == serial ? index : -1;
  }
  return -1;
}

void RemoveAt(CCommandHistory* history, int index) {
  CRecordedCommandList& list = history->GetList();
  POSITION pos = list.FindIndex(index);
  delete list.GetAt(pos);
  list.RemoveAt(pos);
}

}  // namespace

void CCommand::BeginRecording() {
  CCommandHistory* history = document ? document->history : nullptr;
  m_historyMark = history ? int(history->GetCount()) : -1;
}

void CCommand::Commit() {
  const int mode = GetUndoMode();
  CCommandHistory* history = document ? document->history : nullptr;
  m_historyEntries.clear();
  m_scriptEntries.clear();
  if (history) {
    const int count = int(history->GetCount());
    // Without a mark the newest entry is the command's.
    int first = m_historyMark >= 0 && m_historyMark <= count ? m_historyMark : count - 1;
    if (first < 0) first = 0;
    // A repeat of the same call replaces the entry before it.
    if (!keepRepeats && first >= 1 && first < count &&
        history->EntryAt(first - 1)->DispatchId() == history->EntryAt(first)->DispatchId()) {
      RemoveAt(history, first - 1);
      --first;
    }
    for (int i = first; i < int(history->GetCount()); ++i) {
      CHistoryEntry* entry = history->EntryAt(i);
      m_historyEntries.push_back({entry, entry->Serial()});
    }
  }
  if (RecordingScript()) CopyIntoScript(m_historyEntries);
  runFlags |= RUN_COMMIT;
  // The modes that keep no history keep it empty, unless a checkpoint starts it.
  if (history && !document->historyValid && (mode == 0 || mode == 1)) {
    history->Clear();
    m_historyEntries.clear();
  }
  m_historyMark = -1;
}

void CCommand::CopyIntoScript(const std::vector<EntryRef>& entries) {
  CCommandHistory* script = g_macroScript->script;
  CRecordedCommandList& list = script->GetList();
  int& at = g_macroScript->insertPosition;
  const bool insert = g_macroScript->insertMode != 0;
  for (size_t k = 0; k < entries.size(); ++k) {
    const CHistoryEntry* entry = entries[k].entry;
    auto* copy = new CHistoryEntry(*entry);
    copy->SetEnabled(1);
    // The first entry may replace a repeat of its call: the entry at the insert position in
    // insert mode, the last one when appending.
    bool atHead = false;
    if (k == 0 && !list.IsEmpty()) {
      CHistoryEntry* here = script->EntryAt(at);
      CHistoryEntry* candidate = !here ? static_cast<CHistoryEntry*>(list.GetTail())
                                 : insert ? here
                                          : nullptr;
      if (candidate && !keepRepeats && candidate->DispatchId() == entry->DispatchId()) {
        list.RemoveAt(list.Find(candidate));
        delete candidate;
        if (candidate == here) {
          // The copy takes the place of the entry it replaces.
          if (at > 0) --at;
          else atHead = true;
        }
      }
    }
    POSITION pos = at >= 0 ? list.FindIndex(at) : nullptr;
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
    m_scriptEntries.push_back({copy, copy->Serial()});
  }
}

void CCommand::TakeBackHistory() {
  if (CCommandHistory* history = document->history) {
    for (auto it = m_historyEntries.rbegin(); it != m_historyEntries.rend(); ++it) {
      const int index = IndexOf(history, it->entry, it->serial);
      if (index >= 0) RemoveAt(history, index);
    }
  }
  m_historyEntries.clear();
}

void CCommand::TakeBackScript() {
  if (CCommandHistory* script = RecordingScript()) {
    int& at = g_macroScript->insertPosition;
    for (auto it = m_scriptEntries.rbegin(); it != m_scriptEntries.rend(); ++it) {
      const int index = IndexOf(script, it->entry, it->serial);
      if (index < 0) continue;
      RemoveAt(script, index);
      if (index <= at && at > 0) --at;
    }
  }
  m_scriptEntries.clear();
}

void CCommand::Uncommit() {
  if (!document) return;
  TakeBackHistory();
  CCommandHistory* script = RecordingScript();
  const bool notify = script && !script->GetList().IsEmpty();
  TakeBackScript();
  if (notify) NotifyMacroPanel();
}

int CCommand::Replay() {
  if (!document) return 0;
  runFlags |= RUN_REPEAT;
  if (!Prepare()) return 0;
  // The commit of the repeat must not lose what the command's own commit recorded, which its
  // undo still takes back.
  const std::vector<EntryRef> ownHistory = m_historyEntries;
  const std::vector<EntryRef> ownScript = m_scriptEntries;
  BeginRecording();
  Commit();
  // The played command commits itself anew, so the copies in the script go again.
  TakeBackScript();
  std::vector<EntryRef> fresh = m_historyEntries;
  m_historyEntries = ownHistory;
  m_scriptEntries = ownScript;
  CCommandHistory* history = document->history;
  if (fresh.empty() || !history) return 0;

  // The fresh entries move alone into a history of their own and are played from there.
  CCommandHistory played(g_macroScript ? g_macroScript->typeInfo : nullptr, DOC_HISTORY_NAME);
  for (const EntryRef& ref : fresh) {
    const int index = IndexOf(history, ref.entry, ref.serial);
    if (index < 0) continue;
    CRecordedCommandList& list = history->GetList();
    POSITION pos = list.FindIndex(index);
    played.GetList().AddTail(list.GetAt(pos));
    list.RemoveAt(pos);
  }
  CAutomationServer* server = AutoServerCreate();
  if (!server) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, g_errorText, 1);
    return 0;
  }
  server->SetDocument(document);
  server->SetView(DocGetActiveView(document->record));
  server->SetExternal(0);
  CImageDocument* doc = document;
  m_replaying = 1;
  played.Play(server->GetIDispatch(FALSE), 0, -1);
  server->GetIDispatch(FALSE)->Release();
  m_replaying = 0;
  // The play may have pushed this command off every list of the document.
  if (Orphaned() && doc) delete this;
  return 1;
}
