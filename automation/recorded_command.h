// Recorded automation calls: one call (dispatch id, locale, flags and a deep copy of its
// argument block) with an optional sub-list of the calls grouped under it, and the list that
// holds such records, both stored in the recorded-command file through the archive. A record
// owns its arguments and its sub-list with every record in it; a list does not own its
// records: whoever holds the list deletes them (RecordListDelete).
#pragma once
#include <string>
#include <vector>

#include "framework/core/fw_string.h"
#include "framework/core/list.h"
#include "platform/ole/dispatch.h"

class CRecordedCommandList;

// What a stored record may hold: at most this many arguments, of the types EMPTY, I2, I4, R4,
// R8, BOOL, BSTR and ERROR, with strings of at most this many bytes. A record beyond them is
// neither written nor read.
inline constexpr UINT RECORD_MAX_ARGUMENTS = 64;
inline constexpr UINT RECORD_MAX_STRING = 32767;

class CRecordedCommand : public CFwObject {
  DECLARE_SERIAL(CRecordedCommand)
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

  // Stored: the id, locale, flags, the two counts, the sub-list (an object reference), each
  // argument's 16 bytes (type, three reserved words, value; a string's value bytes are 0),
  // the strings in argument order and the named ids. Loading raises CArchiveException for a
  // record beyond the limits above before it allocates anything for it; a record that fails
  // to load keeps nothing.
  void Serialize(CArchive& ar) override;
  // Takes the call and the sub-list of `other`, which is left empty.
  void MoveFrom(CRecordedCommand& other);

  // The record's script line (automation/recorded_text.cpp): the method's name, a blank and
  // the arguments in parameter order separated by ", " (a parameter left out is an empty
  // place); without a name for the id, string 16410 with the id.
  CString FormatText() const;
  // The names of method `id` and of its parameters through the type information, the method's
  // first, at most 32; false without type information or a name for the id.
  static bool GetNames(ITypeInfo* info, DISPID id, std::vector<std::string>* names);
  // The same through the recorders' type information for the record's id.
  bool GetDefaultNames(std::vector<std::string>* names) const;

  // The line of the script text the record was read from, 0 when it came from elsewhere; kept
  // by copies, not stored in the recorded-command file.
  int SourceLine() const { return m_sourceLine; }
  void SetSourceLine(int line) { m_sourceLine = line; }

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
  int m_sourceLine = 0;
};

class CRecordedCommandList : public CTypedPtrList<CObList, CRecordedCommand*> {
  DECLARE_SERIAL(CRecordedCommandList)
 public:
  CRecordedCommandList() : CTypedPtrList(10) {}
  // Stored as a count and one object reference a record; a list that fails to load (an empty
  // reference among them too) deletes the records it read.
  void Serialize(CArchive& ar) override;
};

// Deletes every record of the list and empties it.
void RecordListDelete(CRecordedCommandList* list);
