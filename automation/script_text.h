// Script text files: a recorder written as a readable script (an optional description and a
// dated comment, the line Script "name", one call a line beginning with a period and indented
// one tab a level, the line End Script Text) and such a script read back into recorded calls,
// each method known by its name to the type information and its arguments taken as the types
// its method row gives. A history entry that is switched off is written as a comment of its
// call ('.Method ...), which script runners pass over, and read back switched off.
#pragma once
#include <string>

#include "framework/core/fw_string.h"

class CCommandRecorder;
class CRecordedCommandList;
class ITypeInfo;

// The longest line a script may hold.
inline constexpr size_t SCRIPT_TEXT_MAX_LINE = 65536;

// Appends the script text of the recorder's list; a description (its line breaks made blanks)
// adds the two comment lines at the head. Answers 1.
int ScriptWriteText(CCommandRecorder* recorder, std::string* out, const char* description);

// Why a script text could not be read: the line (1 from the first; the line after the last for
// a script that ends too soon) and what is wrong with it.
struct ScriptTextError {
  int line = 0;
  CString what;
};

// Reads the script text into `list` (records of the recorder's kind), with each method looked
// up in `typeInfo` (or known by the name a call gets without type information, string 16410
// with its id) and the registered method rows. False with the first fault in `*error` and
// the list left empty.
bool ScriptReadText(CCommandRecorder* recorder, ITypeInfo* typeInfo, const std::string& text,
                    CRecordedCommandList* list, ScriptTextError* error);
