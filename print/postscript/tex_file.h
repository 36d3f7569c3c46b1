// The texture-fill definition file: PostScript fill textures and halftone spot functions, each
// a named procedure with up to five numeric parameters. The file is read into a table of at
// most 100 definitions, sorted by name, on the first lookup; every definition has a global atom
// (its kind letter, "F" or "S", then its name). The table is held for a job by acquire/release.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

inline constexpr UINT TEX_STR_FILE = 13138;
inline constexpr int TEX_MAX_DEFINITIONS = 100;
inline constexpr int TEX_MAX_PARAMS = 5;
inline constexpr int TEX_NAME_BYTES = 21;
inline constexpr int TEX_KIND_FILL = 1;
inline constexpr int TEX_KIND_SPOT = 2;

typedef int (*TexEnumProc)(ATOM atom, ATOM same, const char* name, void* user);

int TexTableAcquire();
int TexTableRelease();
// 0 only without memory for the table; a missing file gives an empty table.
int TexFileLoad();
int TexEnumDefinitions(int kindMask, TexEnumProc callback, void* user);
ATOM TexNthDefinition(int kindMask, int n);
ATOM TexFindDefinition(const char* atomName);
int TexDefinitionName(ATOM atom, char* buffer, int size);
// The count; the values and TEX_MAX_PARAMS labels of TEX_NAME_BYTES each, blank past it.
int TexDefinitionParams(ATOM atom, int16_t* values, char (*labels)[TEX_NAME_BYTES]);
// The definition's text as a pass-through block (u16 count, text with CR LF line ends), owned by
// the caller (MemFree); null when the file, the definition or memory is missing, or when the
// text would not fit the count.
uint8_t* TexReadDefinition(ATOM atom);
