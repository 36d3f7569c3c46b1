/*
 * Moves scripts between files and a recorder. Reading loads the bytes, decides from their
 * beginning which kind of script they are, and either hands the path to the recorded-command
 * reader or parses the text into a list of its own that replaces the recorder's entries only when
 * the whole text was good. Writing builds the full text in memory before the file is replaced. In
 * both directions a script text's path becomes the recorder's only after success.
 */
#include "automation/script_files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "automation/auto_methods.h"
#include "automation/command_recorder.h"
#include "automation/recorded_file.h"
#include "automation/script_header.h"
#include "automation/script_text.h"
#include "foundation/res_string.h"
#include "framework/core/file.h"
#include "platform/base/codepage.h"

namespace {

constexpr unsigned STR_SCRIPT_EXTENSION = 16415;
constexpr UINT STR_LINE_FAULT = 34421;
constexpr size_t DESCRIPTION_MAX = 119;
constexpr size_t DESCRIPTION_LINE = 255;
// A script text longer than this is not read.
constexpr ULONGLONG TEXT_MAX = 64u << 20;

// What follows the comment mark of a line, or nothing when the line is no comment.
std::string CommentOf(const std::string& line) {
  // The upper-case copy has the same length as the line, so a position found in it also holds in
  // the original, from which the text is taken with its case kept. For "  ' Hello" the mark is at
  // 2, the search goes on from 3 and the result is "Hello".
  std::string upper = line;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  size_t start = upper.find_first_not_of(" \t");
  if (start == std::string::npos) return "";
  if (upper.compare(start, 3, "REM") == 0)
    start += 3;
  else if (upper[start] == '\'')
    start += 1;
  else
    return "";
  const size_t text = line.find_first_not_of(" \t", start);
  return text == std::string::npos ? "" : line.substr(text);
}

}  // namespace

const char* ScriptGetExtension() {
  static char ring[4][32];
  static int next = 0;
  char* slot = ring[next];
  // The index runs 0, 1, 2, 3 and back to 0, so a fifth call overwrites the text the first one
  // returned.
  next = (next + 1) % 4;
  CString extension;
  extension.LoadString(STR_SCRIPT_EXTENSION);
  lstrcpynA(slot, extension, sizeof ring[0]);
  return slot;
}

int ScriptReadDescription(const char* path, char* buffer) {
  std::FILE* file = std::fopen(path, "r");
  if (file == nullptr) return 1;
  std::string description;
  char line[DESCRIPTION_LINE + 1];
  for (int i = 0; i < 2 && std::fgets(line, sizeof line, file); ++i) {
    description += CommentOf(line);
    // The rest of a longer line is not a line of its own.
    if (std::strchr(line, '\n') == nullptr)
      for (int c = 0; c != '\n' && c != EOF;) c = std::fgetc(file);
  }
  std::fclose(file);
  // The caller's buffer needs 120 bytes: up to 119 characters and the terminator.
  const size_t n = std::min(description.size(), DESCRIPTION_MAX);
  std::memcpy(buffer, description.data(), n);
  buffer[n] = 0;
  return 0;
}

bool ScriptIsText(const char* data, size_t size) {
  const std::string head(data, std::min<size_t>(size, 64));
  // The signature is itself plain text, so the character test below would let it pass; it has to
  // be looked for first.
  if (head.find(SCRIPT_SIGNATURE) != std::string::npos) return false;
  for (const char c : head)
    if (static_cast<unsigned char>(c) < 32 && !std::strchr("\t\r\n", c)) return false;
  return true;
}

int ScriptFileRead(CCommandRecorder* recorder, const char* path, CString* message) {
  std::string text;
  {
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
      *message = RecordedFileMessage(RECFILE_CANNOT_OPEN, path);
      return RECFILE_CANNOT_OPEN;
    }
    try {
      const ULONGLONG length = file.GetLength();
      // One byte beyond the limit is asked for, so that a text that is too long can be told from
      // one of exactly 64 MiB. The second resize cuts the buffer to what was really read.
      text.resize(size_t(std::min(length, TEXT_MAX + 1)));
      text.resize(file.Read(text.data(), UINT(text.size())));
    } catch (CException&) {
      *message = RecordedFileMessage(RECFILE_CANNOT_OPEN, path);
      return RECFILE_CANNOT_OPEN;
    }
  }
  if (!ScriptIsText(text.data(), text.size())) {
    const int read = RecordedFileRead(recorder, path);
    if (read != RECFILE_OK) *message = RecordedFileMessage(read, path);
    return read;
  }
  CRecordedCommandList list;
  ScriptTextError error;
  // Tested only after the kind is known: the limit is for script texts, and a recorded-command
  // file is read again from its path.
  if (text.size() > TEXT_MAX) {
    *message = RecordedFileMessage(RECFILE_DAMAGED, path);
    return RECFILE_DAMAGED;
  }
  ITypeInfo* names = recorder->TypeInfo() ? recorder->TypeInfo() : AutoMethodTypeInfo();
  if (!ScriptReadText(recorder, names, text, &list, &error)) {
    const std::string format = ResLoadString(STR_LINE_FAULT);
    // The 16 spare bytes hold the digits of the line number and the terminator.
    std::string out(format.size() + std::strlen(path) + error.what.GetLength() + 16, '\0');
    std::snprintf(out.data(), out.size(), format.c_str(), error.line, path, error.what.GetString());
    *message = out.c_str();
    return RECFILE_DAMAGED;
  }
  // Nothing in the recorder is touched before this point, so a faulty text leaves its old entries
  // in place. The new records are then moved over one by one in their order, not copied.
  recorder->Clear();
  while (!list.IsEmpty()) recorder->GetList().AddTail(list.RemoveHead());
  recorder->SetFilePath(path);
  return RECFILE_OK;
}

int ScriptTextFileWrite(CCommandRecorder* recorder, const char* path, const char* description) {
  std::string text;
  ScriptWriteText(recorder, &text, description);
  const int written = RecordedFileReplace(path, [&text](CFile& file) {
    file.Write(text.data(), UINT(text.size()));
  });
  if (written == RECFILE_OK) recorder->SetFilePath(path);
  return written;
}
