/*
 * Turns numbers, strings and objects into bytes and back through one buffer in front of a CFile.
 * Storing goes through Put and Write, which fill the buffer up to m_nCur; loading goes through Get
 * and Read, which consume the bytes between m_nCur and m_nMax. WriteObject and ReadObject recurse
 * through Serialize and number classes in the order they first meet them, so loading has to follow
 * the order of storing.
 */
#include "framework/core/archive.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

namespace {

constexpr uint16_t TAG_NULL = 0x0000;
constexpr uint16_t TAG_NEW_CLASS = 0xFFFF;
constexpr uint16_t TAG_CLASS = 0x8000;
// The highest class number, 0x7FFE, gives tag 0x8000 + 0x7FFE = 0xFFFE, one below TAG_NEW_CLASS,
// so the two cannot collide.
constexpr size_t MAX_CLASSES = 0x7FFE;  // classes in one archive
// Objects loading inside one another; deeper data is refused rather than exhausting the stack.
constexpr int MAX_DEPTH = 256;
// Get needs a whole value, up to 8 bytes, in the buffer at once, so a smaller, zero or negative
// requested size is raised to this.
constexpr int MIN_BUFFER = 64;

// One more level of objects inside one another for the life of the scope.
struct NestingLevel {
  explicit NestingLevel(int& depth) : depth_(depth) { ++depth_; }
  ~NestingLevel() { --depth_; }
  NestingLevel(const NestingLevel&) = delete;
  NestingLevel& operator=(const NestingLevel&) = delete;

 private:
  int& depth_;
};

}  // namespace

CArchive::CArchive(CFile* file, UINT mode, int bufferSize)
    : m_pFile(file),
      m_bLoading((mode & load) != 0),
      m_bNoFlushOnDelete((mode & bNoFlushOnDelete) != 0),
      m_buffer(static_cast<size_t>(std::max(bufferSize, MIN_BUFFER))),
      m_nCur(0),
      m_nMax(0),
      m_nDepth(0) {}

// An exception leaving a destructor would end the program. When loading, the flush also seeks the
// file back over unread bytes.
CArchive::~CArchive() {
  if (!m_pFile || m_bNoFlushOnDelete) return;
  try {
    Flush();
  } catch (const CException&) {
    // Errors reach only callers that close the archive themselves.
  }
}

void CArchive::Raise(int cause) const {
  FwThrowArchiveException(cause, m_pFile ? static_cast<const char*>(m_pFile->GetFilePath()) : nullptr);
}

void CArchive::CheckMode(bool loading) const {
  if (!m_pFile) Raise(CArchiveException::genericException);
  if (loading && !m_bLoading) Raise(CArchiveException::writeOnly);
  if (!loading && m_bLoading) Raise(CArchiveException::readOnly);
}

void CArchive::Flush() {
  if (!m_pFile) return;
  if (m_bLoading) {
    // Widened to signed before the negation: with 100 bytes read and 30 consumed the seek is -70,
    // where negating the unsigned difference would give a huge forward offset.
    if (m_nMax > m_nCur) m_pFile->Seek(-static_cast<LONGLONG>(m_nMax - m_nCur), CFile::current);
    m_nCur = m_nMax = 0;
  } else {
    FlushBuffer();
    m_pFile->Flush();
  }
}

void CArchive::Close() {
  Flush();
  m_pFile = nullptr;
}

void CArchive::Abort() { m_pFile = nullptr; }

void CArchive::FlushBuffer() {
  if (m_nCur == 0) return;
  const UINT count = m_nCur;
  // Emptied before the write, so that when Write throws, a later flush does not send the same
  // bytes a second time.
  m_nCur = 0;
  m_pFile->Write(m_buffer.data(), count);
}

void CArchive::FillBuffer(UINT atLeast) {
  // Keep the unread bytes at the front, then read until `atLeast` are there or the data ends.
  const UINT unread = m_nMax - m_nCur;
  if (unread > 0 && m_nCur > 0) std::memmove(m_buffer.data(), m_buffer.data() + m_nCur, unread);
  m_nCur = 0;
  m_nMax = unread;
  const UINT capacity = static_cast<UINT>(m_buffer.size());
  // Asks for all the free space, not just `atLeast`: with 6 unread bytes in a 4096-byte buffer, a
  // Get of 8 requests 4090 more. Too little data raises nothing here; the callers check.
  while (m_nMax < atLeast && m_nMax < capacity) {
    const UINT got = m_pFile->Read(m_buffer.data() + m_nMax, capacity - m_nMax);
    if (got == 0) break;
    m_nMax += got;
  }
}

UINT CArchive::Read(void* buffer, UINT count) {
  CheckMode(true);
  BYTE* out = static_cast<BYTE*>(buffer);
  UINT done = 0;
  while (done < count) {
    if (m_nCur == m_nMax) {
      const UINT rest = count - done;
      // The buffer is empty here, so bytes stay in order: with a 4096-byte buffer holding 100
      // unread bytes, a 10000-byte read copies those, then asks the file for 9900.
      if (rest >= m_buffer.size()) {
        // Large blocks go straight from the file.
        const UINT got = m_pFile->Read(out + done, rest);
        if (got == 0) break;
        done += got;
        continue;
      }
      FillBuffer(1);
      if (m_nMax == 0) break;
    }
    const UINT take = std::min(count - done, m_nMax - m_nCur);
    std::memcpy(out + done, m_buffer.data() + m_nCur, take);
    m_nCur += take;
    done += take;
  }
  return done;
}

void CArchive::ReadExact(void* buffer, UINT count) {
  if (Read(buffer, count) != count) Raise(CArchiveException::endOfFile);
}

void CArchive::Write(const void* buffer, UINT count) {
  CheckMode(false);
  const BYTE* in = static_cast<const BYTE*>(buffer);
  const UINT capacity = static_cast<UINT>(m_buffer.size());
  // m_nCur stays at or below the capacity, so the subtraction cannot wrap. With 4000 of 4096 bytes
  // used, 200 more exceed the 96 free, so the buffer is written out first; direct writes below
  // rely on that for their order.
  if (count > capacity - m_nCur) {
    FlushBuffer();
    if (count >= capacity) {
      m_pFile->Write(in, count);
      return;
    }
  }
  std::memcpy(m_buffer.data() + m_nCur, in, count);
  m_nCur += count;
}

ULONGLONG CArchive::GetBytesLeft() const {
  CheckMode(true);
  const ULONGLONG length = m_pFile->GetLength();
  const ULONGLONG position = m_pFile->GetPosition();
  // The file position lies past the read-ahead, so unread buffered bytes count too: 4096 of 10000
  // bytes read and 1000 consumed leave 3096 + 5904 = 9000.
  return (m_nMax - m_nCur) + (length > position ? length - position : 0);
}

// Shifting yields the low byte first on any host: 0x1234 goes out as 34 12. The callers pass
// unsigned types.
template <class T>
void CArchive::Put(T value) {
  BYTE bytes[sizeof(T)];
  for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<BYTE>(value >> (8 * i));
  Write(bytes, sizeof(T));
}

template <class T>
T CArchive::Get() {
  CheckMode(true);
  if (m_nMax - m_nCur < sizeof(T)) FillBuffer(sizeof(T));
  if (m_nMax - m_nCur < sizeof(T)) Raise(CArchiveException::endOfFile);
  T value = 0;
  // The inner cast widens the byte to T before the shift; left as an int, a shift by 32 or more
  // would be undefined.
  for (size_t i = 0; i < sizeof(T); ++i) value |= static_cast<T>(static_cast<T>(m_buffer[m_nCur + i]) << (8 * i));
  m_nCur += sizeof(T);
  return value;
}

CArchive& CArchive::operator<<(uint8_t value) { Put(value); return *this; }
CArchive& CArchive::operator<<(int8_t value) { Put(static_cast<uint8_t>(value)); return *this; }
CArchive& CArchive::operator<<(uint16_t value) { Put(value); return *this; }
CArchive& CArchive::operator<<(int16_t value) { Put(static_cast<uint16_t>(value)); return *this; }
CArchive& CArchive::operator<<(uint32_t value) { Put(value); return *this; }
CArchive& CArchive::operator<<(int32_t value) { Put(static_cast<uint32_t>(value)); return *this; }
CArchive& CArchive::operator<<(uint64_t value) { Put(value); return *this; }
CArchive& CArchive::operator<<(int64_t value) { Put(static_cast<uint64_t>(value)); return *this; }

CArchive& CArchive::operator<<(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  Put(bits);
  return *this;
}

CArchive& CArchive::operator<<(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  Put(bits);
  return *this;
}

CArchive& CArchive::operator>>(uint8_t& value) { value = Get<uint8_t>(); return *this; }
CArchive& CArchive::operator>>(int8_t& value) { value = static_cast<int8_t>(Get<uint8_t>()); return *this; }
CArchive& CArchive::operator>>(uint16_t& value) { value = Get<uint16_t>(); return *this; }
CArchive& CArchive::operator>>(int16_t& value) { value = static_cast<int16_t>(Get<uint16_t>()); return *this; }
CArchive& CArchive::operator>>(uint32_t& value) { value = Get<uint32_t>(); return *this; }
CArchive& CArchive::operator>>(int32_t& value) { value = static_cast<int32_t>(Get<uint32_t>()); return *this; }
CArchive& CArchive::operator>>(uint64_t& value) { value = Get<uint64_t>(); return *this; }
CArchive& CArchive::operator>>(int64_t& value) { value = static_cast<int64_t>(Get<uint64_t>()); return *this; }

CArchive& CArchive::operator>>(float& value) {
  const uint32_t bits = Get<uint32_t>();
  std::memcpy(&value, &bits, sizeof value);
  return *this;
}

CArchive& CArchive::operator>>(double& value) {
  const uint64_t bits = Get<uint64_t>();
  std::memcpy(&value, &bits, sizeof value);
  return *this;
}

CArchive& CArchive::operator<<(const CString& text) {
  const UINT length = static_cast<UINT>(text.GetLength());
  // 254 is stored as FE, 255 as FF FF 00, and 65534 as FF FF FF FE FF 00 00. A 16-bit length of
  // 0xFFFE is thus not written, and ReadString refuses it.
  if (length < 0xFF) {
    Put(static_cast<uint8_t>(length));
  } else if (length < 0xFFFE) {
    Put(static_cast<uint8_t>(0xFF));
    Put(static_cast<uint16_t>(length));
  } else {
    Put(static_cast<uint8_t>(0xFF));
    Put(static_cast<uint16_t>(0xFFFF));
    Put(static_cast<uint32_t>(length));
  }
  Write(static_cast<const char*>(text), length);
  return *this;
}

CArchive& CArchive::operator>>(CString& text) {
  ReadString(text, static_cast<UINT>(std::numeric_limits<int>::max()));
  return *this;
}

void CArchive::ReadString(CString& text, UINT maxLength) {
  uint32_t length = Get<uint8_t>();
  if (length == 0xFF) {
    length = Get<uint16_t>();
    if (length == 0xFFFF) length = Get<uint32_t>();
    else if (length == 0xFFFE) Raise(CArchiveException::genericException);
  }
  // Tested before the allocation below, so a corrupt length cannot demand more memory than the
  // remaining data could fill. The file is asked only when the string runs past the buffer.
  if (length > m_nMax - m_nCur && length > GetBytesLeft()) Raise(CArchiveException::endOfFile);
  if (length > maxLength || length > static_cast<uint32_t>(std::numeric_limits<int>::max()))
    Raise(CArchiveException::genericException);
  // Filled apart from `text`, which keeps its value when loading fails.
  CString read;
  ReadExact(read.GetBufferSetLength(static_cast<int>(length)), length);
  text = std::move(read);
}

void CArchive::WriteCount(ULONGLONG count) {
  if (count < 0xFFFF) {
    Put(static_cast<uint16_t>(count));
  } else {
    if (count > 0xFFFFFFFFull) Raise(CArchiveException::genericException);
    Put(static_cast<uint16_t>(0xFFFF));
    Put(static_cast<uint32_t>(count));
  }
}

// The count is returned unchecked; ReadElementCount in the collections holds it against the bytes
// left before sizing anything.
ULONGLONG CArchive::ReadCount() {
  const uint16_t shortCount = Get<uint16_t>();
  return shortCount != 0xFFFF ? shortCount : Get<uint32_t>();
}

CArchive& CArchive::operator<<(const CFwObject* object) {
  WriteObject(object);
  return *this;
}

void CArchive::WriteObject(const CFwObject* object) {
  CheckMode(false);
  if (!object) {
    Put(TAG_NULL);
    return;
  }
  const CRuntimeClass* cls = object->GetRuntimeClass();
  if (cls->m_wSchema == FW_NO_SCHEMA) Raise(CArchiveException::badClass);
  if (auto known = m_storedClasses.find(cls); known != m_storedClasses.end()) {
    Put(static_cast<uint16_t>(TAG_CLASS + known->second));
  } else {
    if (m_storedClasses.size() >= MAX_CLASSES) Raise(CArchiveException::badIndex);
    Put(TAG_NEW_CLASS);
    Put(cls->m_wSchema);
    *this << CString(cls->m_lpszClassName);
    // Numbered before Serialize runs, as in ReadObject, so that objects nested inside meet the
    // same class numbers on both sides.
    m_storedClasses.emplace(cls, static_cast<uint16_t>(m_storedClasses.size() + 1));
  }
  // What could not be loaded back is not stored either.
  if (m_nDepth >= MAX_DEPTH) Raise(CArchiveException::genericException);
  const NestingLevel level(m_nDepth);
  // Serialize serves both directions and is not const, hence the cast. Objects that refer to each
  // other in a ring are written again and again until the depth limit raises.
  const_cast<CFwObject*>(object)->Serialize(*this);
}

CFwObject* CArchive::ReadObject(const CRuntimeClass* expected) {
  if (!expected) expected = RUNTIME_CLASS(CFwObject);
  const uint16_t tag = Get<uint16_t>();
  if (tag == TAG_NULL) return nullptr;

  const CRuntimeClass* cls;
  if (tag == TAG_NEW_CLASS) {
    const uint16_t schema = Get<uint16_t>();
    CString name;
    *this >> name;
    cls = CRuntimeClass::FromName(name);
    if (!cls || cls->m_wSchema == FW_NO_SCHEMA || !cls->m_pfnCreateObject)
      Raise(CArchiveException::badClass);
    if (schema != cls->m_wSchema) Raise(CArchiveException::badSchema);
    if (m_loadedClasses.size() >= MAX_CLASSES) Raise(CArchiveException::badIndex);
    m_loadedClasses.push_back(cls);
  } else {
    // Tags 1 to 0x8000 become 0 and are refused; 0x8002 picks the second class,
    // m_loadedClasses[1].
    const size_t index = tag > TAG_CLASS ? tag - TAG_CLASS : 0;
    if (index == 0 || index > m_loadedClasses.size()) Raise(CArchiveException::badIndex);
    cls = m_loadedClasses[index - 1];
  }
  // Covers both branches, since a class already seen may still be wrong here; the static_cast in
  // the typed operator>> relies on it.
  if (!cls->IsDerivedFrom(expected)) Raise(CArchiveException::badClass);

  if (m_nDepth >= MAX_DEPTH) Raise(CArchiveException::genericException);

  // Owned here until the release, so a Serialize that throws does not leak the half-loaded object.
  std::unique_ptr<CFwObject> object(cls->CreateObject());
  if (!object) FwThrowMemoryException();
  const NestingLevel level(m_nDepth);
  object->Serialize(*this);
  return object.release();
}
