// The header of a recorded-command file: its signature, the script name every recorder of the
// program carries, the version 600, a description and an author, and why a file could not be
// read (0, 5 not a recorded-command file, 7 another kind or version).
#pragma once
#include <cstdint>

#include "framework/core/fw_string.h"
#include "framework/core/object.h"

inline constexpr char SCRIPT_SIGNATURE[] = "Limner recorded commands";
// The name the program's recorders carry (g_scriptName).
inline constexpr char SCRIPT_NAME[] = "Limner Commands";
inline constexpr uint16_t SCRIPT_VERSION = 600;
inline constexpr int SCRIPT_NOT_A_SCRIPT = 5;
inline constexpr int SCRIPT_OTHER_KIND = 7;

class CScriptHeader : public CFwObject {
  DECLARE_SERIAL(CScriptHeader)
 public:
  // Stored: the signature, g_scriptName, the version, the description and the author (the
  // name of the user logged on when the author is empty and that name can be had). Loading
  // a wrong signature (or a string that cannot be one) sets loadError 5, another name or
  // version 7, and raises CArchiveException with that cause; the description and author are
  // then left as they were.
  void Serialize(CArchive& ar) override;

  uint16_t version = 0;
  CString description;
  CString author;
  int32_t loadError = 0;
};
