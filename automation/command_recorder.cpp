/*
 * Keeps calls as records and plays them back. Invoke copies a call into a new record and adds it
 * to the main list or, for a grouped call, to the sub-list of the last top-level record. Replay
 * and ReplayChosen pick records by index and pass them to ReplayRecord, which invokes the record
 * and then replays its sub-list, so a failure the policy stops on ends every level. Serialize
 * loads into temporary objects, lets Adopt convert the records, then swaps them in.
 */
#include "automation/command_recorder.h"

#include <memory>

#include "framework/core/archive.h"

ITypeInfo* g_recorderTypeInfo = nullptr;
CString g_scriptName;

namespace {

// Invokes one record's call on the target; the failure when the policy ends the replay on it.
bool InvokeRecord(const CRecordedCommand* record, IDispatch* target, const ReplayPolicy& policy,
                  ReplayFailure* failure) {
  DISPID id;
  LCID locale;
  WORD flags;
  DISPPARAMS params;
  record->GetCall(&id, &locale, &flags, &params);
  // A skipped call counts as played, so ReplayRecord still goes on to its sub-list.
  if (policy.skips && policy.skips(id)) return true;
  VARIANT result;
  VariantInit(&result);
  EXCEPINFO exception = {};
  UINT argError = 0;
  const HRESULT status =
      target->Invoke(id, IID_NULL, locale, flags, &params, &result, &exception, &argError);
  VariantClear(&result);
  // A server may put off filling the exception record; this callback has to run before the code
  // and description are read below.
  if (exception.pfnDeferredFillIn) exception.pfnDeferredFillIn(&exception);
  const bool stops = FAILED(status) && policy.stopsOnFailure && policy.stopsOnFailure(id);
  if (stops && failure) {
    failure->id = id;
    failure->status = status;
    failure->code = status == DISP_E_EXCEPTION ? exception.wCode : 0;
    failure->description = BstrToUtf8(exception.bstrDescription).c_str();
    const bool argumentRefused = status == DISP_E_TYPEMISMATCH || status == DISP_E_OVERFLOW;
    failure->argument = 0;
    // Arguments are stored last first, after any named ones. With three unnamed arguments,
    // argError 2 is the first parameter: 1 + (3 - 1 - 2) = 1. A named argument takes its number
    // from its dispatch id instead.
    if (argumentRefused && argError < params.cArgs)
      failure->argument = 1 + (argError < params.cNamedArgs ? int(params.rgdispidNamedArgs[argError])
                                                            : int(params.cArgs - 1 - argError));
    failure->call = record->FormatText();
    failure->line = record->SourceLine();
    failure->argumentCount = params.cArgs;
  }
  // The strings belong to the caller of Invoke and are freed whatever the outcome; SysFreeString
  // accepts null.
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  return !stops;
}

// One record, then its whole sub-list.
bool ReplayRecord(const CRecordedCommand* record, IDispatch* target, const ReplayPolicy& policy,
                  ReplayFailure* failure) {
  if (!InvokeRecord(record, target, policy, failure)) return false;
  CRecordedCommandList* sub = record->SubList();
  return !sub || CCommandRecorder::Replay(*sub, target, policy, failure);
}

}  // namespace

CCommandRecorder::CCommandRecorder(ITypeInfo* typeInfo, const char* name)
    : m_typeInfo(typeInfo) {
  g_recorderTypeInfo = typeInfo;
  g_scriptName = name;
}

CCommandRecorder::~CCommandRecorder() { RecordListDelete(&m_list); }

HRESULT CCommandRecorder::QueryInterface(REFIID iid, void** object) {
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG CCommandRecorder::AddRef() { return ++m_refs; }

ULONG CCommandRecorder::Release() {
  ULONG left = --m_refs;
  if (left == 0) delete this;
  return left;
}

HRESULT CCommandRecorder::GetTypeInfoCount(UINT* count) {
  *count = 1;
  return S_OK;
}

HRESULT CCommandRecorder::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  *info = m_typeInfo;
  if (!m_typeInfo) return E_NOTIMPL;
  m_typeInfo->AddRef();
  return S_OK;
}

HRESULT CCommandRecorder::GetIDsOfNames(REFIID, OLECHAR**, UINT, LCID, DISPID*) {
  return S_OK;
}

HRESULT CCommandRecorder::Invoke(DISPID id, REFIID, LCID locale, WORD flags,
                                 DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) {
  CRecordedCommand* record = CreateRecord();
  record->SetFromCall(id, locale, flags, params);
  CRecordedCommand* previous = m_list.IsEmpty() ? nullptr : m_list.GetTail();
  // A group is the record that opened it, with the calls made while it is open in its
  // sub-list; groups do not nest.
  CRecordedCommandList* target = &m_list;
  const int role = Classify(id);
  switch (role) {
    case REC_OPENS_GROUP:
      record->MakeSubList();
      m_groupOpen = 1;
      break;
    case REC_IN_GROUP:
    case REC_CLOSES_GROUP:
      // previous is the last top-level record, so after a plain call, which has no sub-list,
      // grouped calls go to the main list. A closing call still joins the sub-list, because target
      // is chosen before the flag is cleared.
      if (previous && previous->SubList() && m_groupOpen) target = previous->SubList();
      if (role == REC_CLOSES_GROUP) m_groupOpen = 0;
      break;
    default:
      break;
  }
  target->AddTail(record);
  return S_OK;
}

CRecordedCommand* CCommandRecorder::CreateRecord() { return new CRecordedCommand; }

int CCommandRecorder::Classify(DISPID) { return REC_PLAIN; }

void CCommandRecorder::Clear() {
  RecordListDelete(&m_list);
  m_filePath.Empty();
}

void CCommandRecorder::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    m_header.Serialize(ar);
    m_list.Serialize(ar);
    return;
  }
  // The header is read into a copy; on an archive error just its loadError reaches m_header, so
  // the caller can learn the reason.
  CScriptHeader header = m_header;
  m_header.loadError = 0;
  try {
    header.Serialize(ar);
  } catch (CArchiveException&) {
    m_header.loadError = header.loadError;
    throw;
  }
  CRecordedCommandList list;
  list.Serialize(ar);
  try {
    Adopt(&list);
  } catch (...) {
    RecordListDelete(&list);
    throw;
  }
  RecordListDelete(&m_list);
  while (!list.IsEmpty()) m_list.AddTail(list.RemoveHead());
  m_header = header;
  // A loaded list counts as having no open group: a grouped call recorded next goes to the main
  // list even when the last loaded record has a sub-list.
  m_groupOpen = 0;
}

void CCommandRecorder::Adopt(CRecordedCommandList* list) {
  std::unique_ptr<CRecordedCommand> probe(CreateRecord());
  const CRuntimeClass* kind = probe->GetRuntimeClass();
  for (POSITION pos = list->GetHeadPosition(); pos;) {
    // GetNext moves pos on, so the current place is kept for SetAt to put the converted record
    // back in the same position.
    const POSITION at = pos;
    CRecordedCommand* record = list->GetNext(pos);
    if (record->GetRuntimeClass() != kind) {
      CRecordedCommand* own = CreateRecord();
      own->MoveFrom(*record);
      delete record;
      list->SetAt(at, own);
      record = own;
    }
    if (record->SubList()) Adopt(record->SubList());
  }
}

// The range counts records of this list alone; ReplayRecord leaves it at the defaults, so
// sub-lists are replayed whole.
bool CCommandRecorder::Replay(CRecordedCommandList& list, IDispatch* target,
                              const ReplayPolicy& policy, ReplayFailure* failure, int first,
                              int last) {
  int index = 0;
  for (POSITION pos = list.GetHeadPosition(); pos; ++index) {
    const CRecordedCommand* record = list.GetNext(pos);
    if (last != -1 && index > last) break;
    if (index >= first && !ReplayRecord(record, target, policy, failure)) return false;
  }
  return true;
}

bool CCommandRecorder::ReplayChosen(IDispatch* target, const int* indices, int count,
                                    const ReplayPolicy& policy, ReplayFailure* failure) {
  if (count < 0 || count > m_list.GetCount()) return true;
  int index = 0;
  int played = 0;
  for (POSITION pos = m_list.GetHeadPosition(); pos && played < count; ++index) {
    const CRecordedCommand* record = m_list.GetNext(pos);
    // One forward pass waits for indices[played], so order matters: 1, 3 plays both, while 3, 1
    // plays just 3 and still returns true.
    if (index == indices[played]) {
      if (!ReplayRecord(record, target, policy, failure)) return false;
      ++played;
    }
  }
  return true;
}
