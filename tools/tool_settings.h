// Every tool's settings in the settings file, one section per tool: the record's tool loaded
// when the tool becomes current and saved when it is left, the pressure options and the text
// tool's font at start-up and exit, and the path stamp tool's recent names. Values of other
// tools stay in the record untouched; missing or bad values read as the defaults, and loading
// never fails. GUI thread only.
#pragma once
#include "tools/tool_state.h"

// The record's tool (its toolId): with `reload` a brush family also reads its variant and its
// preset choice anew.
void ToolStateLoad(ToolState* state, int reload);
void ToolStateSave(ToolState* state);

// The pressure options: section 35, key 25 the flags, keys 26 to 34 the amounts, key 54 the pen
// hook's tool (default 34516, held to the tool ids).
void ToolDefaultsLoad(ToolState* state);
void ToolDefaultsSave(const ToolState* state);

// The text tool's font of the current record: face (key 7150), size (7148), alignment (7147),
// weight (7144), italic (7145) and underline (7146) of section 7021. 1. The save writes only
// what changed since the load.
int TextFontLoad();
int TextFontSave();

// The path stamp tool's recent names: keys string 7165 + n of its section. Get answers 1 when
// entry n exists (at most 260 characters); the count runs from entry 0 to the first missing.
int RecentListGet(const ToolState* state, int n, char* buffer, int size);
void RecentListSet(const ToolState* state, int n, LPCSTR text);
int RecentListCount(const ToolState* state);
