/*
 * Keeps the file message texts in fixed buffers, builds the failure message from them, and opens
 * and closes binary read streams.
 */
#include "color/cms_files.h"

#include <cstring>

#include "foundation/report.h"
#include "foundation/res_string.h"
#include "platform/base/codepage.h"
#include "platform/base/types.h"
#include "platform/base/wsprintf.h"

namespace {

constexpr UINT STR_VERB_1 = 14410;
constexpr UINT STR_VERB_2 = 14411;
constexpr UINT STR_VERB_OTHER = 14412;
constexpr UINT STR_ERROR_TEXT = 14413;
constexpr UINT STR_MESSAGE_FORMAT = 14414;

char g_moduleErrorText[CMS_TEXT_BYTES];
char g_messageFormat[CMS_TEXT_BYTES];
char g_verbs[3][CMS_TEXT_BYTES];

char g_message[1025];       // the widest text wsprintfA writes
char g_streamPath[MAX_PATH];

// lstrcpynA cuts a longer text to CMS_TEXT_BYTES - 1 characters and always ends it with a zero.
void LoadText(char* out, UINT id) { lstrcpynA(out, ResLoadString(id), CMS_TEXT_BYTES); }

}  // namespace

void CmsLoadFileTexts() {
  LoadText(g_moduleErrorText, STR_ERROR_TEXT);
  LoadText(g_messageFormat, STR_MESSAGE_FORMAT);
  LoadText(g_verbs[0], STR_VERB_1);
  LoadText(g_verbs[1], STR_VERB_2);
  LoadText(g_verbs[2], STR_VERB_OTHER);
}

const char* CmsErrorText() { return g_moduleErrorText[0] ? g_moduleErrorText : nullptr; }

void CmsFileMessage(int type, const char* path) {
  // A file can fail before the first colour context has loaded the texts.
  if (!g_messageFormat[0]) CmsLoadFileTexts();
  // Type 1 takes the first verb, type 2 the second and any other value the third, so 0 or 7 gives
  // g_verbs[2].
  const char* verb = g_verbs[type == 1 ? 0 : type == 2 ? 1 : 2];
  // The loaded format has to take two strings, the verb first and then the path.
  wsprintfA(g_message, g_messageFormat, verb, path);
  ReportMessageBox(0, g_message, g_moduleErrorText, MB_TASKMODAL | MB_ICONEXCLAMATION);
}

FILE* CmsFileOpenStream(const char* path, int mode) {
  // The terminating zero needs room as well: with MAX_PATH at 260, a path of 259 characters fits
  // and one of 260 is refused.
  if (mode != 0 || std::strlen(path) >= sizeof g_streamPath) return nullptr;
  std::strcpy(g_streamPath, path);
  return std::fopen(g_streamPath, "rb");
}

int CmsFileCloseStream(FILE* stream) { return std::fclose(stream) == 0 ? 1 : 0; }
