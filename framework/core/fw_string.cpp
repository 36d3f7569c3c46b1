#include "framework/core/fw_string.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "framework/core/module_state.h"
#include "platform/base/codepage.h"
#include "platform/resource/resource.h"

namespace {

bool IsBlank(char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }

}  // namespace

CString::CString(const char* text) : m_text(text ? text : "") {}

CString::CString(const char* text, int length) {
  if (text && length > 0) m_text.assign(text, static_cast<size_t>(length));
}

CString::CString(char ch, int repeat) {
  if (repeat > 0) m_text.assign(static_cast<size_t>(repeat), ch);
}

CString& CString::operator=(const char* text) {
  m_text = text ? text : "";
  return *this;
}

CString& CString::operator=(char ch) {
  m_text.assign(1, ch);
  return *this;
}

CString& CString::operator+=(const CString& text) {
  m_text += text.m_text;
  return *this;
}

CString& CString::operator+=(const char* text) {
  if (text) m_text += text;
  return *this;
}

CString& CString::operator+=(char ch) {
  m_text += ch;
  return *this;
}

int CString::Compare(const char* text) const { return std::strcmp(m_text.c_str(), text ? text : ""); }

int CString::CompareNoCase(const char* text) const {
  return strcasecmp(m_text.c_str(), text ? text : "");
}

CString CString::Left(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(m_text.c_str(), count);
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  first = std::clamp(first, 0, GetLength());
  count = std::clamp(count, 0, GetLength() - first);
  return CString(m_text.c_str() + first, count);
}

CString CString::Right(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(m_text.c_str() + GetLength() - count, count);
}

int CString::Find(char ch, int start) const {
  if (start < 0 || start >= GetLength()) return -1;
  size_t at = m_text.find(ch, static_cast<size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const char* sub, int start) const {
  if (!sub || start < 0 || start > GetLength()) return -1;
  size_t at = m_text.find(sub, static_cast<size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const {
  size_t at = m_text.rfind(ch);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

void CString::MakeUpper() {
  for (char& ch : m_text)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
}

void CString::MakeLower() {
  for (char& ch : m_text) ch = CharFoldCase(ch);
}

void CString::TrimLeft() {
  size_t first = 0;
  while (first < m_text.size() && IsBlank(m_text[first])) ++first;
  m_text.erase(0, first);
}

void CString::TrimRight() {
  size_t end = m_text.size();
  while (end > 0 && IsBlank(m_text[end - 1])) --end;
  m_text.erase(end);
}

int CString::Replace(const char* oldText, const char* newText) {
  if (!oldText || !*oldText) return 0;
  const size_t oldLength = std::strlen(oldText);
  const std::string replacement = newText ? newText : "";
  int count = 0;
  for (size_t at = m_text.find(oldText); at != std::string::npos;
       at = m_text.find(oldText, at + replacement.size())) {
    m_text.replace(at, oldLength, replacement);
    ++count;
  }
  return count;
}

int CString::Remove(char ch) {
  const size_t before = m_text.size();
  m_text.erase(std::remove(m_text.begin(), m_text.end(), ch), m_text.end());
  return static_cast<int>(before - m_text.size());
}

void CString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void CString::FormatV(const char* format, va_list args) {
  va_list measure;
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (length <= 0) {
    m_text.clear();
    return;
  }
  std::string text(static_cast<size_t>(length), '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, args);
  m_text = std::move(text);
}

bool CString::LoadString(unsigned int id) {
  // A load that fills the buffer to within one character may have been cut: try a larger one.
  constexpr int MAX_UTF8_CHARACTER = 4;
  for (int size = 256; size <= (1 << 20); size *= 4) {
    const int length = LoadStringA(AfxGetResourceHandle(), id, GetBufferSetLength(size), size);
    if (length < size - MAX_UTF8_CHARACTER) {
      ReleaseBuffer(length);
      return length > 0;
    }
  }
  Empty();
  return false;
}

char* CString::GetBuffer(int minLength) {
  if (minLength > GetLength()) m_text.resize(static_cast<size_t>(minLength));
  return m_text.data();
}

char* CString::GetBufferSetLength(int length) {
  m_text.resize(static_cast<size_t>(std::max(length, 0)));
  return m_text.data();
}

void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0) newLength = static_cast<int>(std::strlen(m_text.c_str()));
  m_text.resize(static_cast<size_t>(std::min(newLength, GetLength())));
}

CString operator+(const CString& a, const CString& b) {
  CString result(a);
  result += b;
  return result;
}

CString operator+(const CString& a, const char* b) {
  CString result(a);
  result += b;
  return result;
}

CString operator+(const char* a, const CString& b) {
  CString result(a);
  result += b;
  return result;
}

CString operator+(const CString& a, char b) {
  CString result(a);
  result += b;
  return result;
}

bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }

bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }

bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
