// The colour module's file messages and the streams of its file readers. The message texts come
// from the resource module once CmsLoadFileTexts has run; the module error text is also the text
// that the module's failure reports carry. The static buffers hold one result at a time.
#pragma once
#include <cstdio>

inline constexpr int CMS_TEXT_BYTES = 100;

// Loads the caption and error text, the message format and its three verbs.
void CmsLoadFileTexts();

// The module error text; null while it is not loaded (a report then shows its default text).
const char* CmsErrorText();

// Tells the user that the colour data file at path is unusable: the verb of type (1, 2, or any
// other) and the path in the message format, in a task-modal warning box. Loads the texts
// first when no colour context has.
void CmsFileMessage(int type, const char* path);

// Mode 0 opens the file for reading; there is no other mode. Null when the file cannot be
// opened or the path is longer than a path may be.
FILE* CmsFileOpenStream(const char* path, int mode);
// 1 when the stream was closed without error.
int CmsFileCloseStream(FILE* stream);
