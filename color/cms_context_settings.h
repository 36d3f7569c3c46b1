// The two texts a colour context keeps in its colour settings file, read as paths: a text
// without both a folder and a name stands for a file of the context's data folder.
#pragma once

struct ColorContext;

// The first or the second text into buffer (size bytes), as a path.
void CmsGetSettingPathA(const ColorContext* context, char* buffer, int size);
void CmsGetSettingPathB(const ColorContext* context, char* buffer, int size);
// Writes the first or the second text; 1 when it was written.
int CmsSetSettingTextA(const ColorContext* context, const char* text);
int CmsSetSettingTextB(const ColorContext* context, const char* text);
// Remembers the custom palette's path in the settings file (relative to its folder when they
// share one); 1 when it was written.
int CmsSaveCustomPalettePath(const ColorContext* context);
