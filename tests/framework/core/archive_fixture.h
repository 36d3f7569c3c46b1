// Helpers for archive tests: store through an archive into bytes, and load from bytes held in
// a block of exactly their size (so that a read past the data is an address error).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/core/archive.h"
#include "framework/core/mem_file.h"

using Bytes = std::vector<uint8_t>;

inline Bytes StoreBytes(const std::function<void(CArchive&)>& store) {
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  store(ar);
  ar.Close();
  Bytes bytes(static_cast<size_t>(file.GetLength()));
  file.SeekToBegin();
  file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

inline void LoadBytes(const Bytes& bytes, const std::function<void(CArchive&)>& load) {
  std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size() ? bytes.size() : 1]);
  std::copy(bytes.begin(), bytes.end(), exact.get());
  CMemFile file(exact.get(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  load(ar);
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

inline Bytes Text(const char* text) {
  return Bytes(text, text + std::char_traits<char>::length(text));
}

// The archive cause a load raises, or -1 when it succeeds.
inline int LoadCause(const Bytes& bytes, const std::function<void(CArchive&)>& load) {
  try {
    LoadBytes(bytes, load);
  } catch (const CArchiveException& e) {
    return e.m_cause;
  }
  return -1;
}
