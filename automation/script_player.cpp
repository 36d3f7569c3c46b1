/*
 * Plays a script in two steps: a translator reads it into a temporary command history and writes
 * that as a recorded-command file, and the runner plays this file, after which it is deleted. The
 * translators leave their fault text in a shared string, which ScriptPlay shows to the user and
 * which the next translation clears. The main window and dialog folder are kept from start-up for
 * later calls.
 */
#include "automation/script_player.h"

#include <cstdio>
#include <string>

#include "automation/auto_methods.h"
#include "automation/command_history.h"
#include "automation/recorded_file.h"
#include "automation/script_files.h"
#include "automation/script_header.h"
#include "automation/script_run.h"
#include "automation/script_text.h"
#include "foundation/app_handles.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "platform/base/msgbox_codes.h"
#include "platform/kernel/files.h"

namespace {

constexpr UINT STR_CAPTION = 16391, STR_NO_NAME = 16392, STR_CANNOT_PLAY = 16393;
constexpr UINT STR_LINE_FAULT = 34421;

HWND g_mainWindow = 0;
std::string g_dialogFolder;
std::string g_translateFault;

// The recorder's calls into a new recorded-command file in the temporary folder.
int WriteTranslation(CCommandHistory* script, char result[SCRIPT_TEMP_PATH]) {
  char folder[SCRIPT_TEMP_PATH];
  char temp[SCRIPT_TEMP_PATH];
  if (GetTempPathA(sizeof folder, folder) == 0 || GetTempFileNameA(folder, "lsc", 0, temp) == 0) {
    g_translateFault = RecordedFileMessage(RECFILE_CANNOT_WRITE, folder).GetString();
    return 1;
  }
  if (const int written = RecordedFileWrite(script, temp); written != RECFILE_OK) {
    // GetTempFileNameA, given 0 as its number, has already created the file, so a failed write has
    // to remove it.
    DeleteFileA(temp);
    g_translateFault = RecordedFileMessage(written, temp).GetString();
    return 1;
  }
  // The result is filled only here; after a failure it is still the empty string the translators
  // set at their start.
  std::snprintf(result, SCRIPT_TEMP_PATH, "%s", temp);
  return 0;
}

}  // namespace

int ScriptTranslateFile(const char* name, const char* folder, char result[SCRIPT_TEMP_PATH]) {
  result[0] = 0;
  g_translateFault.clear();
  std::string path = folder ? folder : "";
  // Folder "/s" and name "a.txt" give "/s/a.txt", with no second slash added for "/s/". A name
  // that begins with a slash stands alone, and an empty folder leaves the name as it is.
  if (!path.empty() && path.back() != '/' && name[0] != '/') path += '/';
  path = name[0] == '/' ? std::string(name) : path + name;
  CCommandHistory script(AutoMethodTypeInfo(), SCRIPT_NAME);
  CString message;
  if (ScriptFileRead(&script, path.c_str(), &message) != RECFILE_OK) {
    g_translateFault = message.GetString();
    return 1;
  }
  return WriteTranslation(&script, result);
}

int ScriptTranslateSource(const char* source, const char*, char result[SCRIPT_TEMP_PATH]) {
  result[0] = 0;
  g_translateFault.clear();
  CCommandHistory script(AutoMethodTypeInfo(), SCRIPT_NAME);
  ScriptTextError error;
  if (!ScriptReadText(&script, script.TypeInfo(), source ? source : "", &script.GetList(),
                      &error)) {
    char text[RES_STRING_MAX * 2];
    std::snprintf(text, sizeof text, ResLoadString(STR_LINE_FAULT), error.line,
                  ResLoadString(STR_NO_NAME), error.what.GetString());
    g_translateFault = text;
    return 1;
  }
  return WriteTranslation(&script, result);
}

const char* ScriptTranslateFault() { return g_translateFault.c_str(); }

int ScriptRunTranslated(HINSTANCE, HWND, const char*, const char* path) {
  // ScriptRunFile answers 1 for success, while this entry and its callers take 0 for success.
  return ScriptRunFile(path) ? 0 : 1;
}

int AutoSupportStartup(HWND mainWindow, const char* folder) {
  g_mainWindow = mainWindow;
  g_translateFault.clear();
  g_dialogFolder = folder ? folder : "";
  return 0;
}

int AutoSupportShutdown() { return 0; }

HWND AutoSupportWindow() { return g_mainWindow; }
const char* AutoSupportFolder() { return g_dialogFolder.c_str(); }

const char* AutoLoadString(UINT id) {
  static char buffers[2][256];
  static int next = 0;
  char* buffer = buffers[next];
  // Switches between 0 and 1, so the third result overwrites the first. A caller that needs a text
  // for longer has to copy it.
  next ^= 1;
  const char* text = ResLoadString(id);
  if (*text)
    std::snprintf(buffer, sizeof buffers[0], "%s", text);
  else
    std::snprintf(buffer, sizeof buffers[0], "String %u", id);
  return buffer;
}

int ScriptPlay(const char* name, const char* source, const char* folder) {
  char translated[SCRIPT_TEMP_PATH] = {};
  const int failed = name ? ScriptTranslateFile(name, folder, translated)
                          : ScriptTranslateSource(source, folder, translated);
  // There is no temporary file to delete on this path, as the translators remove their own when
  // writing fails. The message has two lines: what could not be played, then the translator's
  // fault.
  if (failed) {
    char shown[RES_STRING_MAX];
    if (name)
      std::snprintf(shown, sizeof shown, AutoLoadString(STR_CANNOT_PLAY), name);
    else
      std::snprintf(shown, sizeof shown, "%s", AutoLoadString(STR_NO_NAME));
    const std::string text = std::string(shown) + "\n" + ScriptTranslateFault();
    ReportMessageBox(g_mainWindow, text.c_str(), AutoLoadString(STR_CAPTION),
                     MB_OK | MB_ICONEXCLAMATION);
    return failed;
  }
  const int result = ScriptRunTranslated(AppGetInstance(), g_mainWindow, folder, translated);
  // The result is held in a local so that the file goes whether the run succeeded or not.
  DeleteFileA(translated);
  return result;
}
