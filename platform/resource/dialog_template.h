// Reads dialog templates (the RT_DIALOG layout of platform/resource/format.h) into records with
// UTF-8 texts. Every field is checked against the template's length.
#pragma once
#include <string>
#include <vector>

#include "platform/base/types.h"

// A menu or class field, a control's class or text: absent, an ordinal or a name.
struct DlgField {
  enum Kind { NONE, ORDINAL, NAME } kind = NONE;
  WORD ordinal = 0;
  std::string name;
};

struct DlgTemplateItem {
  DWORD style = 0;
  DWORD exStyle = 0;
  SHORT x = 0, y = 0, cx = 0, cy = 0;
  WORD id = 0;
  DlgField className;
  DlgField text;
  const BYTE* creationData = nullptr;  // inside the template's bytes
  WORD creationBytes = 0;
};

struct DlgTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  SHORT x = 0, y = 0, cx = 0, cy = 0;
  DlgField menu;
  DlgField className;
  std::string caption;
  WORD pointSize = 0;  // with DS_SETFONT only
  std::string faceName;
  std::vector<DlgTemplateItem> items;
};

// Parses the template of `bytes` bytes at `data`; FALSE (and `out` unchanged) when a field
// runs past the end or a text is not well-formed UTF-16.
BOOL DlgTemplateParse(const void* data, DWORD bytes, DlgTemplate* out);
