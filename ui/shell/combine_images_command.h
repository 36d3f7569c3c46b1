// The Image menu's Combine Images: enabled for an editable document shown whole in colour mode
// 1, 2, 5 or 7; it runs the combine dialog that the effect dialogs install, on the document.
#pragma once
#include "platform/base/types.h"

class CImageDocument;
struct DocRecord;

inline constexpr UINT CMD_ID_COMBINE_IMAGES = 38900;  // ID_CMD_IMAGE_COMBINE

// The dialog over the record: true when it combined. By default there is none (false).
using CombineDialogRunner = bool (*)(DocRecord* record);
// Installs the runner; the one installed before.
CombineDialogRunner CombineImagesSetDialogRunner(CombineDialogRunner runner);

bool CombineImagesEnabled(CImageDocument* doc);
// The document command's update (code CN_UPDATE_COMMAND_UI) or run (CN_COMMAND): the current
// tool asked to end its interaction when the document is the active one, the dialog run, and
// after a combination the window, the mask panels, the status bar and the tool brought up to
// date. 1 for the id, 0 for any other.
int CombineImagesCommand(CImageDocument* doc, UINT id, int code, void* extra, int onlyAsk);
