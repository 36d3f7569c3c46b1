// The archive: a buffered binary stream over a framework file, for storing or for loading.
// The encoding is binding (layout, shortcut and script files use it): numbers little-endian;
// a string is its byte length, then its bytes without terminator, the length being one byte
// below 255, else 0xFF and 16 bits below 0xFFFE, else 0xFF, 0xFFFF and 32 bits; a count is
// 16 bits below 0xFFFF, else 0xFFFF and 32 bits; an object reference is a 16-bit tag:
//   0x0000           no object;
//   0xFFFF           a class seen for the first time in this archive: its 16-bit schema and
//                    its name as a string follow, then the object's own record;
//   0x8001..0xFFFE   0x8000 + n: the n-th class already seen (numbered from 1), then the
//                    object's own record.
// Every reference carries its object in full: an object stored twice loads as two objects,
// so that containers that own what they load never hold one object twice.
// Loading checks every length and count against the bytes left and raises CArchiveException
// (endOfFile) instead of reading past them; it creates only serialisable classes derived from
// the class the caller expects. Objects nest at most 256 deep, storing and loading.
#pragma once
#include <concepts>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "framework/core/exceptions.h"
#include "framework/core/file.h"
#include "framework/core/fw_string.h"
#include "framework/core/object.h"

class CArchive {
 public:
  enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };

  CArchive(CFile* file, UINT mode, int bufferSize = 4096);
  // Storing, an archive that was not closed flushes its buffer; errors are not reported
  // here, so callers that must know call Close.
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  bool IsLoading() const { return m_bLoading; }
  bool IsStoring() const { return !m_bLoading; }
  CFile* GetFile() const { return m_pFile; }

  // Storing: writes what is buffered to the file. Loading: gives back to the file, by
  // seeking, what was read ahead, so the file stands right behind the last byte consumed.
  void Flush();
  // Flushes and detaches from the file, which stays open.
  void Close();
  // Detaches without flushing.
  void Abort();

  // Raw bytes. Read returns fewer than asked only at the end of the data.
  UINT Read(void* buffer, UINT count);
  void Write(const void* buffer, UINT count);
  // Reads exactly `count` bytes or raises endOfFile.
  void ReadExact(void* buffer, UINT count);
  // Bytes that loading can still consume.
  ULONGLONG GetBytesLeft() const;

  CArchive& operator<<(uint8_t value);
  CArchive& operator<<(int8_t value);
  CArchive& operator<<(uint16_t value);
  CArchive& operator<<(int16_t value);
  CArchive& operator<<(uint32_t value);
  CArchive& operator<<(int32_t value);
  CArchive& operator<<(uint64_t value);
  CArchive& operator<<(int64_t value);
  CArchive& operator<<(float value);
  CArchive& operator<<(double value);
  CArchive& operator<<(const CString& text);
  CArchive& operator<<(const CFwObject* object);

  CArchive& operator>>(uint8_t& value);
  CArchive& operator>>(int8_t& value);
  CArchive& operator>>(uint16_t& value);
  CArchive& operator>>(int16_t& value);
  CArchive& operator>>(uint32_t& value);
  CArchive& operator>>(int32_t& value);
  CArchive& operator>>(uint64_t& value);
  CArchive& operator>>(int64_t& value);
  CArchive& operator>>(float& value);
  CArchive& operator>>(double& value);
  CArchive& operator>>(CString& text);
  // Loads a string of at most `maxLength` bytes; a longer one raises genericException before
  // any of it is read.
  void ReadString(CString& text, UINT maxLength);
  // Loads an object reference of any serialisable class.
  template <class T>
    requires std::derived_from<T, CFwObject>
  CArchive& operator>>(T*& object) {
    object = static_cast<T*>(ReadObject(RUNTIME_CLASS(T)));
    return *this;
  }

  void WriteCount(ULONGLONG count);
  ULONGLONG ReadCount();

  void WriteObject(const CFwObject* object);
  // Loads an object reference; the new object belongs to the caller. Raises badClass for an
  // unknown, unserialisable or unexpected class, badSchema for a schema other than the
  // class's, badIndex for a tag that names no class seen yet.
  CFwObject* ReadObject(const CRuntimeClass* expected);

 private:
  void FillBuffer(UINT atLeast);
  void FlushBuffer();
  [[noreturn]] void Raise(int cause) const;
  void CheckMode(bool loading) const;
  template <class T>
  void Put(T value);
  template <class T>
  T Get();

  CFile* m_pFile;
  bool m_bLoading;
  bool m_bNoFlushOnDelete;
  std::vector<BYTE> m_buffer;
  UINT m_nCur;  // loading: next byte to consume; storing: bytes buffered
  UINT m_nMax;  // loading: bytes in the buffer
  int m_nDepth;  // objects being stored or loaded, one inside the other

  // Classes met so far, numbered from 1.
  std::unordered_map<const CRuntimeClass*, uint16_t> m_storedClasses;
  std::vector<const CRuntimeClass*> m_loadedClasses;
};
