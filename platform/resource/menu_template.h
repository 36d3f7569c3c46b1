// Reads menu templates (the RT_MENU layout of platform/resource/format.h) into a tree of items
// with UTF-8 texts, and accelerator tables (RT_ACCELERATOR) into their entries. Every field is
// checked against the resource's length; a damaged resource gives FALSE and nothing else.
#pragma once
#include <string>
#include <vector>

#include "platform/base/types.h"

// Pop-ups nest at most this deep; a deeper template counts as damaged.
inline constexpr int MENU_TEMPLATE_MAX_DEPTH = 32;

struct MenuTemplateItem {
  WORD flags = 0;  // RES_MF_* without RES_MF_END
  WORD id = 0;     // 0 for a pop-up; a command item with id 0 and no text is a separator
  std::string text;
  std::vector<MenuTemplateItem> items;  // a pop-up's items
};

// The top level of the template of `bytes` bytes at `data`.
BOOL MenuTemplateParse(const void* data, DWORD bytes, std::vector<MenuTemplateItem>* out);

struct AccelTemplateEntry {
  WORD flags = 0;  // RES_F* without RES_ACCEL_LAST
  WORD key = 0;
  WORD command = 0;
};

// The entries up to the one marked last; FALSE when none is marked within the bytes.
BOOL AccelTemplateParse(const void* data, DWORD bytes, std::vector<AccelTemplateEntry>* out);
