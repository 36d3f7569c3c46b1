/*
 * Reads a file into a list of lines, replaces the lines of one section through a cursor and writes
 * the whole list back. OpenSection leaves the cursor on the header and InsertLine moves it to the
 * line just added, so lines inserted one after another keep their order. Nothing reaches the disk
 * before Save.
 */
#include "io/dialogs/filter_settings_list_file.h"

#include <strings.h>

#include "platform/profile/folders.h"

void ListFileEditor::Load(const char* filePath) {
  Free();
  std::string bytes;
  if (filePath == nullptr || !filePath[0] || ProfileReadFile(filePath, bytes) != PROFILE_READ_OK)
    return;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", at);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(at, end - at));
    // CR LF counts as one end and an empty line keeps its place: "a", CR LF, CR LF, "b" gives "a",
    // "" and "b".
    if (end < bytes.size() && bytes[end] == '\r') ++end;
    if (end < bytes.size() && bytes[end] == '\n') ++end;
    at = end;
  }
  current = lines.begin();
}

int ListFileEditor::OpenSection(const char* name) {
  const std::string header = std::string("[") + name + "]";
  auto it = lines.begin();
  while (it != lines.end() && strcasecmp(it->c_str(), header.c_str()) != 0) ++it;
  if (it == lines.end()) {
    if (!lines.empty()) lines.push_back("");
    current = lines.insert(lines.end(), header);
    return 0;
  }
  // The section's lines end at a blank or comment line, or at the next section's header.
  auto next = std::next(it);
  while (next != lines.end() && !next->empty() && (*next)[0] != ' ' && (*next)[0] != ';' &&
         (*next)[0] != '[')
    next = lines.erase(next);
  current = it;
  return 1;
}

void ListFileEditor::InsertLine(const std::string& text) {
  // At the end of the list there is no element to step past, so the line is appended.
  current = lines.insert(current == lines.end() ? lines.end() : std::next(current), text);
}

int ListFileEditor::Save(const std::string& path) const {
  if (path.empty()) return 0;
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos && !ProfileMakeFolders(path.substr(0, slash + 1))) return 0;
  return ProfileReplaceFile(path, bytes) ? 1 : 0;
}

void ListFileEditor::Free() {
  lines.clear();
  current = lines.end();
}
