#include "automation/command_recorder.h"

ITypeInfo* g_recorderTypeInfo = nullptr;
CString g_scriptName;

namespace {

// Invokes one record on the target, then its sub-list.
void ReplayRecord(const CRecordedCommand* record, IDispatch* target) {
  DISPID id;
  LCID locale;
  WORD flags;
  DISPPARAMS params;
  record->GetCall(&id, &locale, &flags, &params);
  VARIANT result;
  VariantInit(&result);
  EXCEPINFO exception = {};
  UINT argError = 0;
  target->Invoke(id, IID_NULL, locale, flags, &params, &result, &exception, &argError);
  VariantClear(&result);
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  if (CRecordedCommandList* sub = record->SubList()) {
    CCommandRecorder::ReplayRange(*sub, target, 0, -1);
  }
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

void CCommandRecorder::Clear() { RecordListDelete(&m_list); }

void CCommandRecorder::ReplayRange(CRecordedCommandList& list, IDispatch* target, int first,
                                   int last) {
  int index = 0;
  for (POSITION pos = list.GetHeadPosition(); pos; ++index) {
    const CRecordedCommand* record = list.GetNext(pos);
    if (last != -1 && index > last) break;
    if (index >= first) ReplayRecord(record, target);
  }
}

void CCommandRecorder::ReplayChosen(IDispatch* target, const int* indices, int count) {
  if (count < 0 || count > m_list.GetCount()) return;
  int index = 0;
  int played = 0;
  for (POSITION pos = m_list.GetHeadPosition(); pos && played < count; ++index) {
    const CRecordedCommand* record = m_list.GetNext(pos);
    if (index == indices[played]) {
      ReplayRecord(record, target);
      ++played;
    }
  }
}
