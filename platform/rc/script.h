// Resource scripts: parses the text format of res/ into encoded resources by (type, id).
//
// The format (UTF-8, '#' starts a comment that runs to the end of the line):
//   include "other.lrc"                        (path relative to the including file)
//   define NAME expr                           (a name for a number, usable after it)
//   strings { ID "text" ... }
//   dialog ID { rect X Y CX CY  style E  exstyle E  caption "t"  font POINTS "face"
//               menu ID|"name"  class ID|"name"
//               control ID CLASS TEXT rect X Y CX CY [style E] [exstyle E] ... }
//        (CLASS and TEXT: a quoted name or a number, stored as an ordinal; a dialog's style
//        defaults to RC_DIALOG_STYLE, a control's to RC_CONTROL_STYLE)
//   menu ID { popup "text" [flags] { ... }  item ID "text" [flags]  separator ... }
//        (flags: grayed disabled checked break barbreak help)
//   menu ID like SOURCE                        (the items of menu SOURCE, defined before, each
//                                               text cut at its tab)
//   menulayout ID menus MENU context MENU      (a built-in menu layout stream of type
//                                               RC_LAYOUT_TYPE over two menus defined before
//                                               it; strings 10100, 21791 and 21792 too)
//   accelerators ID { key VK COMMAND [mods]  char "c"|CODE COMMAND [mods] ... }
//        (mods: control shift alt noinvert; `key` entries are virtual keys)
//   bitmap ID "file.bmp"    icon ID "file.ico"    cursor ID "file.cur"
//   data TYPE ID "file"     data TYPE ID { u8|u16|u32 switch the width; numbers; "bytes" }
// Numbers are decimal or 0x hexadecimal; an expression is numbers and names joined by | or +,
// a leading - negates. Escapes in quoted texts: \n \t \r \\ \" \xHH.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/rc/layout_stream.h"

inline constexpr uint32_t RC_DIALOG_STYLE = 0x80C80080;   // pop-up, caption, system menu, modal frame
inline constexpr uint32_t RC_CONTROL_STYLE = 0x50000000;  // child, visible

// A menu or class field, a control's class or text: none, an ordinal or a name.
struct RcNameOrOrdinal {
  enum Kind { NONE, ORDINAL, NAME } kind = NONE;
  uint16_t ordinal = 0;
  std::string name;
};

struct RcControl {
  uint32_t style = RC_CONTROL_STYLE;
  uint32_t exStyle = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  uint16_t id = 0;
  RcNameOrOrdinal className;
  RcNameOrOrdinal text;
};

struct RcDialog {
  uint32_t style = RC_DIALOG_STYLE;
  uint32_t exStyle = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  RcNameOrOrdinal menu;
  RcNameOrOrdinal className;
  std::string caption;
  bool hasFont = false;
  uint16_t pointSize = 0;
  std::string faceName;
  std::vector<RcControl> controls;
};

struct RcMenuItem {
  uint16_t flags = 0;  // RES_MF_* without RES_MF_POPUP and RES_MF_END
  uint16_t id = 0;
  std::string text;
  bool popup = false;
  std::vector<RcMenuItem> items;
};

struct RcAccel {
  uint16_t flags = 0;  // RES_F* without RES_ACCEL_LAST
  uint16_t key = 0;
  uint16_t command = 0;
};

// One compiled resource, with the place of its definition for messages.
struct RcResource {
  uint32_t type = 0;
  uint32_t id = 0;
  std::vector<uint8_t> bytes;
  std::string where;
};

struct RcScript {
  std::vector<RcResource> resources;
  std::map<uint32_t, RcDialog> dialogs;  // the parsed form of the dialog resources
  std::map<uint32_t, std::vector<RcMenuItem>> menus;  // and of the menus
  std::vector<std::string> files;        // every file read, scripts and referenced files
};

// Parses the script at `path` and everything it includes into `script`. On failure returns
// false with "file:line: message" in `error`.
bool RcParseFile(const std::string& path, RcScript* script, std::string* error);

// Parses `text` as a script named `name`; relative file names are taken from `baseDir`.
bool RcParseText(const std::string& text, const std::string& name, const std::string& baseDir,
                 RcScript* script, std::string* error);
