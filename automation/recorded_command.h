// Recorded automation calls: one call (dispatch id, locale, flags and a deep copy of its
// argument block) with an optional sub-list of the calls grouped under it, and the list that
// holds such records. A record owns its arguments and its sub-list with every record in it; a
// list does not own its records: whoever holds the list deletes them (RecordListDelete).
#pragma once
#include "framework/core/list.h"
#include "platform/ole/dispatch.h"

class CRecordedCommandList;

class CRecordedCommand : public CFwObject {
  DECLARE_DYNCREATE(CRecordedCommand)
 public:
  CRecordedCommand() = default;
  // A deep copy: the call, its arguments and every record of the sub-list.
  CRecordedCommand(const CRecordedCommand& other);
  CRecordedCommand& operator=(const CRecordedCommand& other);
  ~CRecordedCommand() override;

  // Takes the call: the counts, a copy of every argument and the named-argument ids. A
  // failed argument copy (out of memory, a type no VARIANT here holds) leaves that argument
  // empty and answers the failure; more named arguments than arguments take none
  // (E_INVALIDARG); S_OK otherwise.
  HRESULT SetFromCall(DISPID id, LCID locale, WORD flags, const DISPPARAMS* params);
  // Hands out the call; the argument block points into the record.
  void GetCall(DISPID* id, LCID* locale, WORD* flags, DISPPARAMS* params) const;
  // Copies the argument of parameter position `i` (from the first parameter on) into `dest`,
  // positional or named; false when the call has no such argument.
  bool GetArgument(UINT i, VARIANT* dest) const;

  DISPID DispatchId() const { return m_dispid; }
  UINT ArgumentCount() const { return m_argCount; }
  CRecordedCommandList* SubList() const { return m_subList; }
  // Gives the record an empty sub-list unless it has one.
  CRecordedCommandList* MakeSubList();

 private:
  void FreeArguments();
  void Free();
  void CopyFrom(const CRecordedCommand& other);

  DISPID m_dispid = 0;
  LCID m_locale = 0;
  WORD m_flags = 0;
  UINT m_argCount = 0;
  UINT m_namedCount = 0;
  VARIANT* m_args = nullptr;  // named arguments first, then positional from the last parameter
  DISPID* m_namedIds = nullptr;
  CRecordedCommandList* m_subList = nullptr;
};

class CRecordedCommandList : public CTypedPtrList<CObList, CRecordedCommand*> {
 public:
  CRecordedCommandList() : CTypedPtrList(10) {}
};

// Deletes every record of the list and empties it.
void RecordListDelete(CRecordedCommandList* list);
