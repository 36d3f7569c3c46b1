// The layout store: each kind of layout (toolbars, pane bar, menus) is one stream, in a file of
// its own under the settings folder's layouts/ or as a built-in resource of type 21504. A
// stream opens with its header checked or written; the archive returned, with its file, is the
// caller's until LayoutCloseStream frees both. A layout file is written beside the old one and
// renamed over it when complete, so a failed save keeps the old file.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "framework/core/archive.h"
#include "framework/core/file.h"
#include "platform/rc/layout_stream.h"

inline constexpr uint32_t LAYOUT_KEY_MENUS = RC_LAYOUT_MENU_KEY;
inline constexpr uint32_t LAYOUT_KEY_TOOLBARS = 482956630;
inline constexpr uint32_t LAYOUT_KEY_PANEBAR = 935762023;
inline constexpr UINT LAYOUT_RESOURCE_TYPE = RC_LAYOUT_TYPE;
inline constexpr int LAYOUT_VERSION_CURRENT = 30;

inline constexpr UINT LAYOUT_STR_APPLICATION = RC_LAYOUT_APPLICATION_STRING;
inline constexpr const char* LAYOUT_PRODUCT = RC_LAYOUT_PRODUCT;
inline constexpr const char LAYOUT_FOLDER[] = "layouts/";
inline constexpr const char LAYOUT_EXTENSION[] = "lyt";
// The toolbar and pane-bar streams: their names and the base names of their files.
inline constexpr const char LAYOUT_TOOLBAR_STREAM[] = "Toolbars";
inline constexpr const char LAYOUT_TOOLBAR_FILE[] = "toolbars";
inline constexpr const char LAYOUT_PANEBAR_STREAM[] = "Pane bar";
inline constexpr const char LAYOUT_PANEBAR_FILE[] = "panebar";

// The messages of the store: the file cannot be opened, the stream is not the one asked for or
// is damaged, the file is read-only, the version is unknown; the endings and captions of
// loading and storing, and the file argument.
inline constexpr UINT LAYOUT_STR_OPEN_FAILED = 21778;
inline constexpr UINT LAYOUT_STR_BAD_STREAM = 21779;
inline constexpr UINT LAYOUT_STR_READ_ONLY = 21780;
inline constexpr UINT LAYOUT_STR_BAD_VERSION = 21781;
inline constexpr UINT LAYOUT_STR_LOAD_ENDING = 21782;
inline constexpr UINT LAYOUT_STR_LOAD_READ_ONLY_ENDING = 21783;
inline constexpr UINT LAYOUT_STR_STORE_ENDING = 21784;
inline constexpr UINT LAYOUT_STR_LOAD_CAPTION = 21785;
inline constexpr UINT LAYOUT_STR_STORE_CAPTION = 21786;
inline constexpr UINT LAYOUT_STR_FILE = 21787;

// The version of the toolbar or pane-bar stream being read; 30 between reads.
extern int g_layoutVersion;

// 5 → 0, 12 → 1, 20 → 2, 30 → 3; -1 for any other version.
int LayoutVersionIndex(int version);

// The file of a layout stream: the settings folder's layouts/<baseName>.<extension>, the
// store's extension when `extension` is null or empty.
CString LayoutFilePath(const char* baseName, const char* extension);

// The file of a stream being read, or the new file beside the old one being written.
class CLayoutFile : public CFile {
 public:
  CString targetPath;   // the layout file itself
  bool storing = false;
};

// Opens the layout file into `file`. Loading: false without a message when there is none;
// a read-only file gives 21780 and is read. Storing: a read-only file gives 21780 and false;
// otherwise a new file in the same folder is opened, which LayoutCloseStream renames over the
// layout file. A failed open gives 21778 and false.
bool LayoutOpenFile(CLayoutFile* file, bool loading, const char* baseName, const char* extension);
// The layout file opened, an archive over it and the header checked (loading; `version` gets
// the version read) or written (storing `version`); null after any failure, nothing left open.
CArchive* LayoutOpenFileStream(bool loading, const char* streamName, uint32_t key, int& version,
                               const char* baseName, const char* extension);
// The built-in layout resource `resourceId` of the resource module, its header checked;
// `version` gets the version read. Null without a message when the resource is missing.
CArchive* LayoutOpenResourceStream(const char* streamName, uint32_t key, int& version,
                                   UINT resourceId);
// Storing: writes the header and returns `version`. Loading: reads it and returns the version
// (unsigned 16 bits) when the application title, the stream name and the key match; else
// shows 21779 naming the stream and returns -1.
int LayoutStreamHeader(CArchive& ar, const char* streamName, uint32_t key, int version);
// A whole stream in memory, as a built-in layout holds it: the header of `version`, then what
// `writeBody` writes. False when the writing raised (`bytes` then empty).
bool LayoutStreamBytes(const char* streamName, uint32_t key, int version,
                       const std::function<void(CArchive&)>& writeBody, std::vector<uint8_t>* bytes);
// Flushes and frees the archive and its file; a stream being stored is renamed over the
// layout file then. False when writing failed (21778 shown, the old file kept). Null is
// accepted.
bool LayoutCloseStream(CArchive* ar);
// Frees a stream being stored without finishing it: 21778 is shown and the old file kept.
void LayoutAbortStream(CArchive* ar);
// The store's message box: string `messageId` with the file argument (string 21787 with
// `path`, or the stream name without a path), the ending and caption of the direction.
void LayoutReportError(const char* path, const char* streamName, bool loading, UINT messageId);

// `hook` receives each message text and caption instead of a box (tests, and the batch, where
// no one answers a box; null: boxes again); the hook before.
using LayoutReportHook = void (*)(const char* text, const char* caption);
LayoutReportHook LayoutSetReportHook(LayoutReportHook hook);

// The toolbar stream of the user's file: storing writes version 30; loading accepts 5, 12, 20
// and 30 (21781 for another, and null) and sets g_layoutVersion to the version found.
CArchive* ToolbarStreamOpen(bool loading);
// Sets g_layoutVersion back to 30 and closes the stream.
bool ToolbarStreamClose(CArchive* ar);
