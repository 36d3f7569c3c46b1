/*
 * Shows a printer's device mode and device capabilities as a tree with one root per section. The
 * dialog works on a clone of the caller's job, kept in DWLP_USER and freed on WM_DESTROY, so
 * choosing another printer here leaves the caller's job alone. Each fill of the tree builds a
 * temporary report: section writers put text lines and flags into it, and the flagged lines are
 * then inserted under their section's root. Choosing a printer moves the clone to it, empties the
 * tree and fills it again.
 */
#include "print/ui/printer_info_dialog.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "foundation/app_handles.h"
#include "foundation/memory/mem_block.h"
#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/ui_resources.h"
#include "platform/base/codepage.h"
#include "platform/base/msgbox_codes.h"
#include "platform/comctl/treeview.h"
#include "platform/controls/controls.h"
#include "platform/gdi/dc.h"
#include "platform/print/dev_mode.h"
#include "platform/user/dialog.h"
#include "platform/user/messages.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "print/print_job.h"
#include "print/print_strings.h"
#include "print/printer_caps.h"
#include "print/printer_list.h"

namespace {

constexpr int ID_HELP_BUTTON = 9;
// OK, cancel, lack of memory and a missing tree view class all end with this value, so it tells
// the caller nothing about which happened.
constexpr INT_PTR RESULT_CLOSED = 2;
// The limit applies to each section separately, and section roots are not counted.
constexpr int MAX_TREE_LINES = 65;


// Section titles, in section order.
constexpr UINT SECTION_TITLES[PRN_INFO_SECTIONS] = {13313, 13380, 13421, 13424, 13437, 13448, 13457, 13466};
// These values index both SECTION_TITLES and the report's rows, so the two orders must agree:
// SEC_CLIPPING is 2 and its title is 13421.
enum : int { SEC_DEVICE_MODE, SEC_CAPS, SEC_CLIPPING, SEC_RASTER, SEC_CURVES, SEC_LINES, SEC_POLYGONS, SEC_TEXT };

// Labels and value names of the device mode section.
enum : UINT {
  // A name without a number takes the previous one plus 1, so inserting a name shifts the string
  // ids after it up to the next explicit number. The explicit numbers step over ids without a name
  // of their own.
  STR_DEVICE_NAME = 13314, STR_SPEC_VERSION, STR_DRIVER_VERSION, STR_SIZE, STR_DRIVER_EXTRA,
  STR_FIELDS, STR_ORIENTATION, STR_PORTRAIT, STR_LANDSCAPE, STR_PAPER_SIZE, STR_PAPER_LENGTH,
  STR_PAPER_WIDTH, STR_SCALE, STR_COPIES, STR_DEFAULT_SOURCE, STR_PRINT_QUALITY,
  // The four qualities take 13330 to 13333, which is why STR_COLOR restarts at 13334.
  STR_QUALITY_HIGH,  // then medium, low, draft (-4 to -1)
  STR_COLOR = 13334, STR_COLOR_COLOR, STR_COLOR_MONOCHROME, STR_DUPLEX, STR_SIMPLEX,
  STR_DUPLEX_HORIZONTAL, STR_DUPLEX_VERTICAL,
  STR_Y_RESOLUTION = 13344, STR_TT_OPTION, STR_TT_FIRST,  // then the options 2 and 3
  STR_COLLATE = 13349, STR_COLLATE_TRUE, STR_COLLATE_FALSE, STR_FORM_NAME, STR_LOG_PIXELS,
  STR_BITS_PER_PEL, STR_PELS_WIDTH, STR_PELS_HEIGHT, STR_DISPLAY_FLAGS, STR_INTERLACED,
  STR_DISPLAY_FREQUENCY = 13360,
};
// Labels of the capabilities section.
enum : UINT {
  STR_KIND = 13381, STR_POSTSCRIPT_PRINTER, STR_OTHER_PRINTER, STR_TECHNOLOGY,
  // Takes 13385 to 13391, just below the first size label; technology 2 is named by 13387.
  STR_TECHNOLOGY_FIRST,  // the seven technologies 0 to 6
  STR_CLIPS = 13422,
};
constexpr int TECHNOLOGIES = 7;

// A capability and its label.
struct CapsLine {
  int index;
  UINT label;
};
// Lines appear in the tree in table order.
constexpr CapsLine SIZE_LINES[] = {
    {HORZSIZE, 13392}, {VERTSIZE, 13393}, {HORZRES, 13394}, {VERTRES, 13395}, {LOGPIXELSX, 13396},
    {LOGPIXELSY, 13397}, {BITSPIXEL, 13398}, {PLANES, 13399}, {NUMBRUSHES, 13400}, {NUMPENS, 13401},
    {NUMFONTS, 13402}, {NUMCOLORS, 13403}, {ASPECTX, 13404}, {ASPECTY, 13405}, {ASPECTXY, 13406},
    {PDEVICESIZE, 13407}};
// Kept apart because these lines are written only for a device that reports RC_PALETTE.
constexpr CapsLine PALETTE_LINES[] = {{SIZEPALETTE, 13408}, {NUMRESERVED, 13409}, {COLORRES, 13410}};
constexpr CapsLine PAPER_LINES[] = {
    {PHYSICALWIDTH, 13411}, {PHYSICALHEIGHT, 13412}, {PHYSICALOFFSETX, 13413},
    {PHYSICALOFFSETY, 13414}, {SCALINGFACTORX, 13415}, {SCALINGFACTORY, 13416},
    {VREFRESH, 13417}, {DESKTOPHORZRES, 13418}, {DESKTOPVERTRES, 13419},
    {BLTALIGNMENT, 13420}};

// A capability bit and its label; the sections of bit lists, each with its capability.
struct CapsBit {
  int bit;
  UINT label;
};
constexpr CapsBit RASTER_BITS[] = {
    {RC_BANDING, 13425}, {RC_BITBLT, 13426}, {RC_BITMAP64, 13427}, {RC_DI_BITMAP, 13428},
    {RC_DIBTODEV, 13429}, {RC_FLOODFILL, 13430}, {RC_GDI20_OUTPUT, 13431}, {RC_PALETTE, 13432},
    {RC_SCALING, 13433}, {RC_STRETCHBLT, 13434}, {RC_STRETCHDIB, 13435}};
constexpr CapsBit CURVE_BITS[] = {{0x1, 13438}, {0x2, 13439}, {0x4, 13440}, {0x8, 13441}, {0x10, 13442},
                                  {0x20, 13443}, {0x40, 13444}, {0x80, 13445}, {0x100, 13446}};
constexpr CapsBit LINE_BITS[] = {{0x2, 13449}, {0x4, 13450}, {0x8, 13451}, {0x10, 13452},
                                 {0x20, 13453}, {0x40, 13454}, {0x80, 13455}};
constexpr CapsBit POLYGON_BITS[] = {{0x1, 13458}, {0x2, 13459}, {0x4, 13460}, {0x8, 13461},
                                    {0x10, 13462}, {0x20, 13463}, {0x40, 13464}, {0x80, 13465}};
// The labels are not consecutive (0x8 has 13470, 0x10 has 13472), so a label cannot be computed
// from the bit's position.
constexpr CapsBit TEXT_BITS[] = {
    {0x1, 13467}, {0x2, 13468}, {0x4, 13469}, {0x8, 13470}, {0x10, 13472}, {0x20, 13473},
    {0x40, 13474}, {0x80, 13475}, {0x100, 13476}, {0x200, 13477}, {0x400, 13478}, {0x800, 13479},
    {0x1000, 13480}, {0x2000, 13481}, {0x4000, 13482}, {0x8000, 13483}, {0x10000, 13484}};
struct BitSection {
  // `section` is the row in the report, `index` the capability passed to GetDeviceCaps; mixing
  // them up would still compile, as both are int.
  int section, index;
  const CapsBit* bits;
  // Needed because `bits` is a bare pointer that no longer knows its array's length.
  size_t count;
};
constexpr BitSection BIT_SECTIONS[] = {
    {SEC_RASTER, RASTERCAPS, RASTER_BITS, std::size(RASTER_BITS)},
    {SEC_CURVES, CURVECAPS, CURVE_BITS, std::size(CURVE_BITS)},
    {SEC_LINES, LINECAPS, LINE_BITS, std::size(LINE_BITS)},
    {SEC_POLYGONS, POLYGONALCAPS, POLYGON_BITS, std::size(POLYGON_BITS)},
    {SEC_TEXT, TEXTCAPS, TEXT_BITS, std::size(TEXT_BITS)},
};

// The lines of one section as they are written.
class SectionWriter {
 public:
  // Nothing is written to the flag table until the destructor runs, so a writer must go out of
  // scope before its section of the report is read. Use one writer per section: a second would
  // start again at the first line and overwrite it.
  SectionWriter(PrinterInfoReport* report, int section) : report_(report), section_(section) {}
  ~SectionWriter() {
    int32_t* table = report_->table[section_];
    // Entry 0 belongs to the section itself, so the flag of line n is at n + 1 and the table needs
    // PRN_INFO_LINES + 1 entries. After three lines, entries 1 to 3 are 1 and the rest 0.
    table[0] = 1;
    for (int i = 1; i <= PRN_INFO_LINES; ++i) table[i] = i <= count_;
  }
  void Label(UINT label) { Line(label, nullptr); }
  void Text(UINT label, const char* value, int bytes) {
    char text[PRN_INFO_LINE_BYTES];
    // The precision stops the read at `bytes`, because a name that fills its fixed array in the
    // device mode may have no terminating null.
    std::snprintf(text, sizeof text, "%.*s", bytes, value);
    Line(label, text);
  }
  void Number(UINT label, long value) {
    // Room for the longest 64-bit value: a sign, 19 digits and the null make 21 bytes.
    char text[24];
    std::snprintf(text, sizeof text, "%ld", value);
    Line(label, text);
  }
  void Name(UINT label, UINT name) {
    char text[PRN_INFO_LINE_BYTES];
    // Copied before Line loads the label, so the value does not depend on the string ResLoadString
    // returned staying valid through a second call.
    lstrcpynA(text, ResLoadString(name), sizeof text);
    Line(label, text);
  }

 private:
  void Line(UINT label, const char* value) {
    // Lines beyond the report's capacity are dropped silently, which keeps count_ within the row.
    if (count_ == PRN_INFO_LINES) return;
    char* line = report_->lines[section_][count_++];
    std::string text = ResLoadString(label);
    if (value) text = text + " " + value;
    // A label and value too long together are cut to the line size, always with a terminating
    // null.
    lstrcpynA(line, text.c_str(), PRN_INFO_LINE_BYTES);
  }

  PrinterInfoReport* report_;
  int section_;
  int count_ = 0;
};

// Writes the device name, versions, sizes and the field mask unconditionally; each later member
// only when its bit in dmFields says the driver filled it in.
void DeviceModeLines(const DEVMODEA& dm, SectionWriter& out) {
  const DWORD f = dm.dmFields;
  out.Text(STR_DEVICE_NAME, dm.dmDeviceName, CCHDEVICENAME);
  out.Number(STR_SPEC_VERSION, dm.dmSpecVersion);
  out.Number(STR_DRIVER_VERSION, dm.dmDriverVersion);
  out.Number(STR_SIZE, dm.dmSize);
  out.Number(STR_DRIVER_EXTRA, dm.dmDriverExtra);
  out.Number(STR_FIELDS, long(f));
  if (f & DM_ORIENTATION) {
    // An orientation other than the two named ones is shown as its number.
    if (dm.dmOrientation == DMORIENT_PORTRAIT) out.Name(STR_ORIENTATION, STR_PORTRAIT);
    else if (dm.dmOrientation == DMORIENT_LANDSCAPE) out.Name(STR_ORIENTATION, STR_LANDSCAPE);
    else out.Number(STR_ORIENTATION, dm.dmOrientation);
  }
  if (f & DM_PAPERSIZE) out.Number(STR_PAPER_SIZE, dm.dmPaperSize);
  if (f & DM_PAPERLENGTH) out.Number(STR_PAPER_LENGTH, dm.dmPaperLength);
  if (f & DM_PAPERWIDTH) out.Number(STR_PAPER_WIDTH, dm.dmPaperWidth);
  if (f & DM_SCALE) out.Number(STR_SCALE, dm.dmScale);
  if (f & DM_COPIES) out.Number(STR_COPIES, dm.dmCopies);
  if (f & DM_DEFAULTSOURCE) out.Number(STR_DEFAULT_SOURCE, dm.dmDefaultSource);
  if (f & DM_PRINTQUALITY) {
    // Negative values are the named qualities: -3 less DMRES_HIGH (-4) gives 1, the second name,
    // 13331. A positive value such as 600 is a resolution and is shown as a number.
    if (dm.dmPrintQuality >= DMRES_HIGH && dm.dmPrintQuality <= DMRES_DRAFT)
      out.Name(STR_PRINT_QUALITY, STR_QUALITY_HIGH + UINT(dm.dmPrintQuality - DMRES_HIGH));
    else out.Number(STR_PRINT_QUALITY, dm.dmPrintQuality);
  }
  if (f & DM_COLOR) {
    // An unknown colour value writes no line, unlike orientation and quality; duplex and collate
    // below do the same.
    if (dm.dmColor == DMCOLOR_MONOCHROME) out.Name(STR_COLOR, STR_COLOR_MONOCHROME);
    else if (dm.dmColor == DMCOLOR_COLOR) out.Name(STR_COLOR, STR_COLOR_COLOR);
  }
  if (f & DM_DUPLEX) {
    if (dm.dmDuplex == DMDUPLEX_SIMPLEX) out.Name(STR_DUPLEX, STR_SIMPLEX);
    else if (dm.dmDuplex == DMDUPLEX_VERTICAL) out.Name(STR_DUPLEX, STR_DUPLEX_VERTICAL);
    else if (dm.dmDuplex == DMDUPLEX_HORIZONTAL) out.Name(STR_DUPLEX, STR_DUPLEX_HORIZONTAL);
  }
  if (f & DM_YRESOLUTION) out.Number(STR_Y_RESOLUTION, dm.dmYResolution);
  // Options 1 to 3 map to 13346 to 13348; the range test keeps another value from running into the
  // collate labels.
  if ((f & DM_TTOPTION) && dm.dmTTOption >= 1 && dm.dmTTOption <= 3)
    out.Name(STR_TT_OPTION, STR_TT_FIRST + UINT(dm.dmTTOption - 1));
  if (f & DM_COLLATE) {
    if (dm.dmCollate == DMCOLLATE_FALSE) out.Name(STR_COLLATE, STR_COLLATE_FALSE);
    else if (dm.dmCollate == DMCOLLATE_TRUE) out.Name(STR_COLLATE, STR_COLLATE_TRUE);
  }
  if (f & DM_FORMNAME) out.Text(STR_FORM_NAME, dm.dmFormName, CCHFORMNAME);
  if (f & DM_LOGPIXELS) out.Number(STR_LOG_PIXELS, dm.dmLogPixels);
  if (f & DM_BITSPERPEL) out.Number(STR_BITS_PER_PEL, long(dm.dmBitsPerPel));
  if (f & DM_PELSWIDTH) out.Number(STR_PELS_WIDTH, long(dm.dmPelsWidth));
  if (f & DM_PELSHEIGHT) out.Number(STR_PELS_HEIGHT, long(dm.dmPelsHeight));
  if ((f & DM_DISPLAYFLAGS) && dm.dmDisplayFlags == DM_INTERLACED)
    out.Name(STR_DISPLAY_FLAGS, STR_INTERLACED);
  if (f & DM_DISPLAYFREQUENCY) out.Number(STR_DISPLAY_FREQUENCY, long(dm.dmDisplayFrequency));
}

// A context that is missing reads 0 for every capability.
int Caps(HDC ic, int index) { return ic ? GetDeviceCaps(ic, index) : 0; }

void NumberLines(HDC ic, const CapsLine* lines, size_t count, SectionWriter& out) {
  for (size_t i = 0; i < count; ++i) out.Number(lines[i].label, Caps(ic, lines[i].index));
}

void CapsLines(const PrintJob* job, HDC ic, SectionWriter& out) {
  // The kind comes from the job's flags, while the other lines of this section come from the
  // device.
  out.Name(STR_KIND, job->deviceFlags & DEV_POSTSCRIPT ? STR_POSTSCRIPT_PRINTER : STR_OTHER_PRINTER);
  out.Number(STR_DRIVER_VERSION, Caps(ic, DRIVERVERSION));
  const int technology = Caps(ic, TECHNOLOGY);
  // A technology past the table is shown as a number, since STR_TECHNOLOGY_FIRST plus 7 is already
  // the label of HORZSIZE.
  if (technology >= 0 && technology < TECHNOLOGIES) out.Name(STR_TECHNOLOGY, STR_TECHNOLOGY_FIRST + UINT(technology));
  else out.Number(STR_TECHNOLOGY, technology);
  NumberLines(ic, SIZE_LINES, std::size(SIZE_LINES), out);
  if (Caps(ic, RASTERCAPS) & RC_PALETTE) NumberLines(ic, PALETTE_LINES, std::size(PALETTE_LINES), out);
  NumberLines(ic, PAPER_LINES, std::size(PAPER_LINES), out);
}

void BitSectionLines(const BitSection& s, HDC ic, PrinterInfoReport* report) {
  // The writer lives as long as this function, so the section's flags are complete on return, even
  // when no bit is set.
  SectionWriter out(report, s.section);
  const int caps = Caps(ic, s.index);
  // For example, line capabilities of 0x6 write the labels of 0x2 and 0x4, 13449 and 13450.
  for (size_t i = 0; i < s.count; ++i)
    if (caps & s.bits[i].bit) out.Label(s.bits[i].label);
}

// Null before OnInit has finished its setup and again after WM_DESTROY.
PrintJob* CloneOf(HWND dialog) {
  return reinterpret_cast<PrintJob*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

char g_helpFile[MAX_PATH];

// Until the clone is stored near the end, it belongs to this function, and each early return frees
// it. WM_DESTROY then finds null and does not free it twice. Commands sent by the combo while it
// is being filled find no clone either and are ignored.
BOOL OnInit(HWND dialog, const PrintJob* job) {
  UiSetFontAll(dialog);
  AppGetHelpPath(g_helpFile, sizeof g_helpFile);
  PrintJob* clone = PrnJobClone(job);
  // The clone can come without a dialog state, and currentPrinter is kept there.
  if (clone && !clone->dialogState)
    clone->dialogState = static_cast<PrintUiState*>(MemCalloc(1, sizeof(PrintUiState)));
  if (!clone || !clone->dialogState) {
    PrnJobFree(clone);
    // Uses the caller's job for the title, because the clone may not exist here.
    ReportMessageBox(GetParent(dialog), ResLoadString(PRN_STR_NO_MEMORY), job->title, MB_OK);
    EndDialog(dialog, RESULT_CLOSED);
    return FALSE;
  }
  if (!PrintDlgStartPrinters(dialog, clone)) {
    PrnJobFree(clone);
    return FALSE;
  }
  SetWindowLongPtrA(dialog, DWLP_USER, LONG_PTR(clone));
  const HWND combo = GetDlgItem(dialog, PRN_ID_PRINTER_COMBO);
  // Holds -1 (CB_ERR) when the combo has no selection.
  clone->dialogState->currentPrinter = int32_t(SendMessageA(combo, CB_GETCURSEL, 0, 0));
  PrinterInfoFillTree(clone, GetDlgItem(dialog, PRN_ID_INFO_TREE));
  return TRUE;
}

// A selection made with the list closed, or the list closing, shows that printer.
void OnPrinterCombo(HWND dialog, PrintJob* clone, HWND combo, UINT code) {
  // While the list is open, moving through it would otherwise query each printer passed and
  // rebuild the tree for it.
  const bool dropped = SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
  if (code == CBN_CLOSEUP || (code == CBN_SELCHANGE && !dropped)) PrinterInfoRefresh(dialog, clone);
}

BOOL OnCommand(HWND dialog, PrintJob* clone, WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDOK:
    case IDCANCEL: EndDialog(dialog, RESULT_CLOSED); return TRUE;
    case ID_HELP_BUTTON: HelpShowTopic(g_helpFile, dialog, PRN_ID_INFO_TREE); return TRUE;
    case PRN_ID_PRINTER_COMBO: OnPrinterCombo(dialog, clone, HWND(lParam), HIWORD(wParam)); return TRUE;
    default: return FALSE;
  }
}

}  // namespace

// Fills all eight sections: device mode, capabilities and clipping here, the other five from
// BIT_SECTIONS. The inner blocks end each writer's life, which writes its flags. A null device
// mode leaves the first section without lines, and CreateICA then uses the driver's defaults.
void PrinterInfoBuild(const DEVMODEA* deviceMode, PrintJob* job, PrinterInfoReport* report) {
  {
    SectionWriter out(report, SEC_DEVICE_MODE);
    if (deviceMode) DeviceModeLines(*deviceMode, out);
  }
  // An information context is enough for GetDeviceCaps and starts no output. If it cannot be made,
  // Caps answers 0 throughout, so the bit sections stay empty.
  const HDC ic = CreateICA(job->driverName, job->deviceName, job->outputName, deviceMode);
  {
    SectionWriter out(report, SEC_CAPS);
    CapsLines(job, ic, out);
  }
  {
    SectionWriter out(report, SEC_CLIPPING);
    // Any non-zero clipping value gives the one label, so this section has no bit table.
    if (Caps(ic, CLIPCAPS)) out.Label(STR_CLIPS);
  }
  for (const BitSection& s : BIT_SECTIONS) BitSectionLines(s, ic, report);
  if (ic) DeleteDC(ic);
}

void PrinterInfoFillTree(PrintJob* job, HWND tree) {
  // Allocated for this one fill; without memory the tree stays as it is.
  auto* report = static_cast<PrinterInfoReport*>(MemCalloc(1, sizeof(PrinterInfoReport)));
  if (!report) return;
  // A device mode shorter than its fixed part is none.
  const void* bytes = job->deviceMode ? MemBlockLock(job->deviceMode) : nullptr;
  // The size is checked before the block is treated as a DEVMODEA, or a short block would be read
  // past its end.
  const bool whole = bytes && MemBlockSize(job->deviceMode) >= sizeof(DEVMODEA);
  PrinterInfoBuild(whole ? static_cast<const DEVMODEA*>(bytes) : nullptr, job, report);
  // Unlocked only after the build, which reads the device mode in place; the report holds its own
  // text from then on.
  if (bytes) MemBlockUnlock(job->deviceMode);
  for (int s = 0; s < PRN_INFO_SECTIONS; ++s) {
    TVINSERTSTRUCTA insert = {};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    char title[PRN_INFO_LINE_BYTES];
    lstrcpynA(title, ResLoadString(SECTION_TITLES[s]), sizeof title);
    insert.item.pszText = title;
    // The tree copies the text it is given, so the title buffer and later the report can go once
    // the items are inserted.
    const auto root = HTREEITEM(SendMessageA(tree, TVM_INSERTITEMA, 0, LPARAM(&insert)));
    // The same record now serves the children: only the parent and, for each line, the text
    // change.
    insert.hParent = root;
    for (int line = 0, shown = 0; line < PRN_INFO_LINES && shown < MAX_TREE_LINES; ++line) {
      // The + 1 steps over the section's own entry at index 0.
      if (!report->table[s][line + 1]) continue;
      insert.item.pszText = report->lines[s][line];
      SendMessageA(tree, TVM_INSERTITEMA, 0, LPARAM(&insert));
      ++shown;
    }
  }
  MemFree(report);
}

// With nothing selected the clone keeps its printer, but the tree is still rebuilt from it.
void PrinterInfoRefresh(HWND dialog, PrintJob* job) {
  const HWND combo = GetDlgItem(dialog, PRN_ID_PRINTER_COMBO);
  const LRESULT selected = SendMessageA(combo, CB_GETCURSEL, 0, 0);
  if (selected != CB_ERR) {
    PrnSetDeviceFromEntry(combo, int(selected), job);
    PrnReadPrinterCaps(job, 0);
    job->dialogState->currentPrinter = int32_t(selected);
  }
  const HWND tree = GetDlgItem(dialog, PRN_ID_INFO_TREE);
  // Deleting TVI_ROOT removes every item; without it the new sections would be added below the old
  // ones.
  SendMessageA(tree, TVM_DELETEITEM, 0, LPARAM(TVI_ROOT));
  PrinterInfoFillTree(job, tree);
}

INT_PTR PrinterInfoDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return OnInit(dialog, reinterpret_cast<const PrintJob*>(lParam));
  switch (message) {
    // Help needs only the control and the help path, so it is answered before the clone is looked
    // up.
    case WM_HELP:
      return HelpWhatsThis(AppGetResourceModule(), g_helpFile, wParam,
                           reinterpret_cast<const HELPINFO*>(lParam), PRN_ID_INFO_TREE);
    case WM_CONTEXTMENU:
      return HelpContextMenu(AppGetResourceModule(), g_helpFile, HWND(wParam), lParam, PRN_ID_INFO_TREE);
    case WM_DESTROY:
      PrnJobFree(CloneOf(dialog));
      // Cleared so that a message arriving after this one finds null, not the freed clone.
      SetWindowLongPtrA(dialog, DWLP_USER, 0);
      // Context 0 tells the owner that this dialog's help no longer applies.
      SendMessageA(GetParent(dialog), UI_MSG_HELP_CONTEXT, WPARAM(dialog), 0);
      return FALSE;
    default: break;
  }
  PrintJob* clone = CloneOf(dialog);
  if (!clone) return FALSE;
  return message == WM_COMMAND ? OnCommand(dialog, clone, wParam, lParam) : FALSE;
}

INT_PTR PrintDlgShowPrinterInfo(HWND owner, PrintJob* job) {
  // The dialog template can create its tree only if the window class exists, so without it the
  // dialog is not opened at all.
  if (!TreeViewRegisterClass()) return RESULT_CLOSED;
  return DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(PRN_INFO_DIALOG), owner,
                         PrinterInfoDlgProc, LPARAM(job));
}
