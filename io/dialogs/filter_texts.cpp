/*
 * Takes a pattern out of a filter string, an extension out of a pattern and a folder out of a
 * path, keeping no state between calls.
 */
#include "io/dialogs/filter_texts.h"

#include <cctype>
#include <cstring>

std::string FilterPattern(const char* filters, int count, int index) {
  if (filters == nullptr || index < 0 || index >= count) return "";
  const char* p = filters;
  for (int i = 0; i < index; ++i) {
    p += std::strlen(p) + 1;
    p += std::strlen(p) + 1;
  }
  return p + std::strlen(p) + 1;
}

std::string FilterExtension(const std::string& pattern) {
  if (pattern.size() < 2 || pattern[0] != '*' || pattern[1] != '.') return "";
  // "*.JPEG" gives ".jpe" in the end, and "*.AI;*.EPS" gives ".AI;" here, then ".ai".
  std::string extension = pattern.substr(1, 4);
  extension = extension.substr(0, extension.find(';'));
  if (extension.size() < 2 || extension.find_first_of("*?") != std::string::npos) return "";
  // The lists name patterns in capitals, which match without regard to case; names get the
  // extension in small letters.
  for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

std::string FolderPart(const char* path) {
  const char* cut = std::strrchr(path, '/');
  const char* back = std::strrchr(path, '\\');
  if (back && (!cut || back > cut)) cut = back;
  if (cut == nullptr) return "";
  // A file directly in the root keeps the separator as its folder: "/a.tif" gives "/".
  return cut == path ? std::string("/") : std::string(path, size_t(cut - path));
}
