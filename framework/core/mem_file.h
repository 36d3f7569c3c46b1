// The memory file: a file over one block of memory that grows in steps as it is written.
// Derived classes may replace how the block is allocated, reallocated, written into, freed
// and grown, for instance to read bytes that belong to someone else without copying them.
#pragma once
#include "framework/core/file.h"

class CMemFile : public CFile {
  DECLARE_DYNAMIC(CMemFile)
 public:
  explicit CMemFile(UINT growBytes = 1024);
  // Over `size` bytes the caller keeps; with `growBytes` 0 the file cannot grow past them.
  CMemFile(BYTE* buffer, UINT size, UINT growBytes = 0);
  ~CMemFile() override;

  void Attach(BYTE* buffer, UINT size, UINT growBytes = 0);
  // Hands the block to the caller and leaves the file empty and closed.
  BYTE* Detach();

  UINT Read(void* buffer, UINT count) override;
  void Write(const void* buffer, UINT count) override;
  ULONGLONG Seek(LONGLONG offset, UINT from) override;
  ULONGLONG GetPosition() const override { return m_nPosition; }
  ULONGLONG GetLength() const override { return m_nFileSize; }
  void SetLength(ULONGLONG length) override;
  void Flush() override {}
  void Close() override;
  void Abort() override { Close(); }

 protected:
  // Each gives null on failure; the file then raises the memory exception.
  virtual BYTE* Alloc(SIZE_T bytes);
  virtual BYTE* Realloc(BYTE* block, SIZE_T bytes);
  // Copies written bytes into the block.
  virtual BYTE* Memcpy(BYTE* target, const BYTE* source, SIZE_T bytes);
  virtual void Free(BYTE* block);
  // Makes the block hold at least `newLength` bytes, in steps of the grow size.
  virtual void GrowFile(SIZE_T newLength);

  SIZE_T m_nGrowBytes;
  SIZE_T m_nPosition;
  SIZE_T m_nBufferSize;
  SIZE_T m_nFileSize;
  BYTE* m_lpBuffer;
  bool m_bAutoDelete;

 private:
  // Room for `length` bytes, or CFileException::diskFull when the block cannot give it.
  void Reserve(SIZE_T length);
};
