/*
 * Implements a file whose contents lie in a single memory block, either allocated here or attached
 * by a caller. Write and SetLength go through Reserve, which calls the virtual GrowFile for room
 * before a byte is stored, so a growth that throws here leaves contents, length and position as
 * they were. The block holds m_nBufferSize bytes, of which the first m_nFileSize are the file; the
 * position may lie beyond both. m_bAutoDelete tells whether Close frees the block.
 */
#include "framework/core/mem_file.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT growBytes)
    : m_nGrowBytes(growBytes),
      m_nPosition(0),
      m_nBufferSize(0),
      m_nFileSize(0),
      m_lpBuffer(nullptr),
      m_bAutoDelete(true) {}

CMemFile::CMemFile(BYTE* buffer, UINT size, UINT growBytes) : CMemFile(growBytes) {
  Attach(buffer, size, growBytes);
}

CMemFile::~CMemFile() {
  // Virtual calls in a destructor stop at this class, so the CMemFile versions of Close and Free
  // run here. A derived class with its own Free must call Close in its own destructor.
  if (m_lpBuffer) Close();
}

void CMemFile::Attach(BYTE* buffer, UINT size, UINT growBytes) {
  if (m_lpBuffer) Close();
  m_nGrowBytes = growBytes;
  m_nPosition = 0;
  m_nBufferSize = size;
  // Without a grow step the attached bytes are the contents; with one they are only room to write
  // into. So 100 bytes give a length of 100 with step 0, but 0 with step 16.
  m_nFileSize = growBytes == 0 ? size : 0;
  m_lpBuffer = buffer;
  m_bAutoDelete = false;
}

BYTE* CMemFile::Detach() {
  BYTE* block = m_lpBuffer;
  m_lpBuffer = nullptr;
  m_nPosition = m_nBufferSize = m_nFileSize = 0;
  m_bAutoDelete = true;
  return block;
}

UINT CMemFile::Read(void* buffer, UINT count) {
  // Tested first because the sizes are unsigned: past the end, the subtraction below would wrap to
  // a huge count.
  if (m_nPosition >= m_nFileSize || count == 0) return 0;
  const SIZE_T take = std::min<SIZE_T>(count, m_nFileSize - m_nPosition);
  std::memcpy(buffer, m_lpBuffer + m_nPosition, take);
  m_nPosition += take;
  return static_cast<UINT>(take);
}

void CMemFile::Write(const void* buffer, UINT count) {
  if (count == 0) return;
  if (m_nPosition > std::numeric_limits<SIZE_T>::max() - count)
    FwThrowFileException(CFileException::diskFull, -1, m_strFileName);
  const SIZE_T endAt = m_nPosition + count;
  Reserve(endAt);
  // A write past the end leaves zero bytes in the gap.
  if (m_nPosition > m_nFileSize) std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
  Memcpy(m_lpBuffer + m_nPosition, static_cast<const BYTE*>(buffer), count);
  m_nPosition = endAt;
  if (endAt > m_nFileSize) m_nFileSize = endAt;
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from) {
  LONGLONG base = 0;
  if (from == current) base = static_cast<LONGLONG>(m_nPosition);
  else if (from == end) base = static_cast<LONGLONG>(m_nFileSize);
  if (from > end || (offset < 0 && base + offset < 0) ||
      (offset > 0 && base > std::numeric_limits<LONGLONG>::max() - offset))
    FwThrowFileException(CFileException::badSeek, -1, m_strFileName);
  // A position past the end is allowed and allocates nothing. With a length of 100, offset -10
  // from `end` gives 90.
  m_nPosition = static_cast<SIZE_T>(base + offset);
  return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG length) {
  if (length > std::numeric_limits<SIZE_T>::max())
    FwThrowFileException(CFileException::diskFull, -1, m_strFileName);
  const SIZE_T newLength = static_cast<SIZE_T>(length);
  Reserve(newLength);
  if (newLength > m_nFileSize) std::memset(m_lpBuffer + m_nFileSize, 0, newLength - m_nFileSize);
  m_nFileSize = newLength;
  if (m_nPosition > newLength) m_nPosition = newLength;
}

void CMemFile::Reserve(SIZE_T length) {
  if (length <= m_nBufferSize) return;
  GrowFile(length);
  // A GrowFile of a derived class may decline; the bytes then have no room.
  if (length > m_nBufferSize || !m_lpBuffer) FwThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

void CMemFile::Close() {
  if (m_lpBuffer && m_bAutoDelete) Free(m_lpBuffer);
  m_lpBuffer = nullptr;
  m_nPosition = m_nBufferSize = m_nFileSize = 0;
}

BYTE* CMemFile::Alloc(SIZE_T bytes) {
  return static_cast<BYTE*>(::operator new(bytes, std::nothrow));
}

BYTE* CMemFile::Realloc(BYTE* block, SIZE_T bytes) {
  // The new block is made first, so on failure the old one is still valid. Only file bytes are
  // copied: going from 1024 to 2048 with 300 written copies 300.
  BYTE* grown = Alloc(bytes);
  if (!grown) return nullptr;
  if (block) {
    std::memcpy(grown, block, std::min(m_nFileSize, bytes));
    Free(block);
  }
  return grown;
}

BYTE* CMemFile::Memcpy(BYTE* target, const BYTE* source, SIZE_T bytes) {
  return static_cast<BYTE*>(std::memcpy(target, source, bytes));
}

void CMemFile::Free(BYTE* block) { ::operator delete(block); }

void CMemFile::GrowFile(SIZE_T newLength) {
  if (newLength <= m_nBufferSize) return;
  // A block the caller attached without a grow step cannot be replaced.
  if (m_nGrowBytes == 0) FwThrowFileException(CFileException::diskFull, -1, m_strFileName);
  SIZE_T newSize = m_nBufferSize;
  // With a step of 1024 and 1024 bytes of room, a request for 2500 gives 3072. The test inside
  // keeps the sum from wrapping round.
  while (newSize < newLength) {
    if (newSize > std::numeric_limits<SIZE_T>::max() - m_nGrowBytes) FwThrowMemoryException();
    newSize += m_nGrowBytes;
  }
  BYTE* block;
  if (m_lpBuffer && m_bAutoDelete) {
    block = Realloc(m_lpBuffer, newSize);
  } else {
    // The caller's block stays the caller's: the bytes move into a block of our own.
    block = Alloc(newSize);
    if (block && m_lpBuffer) std::memcpy(block, m_lpBuffer, m_nFileSize);
  }
  if (!block) FwThrowMemoryException();
  m_lpBuffer = block;
  m_bAutoDelete = true;
  m_nBufferSize = newSize;
}
