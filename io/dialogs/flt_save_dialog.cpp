/*
 * Runs the common save dialog with extra controls of its own and writes what the user confirms
 * into the request and the setup. The constructor fills the OPENFILENAMEA, DoModal shows the
 * dialog, and Hook finds the object for a window through g_running and hands messages to
 * OnMessage. A change of type goes through OnTypeChange to ApplyType, which refills the
 * sub-formats, the default extension and the overwrite question. On confirming,
 * FollowTypedExtension must accept the name before OnOk collects the controls. The new-shell form
 * learns of both events by WM_NOTIFY, the classic form by WM_COMMAND.
 */
#include "io/dialogs/flt_save_dialog.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "foundation/app_handles.h"
#include "foundation/memory/memory.h"
#include "foundation/res_string.h"
#include "io/dialogs/filter_settings.h"
#include "io/dialogs/format_info_dialog.h"
#include "io/filter/dialog_texts.h"
#include "io/export/save_dialog.h"
#include "io/filter/filter_api.h"
#include "io/filter/filter_manager.h"
#include "platform/base/paths.h"
#include "platform/controls/controls.h"
#include "platform/profile/profile.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/msgbox.h"
#include "platform/user/queue.h"
#include "platform/user/position.h"
#include "platform/user/window.h"

namespace {

// The dialogs running, by window (a window property holds only 32 bits).
std::map<HWND, CFltSaveDialog*> g_running;

constexpr int DLG_SAVE_NEW_SHELL = 24832, DLG_SAVE_CLASSIC = 24840;
constexpr int ID_SUB_FORMAT = 1138, ID_SUB_FORMAT_LABEL = 24853, ID_OPTION_TEXT = 60024,
              ID_NO_OPTIONS = 60031, ID_SECOND_BOX = 60044, ID_NOTE = 60045, ID_BACKUP = 60047,
              ID_OWN_OK = 60060, ID_OWN_CANCEL = 60061, ID_FORMAT_INFO = 60062;
// Hide read-only, help, hook, template, path must exist, no read-only return, long names;
// and the explorer form.
constexpr DWORD SAVE_FLAGS_CLASSIC = 0x208874;
constexpr DWORD SAVE_FLAGS_NEW_SHELL = SAVE_FLAGS_CLASSIC | OFN_EXPLORER;
constexpr UINT STR_SECTION = 24951, STR_KEY_LAST_SAVED = 24943, STR_KEY_LAST_FORMAT = 24976,
               STR_KEY_NO_OPTIONS = 24946, STR_KEY_BACKUP = 24949, STR_NOTE = 24932,
               STR_TYPE_CANNOT_HOLD = 35347;  // ID_STR_TYPE_CANNOT_HOLD
constexpr int NOTE_CHARS = 25;
// Length without the closing null; the buffer made in OnOk is one byte longer.
constexpr int OPTION_TEXT_BYTES = 260;
// Formats saved to without the overwrite question (they add to the file).
constexpr int32_t FORMAT_APPENDING[] = {1302, 1303};

// The option group of filter `index` in the blob: a count byte, then per option a 16-bit code
// and its text. Null past the blob's groups.
const uint8_t* OptionGroup(const FormatDialogList* list, int index) {
  const uint8_t* p = list->optionBlob;
  if (p == nullptr || index < 0 || index >= list->filterCount) return nullptr;
  // Groups carry no length or offset, so each earlier one is walked option by option. An option
  // with the text "24 Bit" takes 2 + 6 + 1 = 9 bytes.
  for (int g = 0; g < index; ++g) {
    // Read as a signed byte: a count of 128 or more turns negative and the group passes as empty,
    // as it does in FillSubFormats.
    int count = int8_t(*p++);
    for (; count > 0; --count) p += 2 + std::strlen(reinterpret_cast<const char*>(p + 2)) + 1;
  }
  return p;
}

}  // namespace

// The structure filled here holds bare pointers into m_file, m_folder, the setup and the list, so
// these must stay in place until DoModal returns. The setup's flags are copied to m_flagsGiven
// because OnOk overwrites them with its answer.
CFltSaveDialog::CFltSaveDialog(FormatDialogList* list, SaveDialogSetup* setup,
                               FilterRequest* request, HWND parent, const char* settingsPath,
                               bool newShell)
    : m_newShell(newShell), m_list(list), m_setup(setup), m_flagsGiven(setup->optionFlags),
      m_request(request), m_settingsPath(settingsPath ? settingsPath : "") {
  const std::string section = ResLoadString(STR_SECTION);
  const bool remembered = !m_settingsPath.empty();
  // A format of 0 means the caller has no wish: the remembered one is taken, else the first of the
  // list. The choice is written back into the setup.
  if (setup->formatId == 0) {
    const int32_t first = list->filterCount > 0 ? list->formatIds[0] : 0;
    setup->formatId = remembered ? int32_t(GetPrivateProfileIntA(
                                       section.c_str(), ResLoadString(STR_KEY_LAST_FORMAT),
                                       first, m_settingsPath.c_str()))
                                 : first;
  }
  // The dialog counts filters from 1, the list from 0. A format the list does not offer leaves the
  // first filter chosen.
  m_ofn.nFilterIndex = 1;
  bool found = false;
  for (int i = 0; i < list->filterCount; ++i)
    if (list->formatIds[i] == setup->formatId) {
      m_ofn.nFilterIndex = DWORD(i + 1);
      found = true;
      break;
    }
  m_file.assign(MAX_PATH, '\0');
  std::string name = PathFileName(setup->path);
  // The name gets the chosen filter's extension when it has none or when its format was not found.
  // It is cut at the first dot, so "scan.v2.tif" keeps only "scan" before the new extension. An
  // empty name stays empty instead of becoming a bare extension.
  if (!found || name.find('.') == std::string::npos) {
    name = name.substr(0, name.find('.'));
    if (!name.empty())
      name += FilterExtension(FilterPattern(list->filterString, list->filterCount, ChosenFilter()));
  }
  std::snprintf(m_file.data(), m_file.size(), "%s", name.c_str());
  m_folder = PathFolderOf(setup->path);
  // The folder comes from the setup's path, else from the file last saved, else from the list's
  // last folder; with none of them the common dialog picks its own.
  if (m_folder.empty() && remembered) {
    char last[MAX_PATH] = {};
    GetPrivateProfileStringA(section.c_str(), ResLoadString(STR_KEY_LAST_SAVED), "", last,
                             sizeof last, m_settingsPath.c_str());
    m_folder = PathFolderOf(last);
  }
  if (m_folder.empty() && list->lastFolder) m_folder = list->lastFolder;
  m_ofn.lStructSize = sizeof m_ofn;
  m_ofn.hwndOwner = parent;
  m_ofn.hInstance = AppGetResourceModule();
  m_ofn.lpTemplateName = MAKEINTRESOURCEA(newShell ? DLG_SAVE_NEW_SHELL : DLG_SAVE_CLASSIC);
  m_ofn.lpstrFilter = list->filterString;
  m_ofn.lpstrFile = m_file.data();
  m_ofn.nMaxFile = DWORD(m_file.size());
  m_ofn.lpstrInitialDir = m_folder.empty() ? nullptr : m_folder.c_str();
  m_ofn.lpstrTitle = setup->title[0] ? setup->title : nullptr;
  // The type's change at the start sets the overwrite question where the format asks it.
  m_ofn.Flags = newShell ? SAVE_FLAGS_NEW_SHELL : SAVE_FLAGS_CLASSIC;
  // Hook gets the object back from here at WM_INITDIALOG, before the window is in g_running.
  m_ofn.lCustData = LPARAM(this);
  m_ofn.lpfnHook = Hook;
}

int CFltSaveDialog::DoModal() {
  const BOOL chosen = GetSaveFileNameA(&m_ofn);
  // Drops an entry that WM_DESTROY did not remove, so that a later window with the same handle
  // cannot lead to this object.
  std::erase_if(g_running, [this](const auto& entry) { return entry.second == this; });
  if (!chosen) {
    m_request->errorCode = CommDlgExtendedError();
    m_setup->optionFlags = m_flagsGiven;  // an OK refused on the way changed nothing
    return IDCANCEL;
  }
  return IDOK;
}

// In the new-shell form the template is a child of the common dialog, so the name field, the type
// list and the real OK belong to the parent. The controls of the template itself are reached
// through the dialog handle in both forms.
HWND CFltSaveDialog::Outer(HWND dialog) const { return m_newShell ? GetParent(dialog) : dialog; }

UINT_PTR CALLBACK CFltSaveDialog::Hook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<CFltSaveDialog*>(reinterpret_cast<OPENFILENAMEA*>(lParam)->lCustData);
    g_running[dialog] = self;
    self->OnInitDialog(dialog);
    return TRUE;
  }
  const auto running = g_running.find(dialog);
  // Messages that arrive before WM_INITDIALOG, or after WM_DESTROY, have no object and get the
  // default handling.
  if (running == g_running.end()) return 0;
  CFltSaveDialog* self = running->second;
  // The object's pointer was taken out first, since erasing ends the iterator; the message itself
  // is still passed on.
  if (message == WM_DESTROY) g_running.erase(running);
  return self->OnMessage(dialog, message, wParam, lParam);
}

UINT_PTR CFltSaveDialog::OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY && m_newShell) {
    const UINT code = reinterpret_cast<const NMHDR*>(lParam)->code;
    if (code == CDN_TYPECHANGE) {
      // Refilling the sub-formats selects the first entry, so the setup's option is put back
      // afterwards, and only at the first notification. Later changes of type keep the first
      // entry, as the old position means nothing in another type's list.
      OnTypeChange(dialog);
      if (!m_typeSeen)
        SendDlgItemMessageA(dialog, ID_SUB_FORMAT, CB_SETCURSEL, WPARAM(m_setup->option), 0);
      m_typeSeen = true;
    }
    if (code == CDN_FILEOK) {
      // A refused name keeps the dialog open.
      if (!FollowTypedExtension(dialog)) {
        // The answer to a WM_NOTIFY goes through DWLP_MSGRESULT; the return value only says that
        // the message was handled. Without this line the dialog would close on the refused name.
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 1);
        return 1;
      }
      OnOk(dialog);
    }
    return 0;
  }
  if (message != WM_COMMAND) return 0;
  if (LOWORD(wParam) == ID_FILTER_SETTINGS && HIWORD(wParam) == BN_CLICKED) {
    ShowFilterSettingsSheet(Outer(dialog));
    return 1;
  }
  if (LOWORD(wParam) == ID_FORMAT_INFO) {
    const int index = ChosenFilter();
    CFormatInfoDlg(index >= 0 && index < m_list->filterCount ? m_list->formatIds[index] : 0, dialog)
        .DoModal();
    return 1;
  }
  if (m_newShell) {
    // Our own OK and Cancel stand for the common dialog's, which are hidden.
    if (LOWORD(wParam) == ID_OWN_OK || LOWORD(wParam) == ID_OWN_CANCEL)
      PostMessageA(Outer(dialog), WM_COMMAND, LOWORD(wParam) == ID_OWN_OK ? IDOK : IDCANCEL, 0);
    return 0;
  }
  if (LOWORD(wParam) == cmb1 && HIWORD(wParam) == CBN_SELCHANGE) {
    // The list box counts from 0, nFilterIndex from 1: the third type, selection 2, gives 3. It is
    // set before OnTypeChange, which works from the chosen filter.
    m_ofn.nFilterIndex = DWORD(SendDlgItemMessageA(dialog, cmb1, CB_GETCURSEL, 0, 0) + 1);
    OnTypeChange(dialog);
  }
  // OnOk runs before the common dialog has done its own checks, which can still keep the dialog
  // open. It can therefore run several times for one dialog.
  if (LOWORD(wParam) == IDOK) {
    if (!FollowTypedExtension(dialog)) return 1;  // the dialog stays
    OnOk(dialog);
  }
  return 0;  // the common dialog goes on with the message
}

void CFltSaveDialog::FillSubFormats(HWND dialog) {
  SendDlgItemMessageA(dialog, ID_SUB_FORMAT, CB_RESETCONTENT, 0, 0);
  int added = 0;
  if (const uint8_t* p = OptionGroup(m_list, ChosenFilter())) {
    for (int count = int8_t(*p++); count > 0; --count) {
      const uint16_t code = uint16_t(p[0] | p[1] << 8);
      const char* text = reinterpret_cast<const char*>(p + 2);
      // An option is listed when its code shares a bit with the mask: with mask 0x18 a code of
      // 0x10 is listed and 0x40 is left out. The setup's option is thus a position in the filled
      // list, not in the blob's group.
      if (code & m_setup->formatMask) {
        SendDlgItemMessageA(dialog, ID_SUB_FORMAT, CB_ADDSTRING, 0, LPARAM(text));
        ++added;
      }
      p += 2 + std::strlen(text) + 1;
    }
  }
  // With nothing listed this selects nothing, and OnOk then stores option 0.
  SendDlgItemMessageA(dialog, ID_SUB_FORMAT, CB_SETCURSEL, 0, 0);
  for (int id : {ID_SUB_FORMAT, ID_SUB_FORMAT_LABEL})
    EnableWindow(GetDlgItem(dialog, id), added != 1);
}

int CFltSaveDialog::Remembered(UINT key) const {
  if (m_settingsPath.empty()) return 0;
  return int(GetPrivateProfileIntA(ResLoadString(STR_SECTION), ResLoadString(key), 0,
                                   m_settingsPath.c_str()));
}

void CFltSaveDialog::Remember(UINT key, bool on) const {
  // SAVE_DLG_NO_REMEMBER stops only the writing; Remembered still reads the values stored earlier.
  if (m_settingsPath.empty() || (m_flagsGiven & SAVE_DLG_NO_REMEMBER)) return;
  WritePrivateProfileStringA(ResLoadString(STR_SECTION), ResLoadString(key), on ? "1" : "0",
                             m_settingsPath.c_str());
}

void CFltSaveDialog::OnInitDialog(HWND dialog) {
  const uint32_t flags = m_flagsGiven;
  if (flags & SAVE_DLG_NOTE) {
    char note[NOTE_CHARS + 1];
    std::snprintf(note, sizeof note, "%s", ResLoadString(STR_NOTE));
    SetDlgItemTextA(dialog, ID_NOTE, note);
  }
  ShowWindow(GetDlgItem(dialog, ID_SECOND_BOX), (flags & SAVE_DLG_SECOND_BOX) ? SW_SHOW : SW_HIDE);
  // A box that is hidden is also left unticked, whatever the ticked flag says.
  CheckDlgButton(dialog, ID_SECOND_BOX,
                 (flags & SAVE_DLG_SECOND_BOX) && (flags & SAVE_DLG_SECOND_TICKED) ? BST_CHECKED
                                                                                  : BST_UNCHECKED);
  ShowWindow(GetDlgItem(dialog, ID_BACKUP), (flags & SAVE_DLG_BACKUP) ? SW_SHOW : SW_HIDE);
  ShowWindow(GetDlgItem(dialog, ID_FILTER_SETTINGS), FilterSettingsAvailable() ? SW_SHOW : SW_HIDE);
  CheckDlgButton(dialog, ID_BACKUP,
                 (flags & SAVE_DLG_BACKUP) && Remembered(STR_KEY_BACKUP) ? BST_CHECKED
                                                                         : BST_UNCHECKED);
  CheckDlgButton(dialog, ID_NO_OPTIONS, Remembered(STR_KEY_NO_OPTIONS) ? BST_CHECKED : BST_UNCHECKED);
  if (m_newShell) {
    // The common dialog tells of the type once it is up; our buttons stand for its own.
    for (int id : {IDOK, IDCANCEL, pshHelp}) SendMessageA(Outer(dialog), CDM_HIDECONTROL, WPARAM(id), 0);
    return;
  }
  // The classic form gets no notification of its first type, so the type is applied here. The
  // setup's option follows, because filling the list selects its first entry.
  OnTypeChange(dialog);
  SendDlgItemMessageA(dialog, ID_SUB_FORMAT, CB_SETCURSEL, WPARAM(m_setup->option), 0);
}

// Asks the filter itself by beginning a write on a request that holds nothing but the format. The
// filter answers in flags2, which counts only when the begin succeeded; an error text is freed
// either way.
bool CFltSaveDialog::TakesOptionText() const {
  const int index = ChosenFilter();
  if (index < 0 || index >= m_list->filterCount) return false;
  FilterRequest request = {};
  request.size = sizeof request;
  request.formatId = m_list->formatIds[index];
  const bool takes = FltWriteBegin(&request) && (request.flags2 & FWC_OPTION_TEXT);
  MemFree(request.errorText);
  return takes;
}

void CFltSaveDialog::OnTypeChange(HWND dialog) {
  // Comes first because it sets m_extension, which the name is given below.
  ApplyType(dialog);
  char name[MAX_PATH] = {};
  GetDlgItemTextA(Outer(dialog), edt1, name, sizeof name);
  std::string text = name[0] ? name : m_file.data();
  // The name is cut at its first dot, so "scan.v2.tif" becomes "scan.jpg" for a type with the
  // extension jpg. A name without a dot is left as typed, and so is any name when the type has no
  // extension.
  if (const size_t dot = text.find('.'); dot != std::string::npos && !m_extension.empty())
    text = text.substr(0, dot) + "." + m_extension;
  // Kept in m_file too, which stands in for the field when a later change of type finds it empty.
  std::snprintf(m_file.data(), m_file.size(), "%s", text.c_str());
  SetDlgItemTextA(Outer(dialog), edt1, m_file.data());
}

// Answers false only for a name whose format is known but cannot hold the image; the callers then
// keep the dialog open. The format found for an earlier try is cleared first, so a corrected name
// does not inherit it.
bool CFltSaveDialog::FollowTypedExtension(HWND dialog) {
  m_typedFormat = 0;
  char typed[MAX_PATH] = {};
  GetDlgItemTextA(Outer(dialog), edt1, typed, sizeof typed);
  const char* name = PathFileName(typed);
  auto holds = [&](int index) {
    return PatternsHoldExtensionOf(FilterPattern(m_list->filterString, m_list->filterCount, index), name);
  };
  // A name without a dot, or with an extension the chosen type already holds, changes nothing.
  // This test comes before the search, so a type sharing the extension with an earlier one in the
  // list is not replaced by it.
  if (std::strrchr(name, '.') == nullptr || holds(ChosenFilter())) return true;
  for (int i = 0; i < m_list->filterCount; ++i)
    if (holds(i)) {
      // The option text was typed for the type left.
      SetDlgItemTextA(dialog, ID_OPTION_TEXT, "");
      // CB_SETCURSEL sends no CBN_SELCHANGE, so the filter index and the type's settings are
      // brought up to date by hand.
      SendDlgItemMessageA(Outer(dialog), cmb1, CB_SETCURSEL, WPARAM(i), 0);
      m_ofn.nFilterIndex = DWORD(i + 1);
      // Not OnTypeChange, which would rewrite the typed name: "a.jpeg" would turn into "a.jpg"
      // where jpg is the type's extension.
      ApplyType(dialog);
      return true;
    }
  // A format the list does not offer: saved in it when it can hold the image (the user hid
  // it from the lists), refused by its name when it cannot; an extension no format has keeps
  // the chosen type.
  const FormatEntry* unfit = nullptr;
  m_typedFormat = FltGetManager()->FormatForTypedName(name, m_setup->formatMask, &unfit);
  if (m_typedFormat || unfit == nullptr) return true;
  const std::string format = ResLoadString(STR_TYPE_CANNOT_HOLD);
  const char* type = unfit->saveName ? unfit->saveName : "";
  std::string text(format.size() + std::strlen(name) + std::strlen(type) + 1, '\0');
  std::snprintf(text.data(), text.size(), format.c_str(), name, type);
  MessageBoxA(Outer(dialog), text.c_str(), m_setup->title, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

void CFltSaveDialog::ApplyType(HWND dialog) {
  FillSubFormats(dialog);
  const std::string extension =
      FilterExtension(FilterPattern(m_list->filterString, m_list->filterCount, ChosenFilter()));
  // The extension comes with its dot, ".tif", while the default extension is wanted without it,
  // "tif".
  m_extension = extension.empty() ? "" : extension.substr(1);
  // Set anew at each change, since assigning m_extension may move its characters.
  m_ofn.lpstrDefExt = m_extension.empty() ? nullptr : m_extension.c_str();
  EnableWindow(GetDlgItem(dialog, ID_OPTION_TEXT), TakesOptionText());
  const int index = ChosenFilter();
  const int32_t format = index >= 0 && index < m_list->filterCount ? m_list->formatIds[index] : 0;
  // The overwrite flag is set as well as cleared below, because the user can switch from an
  // appending format to another and back.
  bool appending = false;
  for (int32_t id : FORMAT_APPENDING) appending = appending || id == format;
  if (appending)
    m_ofn.Flags &= ~DWORD(OFN_OVERWRITEPROMPT);
  else
    m_ofn.Flags |= OFN_OVERWRITEPROMPT;
}

void CFltSaveDialog::OnOk(HWND dialog) {
  const bool noOptions = IsDlgButtonChecked(dialog, ID_NO_OPTIONS) == BST_CHECKED;
  if (noOptions) m_request->flags |= FRQ_NO_DIALOG;
  Remember(STR_KEY_NO_OPTIONS, noOptions);
  // The flags answer with the boxes that were shown and ticked; every other bit is cleared.
  const uint32_t given = m_flagsGiven;
  // From here the field holds the answer, so the flags asked for are read from the copy.
  m_setup->optionFlags = 0;
  if ((given & SAVE_DLG_SECOND_BOX) && IsDlgButtonChecked(dialog, ID_SECOND_BOX) == BST_CHECKED)
    m_setup->optionFlags |= SAVE_DLG_SECOND_BOX;
  if (given & SAVE_DLG_BACKUP) {
    const bool backup = IsDlgButtonChecked(dialog, ID_BACKUP) == BST_CHECKED;
    if (backup) m_setup->optionFlags |= SAVE_DLG_BACKUP;
    Remember(STR_KEY_BACKUP, backup);
  }
  if (IsWindowEnabled(GetDlgItem(dialog, ID_OPTION_TEXT)) && TakesOptionText()) {
    // A buffer from the caller or from an earlier OK is used again, and so must hold
    // OPTION_TEXT_BYTES + 1 bytes.
    if (m_request->optionText == nullptr)
      m_request->optionText = static_cast<char*>(MemCalloc(OPTION_TEXT_BYTES + 1, 1));
    if (m_request->optionText)
      GetDlgItemTextA(dialog, ID_OPTION_TEXT, m_request->optionText, OPTION_TEXT_BYTES + 1);
  }
  const int chosen = int(SendDlgItemMessageA(dialog, ID_SUB_FORMAT, CB_GETCURSEL, 0, 0));
  // No selection is reported as -1 and stored as the first option.
  m_setup->option = chosen < 0 ? 0 : chosen;
  // An earlier OK, or the caller, may have left a text here.
  MemFree(m_request->subFormatText);
  m_request->subFormatText = static_cast<char*>(MemCalloc(MAX_PATH, 1));
  // The buffer is zeroed, so the text stays empty when nothing is selected or the entry is too
  // long. CB_GETLBTEXT takes no buffer size, hence the length test: with MAX_PATH at 260, 259
  // characters and the closing null just fit.
  if (m_request->subFormatText && chosen >= 0 &&
      SendDlgItemMessageA(dialog, ID_SUB_FORMAT, CB_GETLBTEXTLEN, WPARAM(chosen), 0) < MAX_PATH)
    SendDlgItemMessageA(dialog, ID_SUB_FORMAT, CB_GETLBTEXT, WPARAM(chosen),
                        LPARAM(m_request->subFormatText));
}
