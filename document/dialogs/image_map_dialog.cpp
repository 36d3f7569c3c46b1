#include "document/dialogs/image_map_dialog.h"

#include <string>

#include "document/dialogs/dialog_help.h"
#include "document/doc_hooks.h"
#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "io/import/options_step.h"
#include "platform/base/msgbox_codes.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/window.h"

namespace {

constexpr int DLG_IMAGE_MAP = 12181;
constexpr int ID_BASE_NAME = 10, ID_STYLE = 11, ID_CLIENT_KIND = 12, ID_MAP_NAME = 13,
              ID_USE_DEFAULT = 14, ID_DEFAULT_LINK = 15, ID_WITH_INFO = 16, ID_IMAGE_TYPE = 17,
              ID_DATE = 18, ID_SERVER_KIND = 19, ID_INFO_FIRST = 20, ID_INFO_SECOND = 21,
              ID_INFO_THIRD = 22;
constexpr UINT STR_STYLE_FIRST = 35080;  // ID_STR_IMAGE_MAP_STYLES: the names of styles 0 to 4
constexpr int STYLE_COUNT = 5;
constexpr int STYLE_SERVER_ONLY = 3;  // from here on the maps have no client-side file
constexpr UINT STR_NO_BASE_NAME = 1350, STR_NO_MAP_NAME = 1351;
constexpr int INFO_CONTROLS[] = {ID_INFO_FIRST, ID_INFO_THIRD, ID_SERVER_KIND, ID_DATE,
                                 ID_IMAGE_TYPE, ID_INFO_SECOND};

ImageMapOptions* OptionsOf(HWND dialog) {
  return reinterpret_cast<ImageMapOptions*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

std::string ItemText(HWND dialog, int id) {
  const int length = GetWindowTextLengthA(GetDlgItem(dialog, id));
  std::string text(size_t(length) + 1, '\0');
  GetDlgItemTextA(dialog, id, text.data(), length + 1);
  text.resize(std::char_traits<char>::length(text.c_str()));
  return text;
}

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
void Check(HWND dialog, int id, bool on) { CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }
int Style(HWND dialog) { return int(SendDlgItemMessageA(dialog, ID_STYLE, CB_GETCURSEL, 0, 0)); }

// The information texts and switches take input only while the information lines are on.
void EnableInfo(HWND dialog) {
  const BOOL on = Checked(dialog, ID_WITH_INFO) ? TRUE : FALSE;
  for (int id : INFO_CONTROLS) EnableWindow(GetDlgItem(dialog, id), on);
}

// A style with a client-side file always describes its kind there; without one the switch
// follows the map name.
bool ClientKindOf(int style, const std::string& mapName) {
  return style < STYLE_SERVER_ONLY || !mapName.empty();
}

void ApplyStyle(HWND dialog) {
  const int style = Style(dialog);
  if (style < 0 || style >= STYLE_COUNT) return;
  const bool client = style < STYLE_SERVER_ONLY;
  Check(dialog, ID_CLIENT_KIND, ClientKindOf(style, ItemText(dialog, ID_MAP_NAME)));
  EnableWindow(GetDlgItem(dialog, ID_CLIENT_KIND), client ? FALSE : TRUE);
}

// The dialog opens on the first style with the information lines off.
void StartValues(ImageMapOptions* o) {
  o->style = 0;
  o->withInfo = 0;
}

// The text that tells which name the files need, or 0: a base name, and a map name for a
// client-side file.
UINT MissingName(const ImageMapOptions& o) {
  if (o.baseName.empty()) return STR_NO_BASE_NAME;
  if (o.style < STYLE_SERVER_ONLY && o.mapName.empty()) return STR_NO_MAP_NAME;
  return 0;
}

void ShowValues(HWND dialog, const ImageMapOptions& o) {
  SetDlgItemTextA(dialog, ID_BASE_NAME, o.baseName.c_str());
  SetDlgItemTextA(dialog, ID_MAP_NAME, o.mapName.c_str());
  SetDlgItemTextA(dialog, ID_DEFAULT_LINK, o.defaultLink.c_str());
  SetDlgItemTextA(dialog, ID_INFO_FIRST, o.info[0].c_str());
  SetDlgItemTextA(dialog, ID_INFO_SECOND, o.info[1].c_str());
  SetDlgItemTextA(dialog, ID_INFO_THIRD, o.info[2].c_str());
  Check(dialog, ID_USE_DEFAULT, !o.defaultLink.empty());
  Check(dialog, ID_WITH_INFO, o.withInfo);
  Check(dialog, ID_DATE, o.withDate);
  Check(dialog, ID_IMAGE_TYPE, o.withImageType);
  Check(dialog, ID_SERVER_KIND, o.serverMapKind);
  SendDlgItemMessageA(dialog, ID_STYLE, CB_SETCURSEL, WPARAM(o.style), 0);
}

void ReadValues(HWND dialog, ImageMapOptions* o) {
  o->baseName = ItemText(dialog, ID_BASE_NAME);
  o->mapName = ItemText(dialog, ID_MAP_NAME);
  o->defaultLink = Checked(dialog, ID_USE_DEFAULT) ? ItemText(dialog, ID_DEFAULT_LINK) : "";
  o->info[0] = ItemText(dialog, ID_INFO_FIRST);
  o->info[1] = ItemText(dialog, ID_INFO_SECOND);
  o->info[2] = ItemText(dialog, ID_INFO_THIRD);
  o->withInfo = Checked(dialog, ID_WITH_INFO);
  o->withDate = Checked(dialog, ID_DATE);
  o->withImageType = Checked(dialog, ID_IMAGE_TYPE);
  o->clientMapKind = Checked(dialog, ID_CLIENT_KIND);
  o->serverMapKind = Checked(dialog, ID_SERVER_KIND);
  const int style = Style(dialog);
  o->style = style >= 0 && style < STYLE_COUNT ? style : 0;
}

// OK: the files need a base name, and a client-side file a map name. When one is missing the
// user either goes back to give it (OK) or abandons the maps (Cancel).
void Finish(HWND dialog) {
  ImageMapOptions* o = OptionsOf(dialog);
  ReadValues(dialog, o);
  const UINT missing = MissingName(*o);
  if (missing == 0) {
    EndDialog(dialog, IDOK);
    return;
  }
  if (DocHooksOf().msgOkCancel(ResLoadString(missing)) == IDCANCEL) EndDialog(dialog, IDCANCEL);
}

void Init(HWND dialog) {
  for (int i = 0; i < STYLE_COUNT; ++i)
    SendDlgItemMessageA(dialog, ID_STYLE, CB_ADDSTRING, 0,
                        LPARAM(ResLoadString(STR_STYLE_FIRST + UINT(i))));
  ShowValues(dialog, *OptionsOf(dialog));
  EnableInfo(dialog);
  ApplyStyle(dialog);
}

INT_PTR CALLBACK ImageMapDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  bool handled;
  const INT_PTR answer = DialogCommonMessage(dialog, message, wParam, lParam, DLG_IMAGE_MAP, &handled);
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    Init(dialog);
    return TRUE;
  }
  if (handled || message != WM_COMMAND) return answer;
  const int code = HIWORD(wParam);
  switch (LOWORD(wParam)) {
    case ID_WITH_INFO:
      if (code == BN_CLICKED) EnableInfo(dialog);
      return TRUE;
    case ID_STYLE:
      if (code == CBN_SELCHANGE) ApplyStyle(dialog);
      return TRUE;
    case ID_DEFAULT_LINK:
      if (code == EN_CHANGE) Check(dialog, ID_USE_DEFAULT, !ItemText(dialog, ID_DEFAULT_LINK).empty());
      return TRUE;
    case ID_MAP_NAME:
      if (code == EN_CHANGE && Style(dialog) >= STYLE_SERVER_ONLY)
        Check(dialog, ID_CLIENT_KIND, !ItemText(dialog, ID_MAP_NAME).empty());
      return TRUE;
    case IDOK:
      Finish(dialog);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

int ImageMapDialog(ImageMapOptions* options) {
  if (options == nullptr) return 0;
  StartValues(options);
  // With no one to answer, OK is taken on the values the dialog opens with. When a name is
  // missing there, the box that would send the user back to give it goes where the boxes of
  // such a run go, and the save goes on without maps.
  if (!FltOptionsMayAsk()) {
    options->clientMapKind = ClientKindOf(options->style, options->mapName);
    const UINT missing = MissingName(*options);
    if (missing == 0) return IDOK;
    DocHooksOf().msgOkCancel(ResLoadString(missing));
    return 0;
  }
  const INT_PTR result = DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(DLG_IMAGE_MAP),
                                         GetActiveWindow(), ImageMapDlgProc, LPARAM(options));
  return result == IDOK || result == IDCANCEL ? int(result) : 0;
}
