// The main road's files through the windows: File Open by the open dialog (a typed path, three
// files at once, a cancel), Save As to each format by the type list (the file recognised,
// checked by the peers' tools and read back; the mask kept; an existing file replaced only
// after the question), closing a modified document (Yes, No and Cancel; an untitled one asks
// for a path; the main frame asks for each) and damaged files.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "color/tone_curves.h"
#include "document/commands/command_strings.h"
#include "document/commands/open_file_command.h"
#include "document/dialogs/new_image.h"
#include "document/doc_inks.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "foundation/res_string.h"
#include "framework/wnd/fw_ids.h"
#include "io/filter/filter_api.h"
#include "io/filter/filter_manager.h"
#include "io/filter/filter_text.h"
#include "io/dialogs/file_dialogs.h"
#include "io/dialogs/flt_open_dialog.h"
#include "io/dialogs/flt_save_dialog.h"
#include "io/export/export_run.h"
#include "io/export/save_dialog.h"
#include "io/import/filter_layer.h"
#include "io/import/open_dialog.h"
#include "foundation/memory/memory.h"
#include "io/import/import_run.h"
#include "platform/comdlg/commdlg.h"
#include "platform/backend/headless/headless.h"
#include "platform/controls/controls.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/files.h"
#include "platform/profile/profile.h"
#include "platform/user/dialog.h"
#include "platform/user/drop_files.h"
#include "platform/user/menu.h"
#include "platform/user/queue.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "tests/platform/user/golden.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/app/file_dialog_keys.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "ui/controls/rollup_access.h"
#include "ui/shell/accessors.h"
#include "ui/shell/file_commands.h"
#include "ui/shell/image_app.h"
#include "ui/shell/rollup_commands.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t RES_150DPI = 5905512;

std::vector<CImageDocument*> Documents() {
  std::vector<CImageDocument*> docs;
  for (POSITION pos = CImageDocument::GetFirstDocumentPosition(); pos;)
    docs.push_back(CImageDocument::GetNextDocument(pos));
  return docs;
}

std::vector<std::string> DocumentPaths() {
  std::vector<std::string> paths;
  for (CImageDocument* doc : Documents()) paths.emplace_back(doc->GetPathName().GetString());
  return paths;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Standard output of a shell command line, and its exit status.
std::string Shell(const std::string& command, int* status = nullptr) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int code = pclose(pipe);
    if (status) *status = code;
  }
  return out;
}

// The pixels of an engine image in its own layout, rows packed, the top row first (the
// engine counts rows from the bottom).
std::vector<uint8_t> Pixels(ImageHeader* image) {
  const int32_t bytes = (image->width * image->bitsPerPixel + 7) / 8;
  const int32_t stride = (bytes + 3) & ~3;
  std::vector<uint8_t> rows(size_t(stride) * image->height), packed;
  const ImgReadRequest read = {image, 0, 0, image->width, image->height, rows.data()};
  if (!ImgReadRect(&read)) return {};
  for (int32_t y = image->height - 1; y >= 0; --y)
    packed.insert(packed.end(), rows.begin() + y * stride, rows.begin() + y * stride + bytes);
  return packed;
}

// The file's format as the filter layer recognises it.
int32_t FormatOf(const std::string& path) {
  FilterRequest request = {};
  request.size = sizeof request;
  request.fileName = const_cast<char*>(path.c_str());
  const int32_t format = FltBegin(&request) ? request.formatId : 0;
  FltEnd(&request);
  request.fileName = nullptr;
  FreeRequestBlocks(&request);
  return format;
}

// A mask of a ramp over the record.
void GiveMask(DocRecord* record) {
  ImageHeader* mask = DocGetMask(record, 0, 0);
  ASSERT_NE(mask, nullptr);
  const int32_t stride = (record->width + 3) & ~3;
  std::vector<uint8_t> rows(size_t(stride) * record->height);
  for (int y = 0; y < record->height; ++y)
    for (int x = 0; x < record->width; ++x) rows[size_t(y) * stride + x] = uint8_t(x * 3 + y);
  ImgWriteRect(mask, 0, 0, record->width, record->height, stride, rows.data(), 0);
  DocMaskChanged(record);
}

TEST_F(MainRoad, OpenDialog) {
  const std::string one = WritePhoto(40, 30, "one.png");
  for (const char* name : {"two.png", "three.png", "four.png"}) WritePhoto(48, 32, name);
  ASSERT_TRUE(Start());
  // A typed path opens.
  Steps({Type(one.c_str()), Press(VK_RETURN)});
  app_->FileOpenCommand();
  EXPECT_EQ(DocumentPaths(), std::vector<std::string>{one});
  // Three files chosen at once open in the order of the names, each path with one separator
  // between the folder and the name.
  const std::string folder = folder_.string();
  Steps({Type(folder.c_str()), Press(VK_RETURN), Type("three.png four.png two.png"),
         Press(VK_RETURN)});
  app_->FileOpenCommand();
  EXPECT_EQ(DocumentPaths(), (std::vector<std::string>{one, folder + "/three.png",
                                                       folder + "/four.png", folder + "/two.png"}));
  // A cancel is silent.
  Steps({Press(VK_ESCAPE)});
  app_->FileOpenCommand();
  EXPECT_EQ(DocumentCount(), 4);
  EXPECT_TRUE(g_boxes.empty());
  // The open command run interactively asks for its file through the same dialog.
  const std::string five = WritePhoto(24, 16, "five.png");
  auto* command = new COpenFileCommand(nullptr, "");
  Steps({Type(five.c_str()), Press(VK_RETURN)});
  if (!command->Run(RUN_INTERACTIVE | RUN_COMMIT)) delete command;
  EXPECT_EQ(DocumentPaths().back(), five);
  EXPECT_TRUE(g_boxes.empty());
}

// Files dropped on the frame open in their order, a file of no known format with its box. While
// a dialog holds the frame a drop opens nothing: the document would open under the dialog.
TEST_F(MainRoad, DroppedFilesOpenAndNoneWhileADialogHoldsTheFrame) {
  const std::string one = WritePhoto(40, 30, "one.png"), two = WritePhoto(48, 32, "two.png");
  const std::string junk = (folder_ / "junk.xyz").string();
  std::ofstream(junk) << "no picture";
  ASSERT_TRUE(Start());
  const HWND frame = g_app->m_pMainWnd->m_hWnd;
  auto drop = [](std::vector<std::string> paths) {
    return (WPARAM)DropFilesMake(paths, POINT{20, 20});
  };
  auto serve = [&] {
    for (MSG msg; PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE);) app_->PumpMessage();
  };
  // The box that says a file is of no known format holds the main window while it shows.
  g_realBoxes = true;
  bool heldByBox = false;
  Steps({[&](HWND box) {
    heldByBox = !IsWindowEnabled(frame);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
  }});
  SendMessageA(frame, WM_DROPFILES, drop({junk, one}), 0);
  serve();
  g_realBoxes = false;
  EXPECT_TRUE(heldByBox);
  EXPECT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(DocumentPaths(), std::vector<std::string>{one});
  bool held = false;
  HWND dialog = 0;
  Steps({[&](HWND shown) {
           dialog = shown;
           held = !IsWindowEnabled(frame);
           PostMessageA(frame, WM_DROPFILES, drop({two}), 0);
         },
         // The dialog itself is told: a document opened over it would take the key.
         [&](HWND) { PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0); }});
  app_->FileOpenCommand();
  serve();
  EXPECT_TRUE(held);
  EXPECT_EQ(DocumentPaths(), std::vector<std::string>{one});
  SendMessageA(frame, WM_DROPFILES, drop({two, one}), 0);
  serve();
  EXPECT_EQ(DocumentPaths(), (std::vector<std::string>{one, two}));
}

// The open dialog's type list: the format's filter chosen, or the one shown noted.
KeyStep ChooseType(int32_t formatId) {
  return [formatId](HWND dialog) { PickType(dialog, FltGetManager()->openList, formatId); };
}

KeyStep NoteType(int32_t* formatId) {
  return [formatId](HWND dialog) {
    const int index = int(SendDlgItemMessageA(dialog, cmb1, CB_GETCURSEL, 0, 0));
    const FormatDialogList& list = FltGetManager()->openList;
    *formatId = index >= 0 && index < list.filterCount ? list.formatIds[index] : -1;
  };
}

TEST_F(MainRoad, TheOpenDialogStartsTheNextRunWithTheTypeChosenLast) {
  const std::string path = WritePhoto(24, 16, "typed.png");
  ASSERT_TRUE(Start());
  int32_t shown = -1;
  Steps({NoteType(&shown), ChooseType(0x322), Type(path.c_str()), Press(VK_RETURN)});
  app_->FileOpenCommand();
  EXPECT_EQ(DocumentPaths(), std::vector<std::string>{path});
  EXPECT_EQ(shown, 0);  // the first run starts with every readable file
  // A new run on the same settings, which hold the type chosen.
  Stop();
  EXPECT_GT(GetPrivateProfileIntA("OpenList", "LastFilter", 0, Settings().c_str()), 1u);
  for (MSG msg; PeekMessageA(&msg, 0, 0, 0, PM_REMOVE);) {
  }
  app_.reset();
  app_ = std::make_unique<TestImageApp>();
  ASSERT_TRUE(Start());
  Steps({NoteType(&shown), Press(VK_ESCAPE)});
  app_->FileOpenCommand();
  EXPECT_EQ(shown, 0x322);
}

// The open dialog's panel, as the user picks files in its list: one file's format and size,
// nothing for two.
TEST_F(MainRoad, TheOpenDialogTellsOfTheFileChosen) {
  WritePhoto(640, 480, "photo.png");
  WritePhoto(48, 32, "other.png");
  ASSERT_TRUE(Start());
  struct Panel {
    std::string format, size;
  };
  Panel one, two;
  auto choose = [](std::vector<const char*> names, Panel* out) {
    return [names, out](HWND shown) {
      HWND files = GetDlgItem(shown, lst1);
      SendMessageA(files, LB_SETSEL, FALSE, -1);
      for (const char* name : names) {
        const LRESULT at = SendMessageA(files, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(name));
        SendMessageA(files, LB_SETSEL, TRUE, at);
      }
      SendMessageA(shown, WM_COMMAND, MAKEWPARAM(lst1, LBN_SELCHANGE), LPARAM(files));
      char text[256] = {};
      GetDlgItemTextA(OwnControls(shown), 60033, text, sizeof text);
      out->format = text;
      GetDlgItemTextA(OwnControls(shown), 60028, text, sizeof text);
      out->size = text;
    };
  };
  const std::string folder = folder_.string();
  Steps({[folder](HWND shown) { SetDlgItemTextA(shown, edt1, folder.c_str()); }, Press(VK_RETURN),
         choose({"photo.png"}, &one), choose({"photo.png", "other.png"}, &two), Press(VK_ESCAPE)});
  app_->FileOpenCommand();
  EXPECT_EQ(one.format.rfind("PNG", 0), 0u) << one.format;
  EXPECT_EQ(one.size, "640 x 480 pixels, true colour");
  EXPECT_EQ(two.format, "");
  EXPECT_EQ(two.size, "");
  EXPECT_EQ(DocumentCount(), 0);
}

TEST_F(MainRoad, TheOpenDialogRefusesWhenNoFormatSharesTheMask) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(FilterLayerInit(nullptr));
  FilterRequest request = {};
  request.size = sizeof request;
  OpenDialogSetup setup = {};
  setup.formatMask = 0x40000000;
  const size_t boxes = g_boxes.size();
  EXPECT_EQ(FltOpenDialog(&request, g_hwndMain, &setup), 0);
  EXPECT_EQ(FltGetManager()->openList.filterCount, 1);  // all readable files, no format
  ASSERT_EQ(g_boxes.size(), boxes + 1);
  EXPECT_EQ(g_boxes.back(), ResLoadString(24981));
  EXPECT_EQ(request.fileName, nullptr);
  FilterLayerExit();
}

TEST(OpenDialogBlock, TheFlagsAndFileBufferFitTheChoice) {
  FormatDialogList list = {};
  FilterRequest request = {};
  const std::pair<uint32_t, DWORD> cases[] = {{OPEN_DLG_SEVERAL | OPEN_DLG_NO_KINDS, 96720},
                                              {OPEN_DLG_SEVERAL, 5200},
                                              {OPEN_DLG_NO_KINDS, 260},
                                              {0, 260}};
  for (const auto& [flags, bytes] : cases) {
    OpenDialogSetup setup = {};
    setup.optionFlags = flags;
    CFltOpenDialog dialog(&list, &setup, &request, 0, true);
    EXPECT_EQ(dialog.m_ofn.nMaxFile, bytes) << flags;
    EXPECT_EQ(dialog.m_ofn.Flags & ~DWORD(OFN_ALLOWMULTISELECT), 0x20186Cu | OFN_EXPLORER) << flags;
    EXPECT_EQ((dialog.m_ofn.Flags & OFN_ALLOWMULTISELECT) != 0, (flags & OPEN_DLG_SEVERAL) != 0);
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(dialog.m_ofn.lpTemplateName), 24844u);
  }
}

TEST(ChosenPaths, AreReadWithinTheAnswer) {
  struct Case {
    std::string answer;
    size_t nameOffset;
    std::vector<std::string> paths;
  };
  const std::string several("/img/a.tif\0b.tif\0\0", 18);
  const Case cases[] = {
      {std::string("/img/a.tif\0", 11), 5, {"/img/a.tif"}},
      {several, 5, {"/img/a.tif", "/img/b.tif"}},
      {std::string("/img\0a.tif\0\0", 12), 5, {"/img/a.tif"}},  // a folder without separator
      // Without its closing empty name the list ends with the answer; a name cut there is
      // left out.
      {std::string("/img/a.tif\0b.tif", 16), 5, {"/img/a.tif"}},
      {std::string("/img/a.tif", 10), 5, {}},
      {std::string("a.tif\0\0", 7), 40, {"a.tif"}},  // an offset past the first name
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChosenPaths(c.answer.data(), c.answer.size(), c.nameOffset), c.paths)
        << c.answer.size();
}

TEST_F(MainRoad, SaveAsEachFormat) {
  const std::string photo = WritePhoto(40, 30, "photo.png");
  ASSERT_TRUE(Start(photo));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  DocRecord* record = doc->record;
  record->xResolution = record->yResolution = RES_150DPI;
  GiveMask(record);
  const std::vector<uint8_t> pixels = Pixels(record->objects->bitmap);
  const std::vector<uint8_t> mask = Pixels(record->mask);
  struct Case {
    int32_t formatId;
    const char* name;  // as it is saved, from out.xyz by the type list
    const char* check;  // the peer's check of the file
    bool keepsMask;
  };
  const Case cases[] = {
      {0x322, "out.png", "pngcheck -q", true},
      {0x306, "out.jpg", "djpeg -outfile /dev/null", false},
      {0x304, "out.tif", "tiffinfo", true},
      {0x707, "out.lmn", nullptr, true},
  };
  for (const Case& c : cases) {
    const std::string path = folder_.string() + "/" + c.name;
    DocSetModified(doc->record, 1);
    const size_t boxes = g_boxes.size();
    Steps({NameAndType(folder_.string() + "/out.xyz", c.formatId), Press(VK_RETURN)});
    SendFrameCommand(ID_FILE_SAVE_AS);
    // Only the format that drops the mask asks first (and is answered OK).
    EXPECT_EQ(g_boxes.size(), boxes + (c.keepsMask ? 0 : 1)) << c.name;
    if (!c.keepsMask && g_boxes.size() > boxes) {
      EXPECT_EQ(g_boxes.back(), ResLoadString(1322)) << c.name;
    }
    ASSERT_TRUE(fs::exists(path)) << c.name;
    EXPECT_EQ(std::string(doc->GetPathName().GetString()), path) << c.name;
    EXPECT_FALSE(doc->IsModified()) << c.name;
    EXPECT_EQ(FormatOf(path), c.formatId) << c.name;
    if (c.check) {
      int status = -1;
      Shell(std::string(c.check) + " '" + path + "' >/dev/null 2>&1", &status);
      EXPECT_EQ(status, 0) << c.name;
    }
    DocRecord* back = ImportFile(nullptr, path.c_str(), IMPORT_PROGRESS_WAIT);
    ASSERT_NE(back, nullptr) << c.name;
    EXPECT_EQ(back->xResolution, RES_150DPI) << c.name;
    const std::vector<uint8_t> read = Pixels(back->objects->bitmap);
    if (c.formatId == 0x306) {
      // What djpeg decodes (red, green, blue), within 1 of what the program read (blue,
      // green, red).
      const std::string theirs = Shell("djpeg -pnm '" + path + "'");
      ASSERT_GE(theirs.size(), read.size()) << c.name;
      const std::string samples = theirs.substr(theirs.size() - read.size());
      int worst = 0;
      for (size_t i = 0; i < read.size(); ++i) {
        const size_t rgb = i - i % 3 + (2 - i % 3);
        worst = std::max(worst, std::abs(int(read[i]) - int(uint8_t(samples[rgb]))));
      }
      EXPECT_LE(worst, 1) << c.name;
    } else {
      EXPECT_TRUE(read == pixels) << c.name;
    }
    if (c.keepsMask) {
      ASSERT_NE(back->mask, nullptr) << c.name;
      EXPECT_TRUE(Pixels(back->mask) == mask) << c.name;
    }
    DocFree(&back);
  }
  // Saving over a file asks first: No keeps the dialog and the file, Yes replaces it.
  const std::string png = folder_.string() + "/out.png";
  const std::string before = ReadAll(png);
  std::string question;
  g_realBoxes = true;
  Steps({NameAndType(png, 0x322), Press(VK_RETURN), NoteCaption(&question), Press('N'),
         Press(VK_ESCAPE)});
  SendFrameCommand(ID_FILE_SAVE_AS);
  EXPECT_FALSE(question.empty());
  EXPECT_EQ(ReadAll(png), before);
  EXPECT_EQ(std::string(doc->GetPathName().GetString()), folder_.string() + "/out.lmn");
  Steps({NameAndType(png, 0x322), Press(VK_RETURN), Press('Y'), Press(VK_RETURN)});
  SendFrameCommand(ID_FILE_SAVE_AS);
  EXPECT_EQ(std::string(doc->GetPathName().GetString()), png);
}

// In the save dialog: the sub-formats the list offers noted, and the one of the text picked
// (none with an empty text); the one selected noted.
KeyStep PickSubFormat(const std::string& text, std::vector<std::string>* offered,
                      std::string* selected = nullptr) {
  return [text, offered, selected](HWND shown) {
    const HWND own = OwnControls(shown);
    offered->clear();
    const int count = int(SendDlgItemMessageA(own, 1138, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char entry[64] = {};
      SendDlgItemMessageA(own, 1138, CB_GETLBTEXT, WPARAM(i), LPARAM(entry));
      offered->emplace_back(entry);
      if (entry == text) SendDlgItemMessageA(own, 1138, CB_SETCURSEL, WPARAM(i), 0);
    }
    const int current = int(SendDlgItemMessageA(own, 1138, CB_GETCURSEL, 0, 0));
    if (selected) *selected = current >= 0 && current < count ? (*offered)[size_t(current)] : "";
  };
}

// Save As of an RGB photo with a sub-format picked: every TIFF compression and JPEG quality is
// offered and written as chosen, as the peers' tools read the file; the next dialog starts on
// the sub-format the document was saved with.
TEST_F(MainRoad, SaveAsWritesTheChosenSubFormat) {
  const std::string photo = WritePhoto(40, 30, "photo.png");
  ASSERT_TRUE(Start(photo));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  const std::vector<uint8_t> pixels = Pixels(doc->record->objects->bitmap);
  const std::vector<std::string> tiff = {"LZW", "Deflate", "Uncompressed"};
  const std::vector<std::string> jpeg = {"Best quality", "High quality", "Medium quality",
                                         "Small file"};
  struct Case {
    int32_t formatId;
    const char* name;
    const char* subFormat;
    const char* peer;  // the peer's command, whose output holds `shown`
    const char* shown;
  };
  const Case cases[] = {
      {0x304, "lzw.tif", "LZW", "tiffinfo", "Compression Scheme: LZW\n"},
      {0x304, "deflate.tif", "Deflate", "tiffinfo", "Compression Scheme: AdobeDeflate\n"},
      {0x304, "plain.tif", "Uncompressed", "tiffinfo", "Compression Scheme: None\n"},
      {0x306, "best.jpg", "Best quality", "identify -format '%Q\\n'", "95\n"},
      {0x306, "medium.jpg", "Medium quality", "identify -format '%Q\\n'", "75\n"},
      {0x306, "small.jpg", "Small file", "identify -format '%Q\\n'", "50\n"},
  };
  for (const Case& c : cases) {
    const std::string path = folder_.string() + "/" + c.name;
    std::vector<std::string> offered;
    DocSetModified(doc->record, 1);
    Steps({NameAndType(path, c.formatId), PickSubFormat(c.subFormat, &offered), Press(VK_RETURN)});
    SendFrameCommand(ID_FILE_SAVE_AS);
    EXPECT_EQ(offered, c.formatId == 0x304 ? tiff : jpeg) << c.name;
    ASSERT_TRUE(fs::exists(path)) << c.name;
    const std::string shown = Shell(std::string(c.peer) + " '" + path + "' 2>/dev/null");
    EXPECT_NE(shown.find(c.shown), std::string::npos) << c.name << ": " << shown;
    if (c.formatId == 0x304) {
      DocRecord* back = ImportFile(nullptr, path.c_str(), IMPORT_PROGRESS_WAIT);
      ASSERT_NE(back, nullptr) << c.name;
      EXPECT_TRUE(Pixels(back->objects->bitmap) == pixels) << c.name;
      DocFree(&back);
    }
  }
  std::vector<std::string> offered;
  std::string selected;
  Steps({PickSubFormat("", &offered, &selected), Press(VK_ESCAPE)});
  SendFrameCommand(ID_FILE_SAVE_AS);
  EXPECT_EQ(selected, "Small file");
}

// What the save dialog shows of its own fields, noted by a step while it is up.
struct SaveFields {
  bool backupShown = false, backupTicked = false, secondShown = false, secondTicked = false;
  bool optionTextEnabled = true;
  std::string note;
};

KeyStep NoteFields(SaveFields* out) {
  return [out](HWND shown) {
    const HWND dialog = OwnControls(shown);
    out->backupShown = IsWindowVisible(GetDlgItem(dialog, 60047));
    out->backupTicked = IsDlgButtonChecked(dialog, 60047) == BST_CHECKED;
    out->secondShown = IsWindowVisible(GetDlgItem(dialog, 60044));
    out->secondTicked = IsDlgButtonChecked(dialog, 60044) == BST_CHECKED;
    out->optionTextEnabled = IsWindowEnabled(GetDlgItem(dialog, 60024));
    char text[64] = {};
    GetDlgItemTextA(dialog, 60045, text, sizeof text);
    out->note = text;
  };
}

KeyStep Tick(int box, bool on) {
  return [box, on](HWND dialog) {
    CheckDlgButton(OwnControls(dialog), box, on ? BST_CHECKED : BST_UNCHECKED);
  };
}

TEST_F(MainRoad, SaveDialogBoxesAnswerInTheSetupFlags) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(FilterLayerInit(nullptr));
  const std::string path = folder_.string() + "/boxes.png";
  struct Case {
    const char* what;
    uint32_t flags;
    std::vector<KeyStep> ticks;
    bool ok;
    SaveFields shown;
    uint32_t answer;
  };
  const uint32_t note = SAVE_DLG_NOTE, second = SAVE_DLG_SECOND_BOX,
                 ticked = SAVE_DLG_SECOND_TICKED;
  const Case cases[] = {
      {"nothing asked", 0, {}, true, {}, 0},
      {"second box ticked at the start, left so", second | ticked, {}, true,
       {false, false, true, true, false, ""}, second},
      {"second box ticked at the start, cleared", second | ticked | note, {Tick(60044, false)},
       true, {false, false, true, true, false, ResLoadString(24932)}, 0},
      {"cancelled", second | ticked | note, {Tick(60044, false)}, false,
       {false, false, true, true, false, ResLoadString(24932)}, second | ticked | note},
  };
  for (const Case& c : cases) {
    FilterRequest request = {};
    request.size = sizeof request;
    request.flags = FRQ_EXPORT;
    SaveDialogSetup setup = {};
    setup.formatMask = 0x2000 | 0x4000 | 0x10;
    setup.formatId = 0x322;
    setup.optionFlags = c.flags | SAVE_DLG_NO_REMEMBER;
    std::snprintf(setup.path, sizeof setup.path, "%s", path.c_str());
    SaveFields fields;
    std::vector<KeyStep> steps = {NoteFields(&fields)};
    steps.insert(steps.end(), c.ticks.begin(), c.ticks.end());
    steps.push_back(Press(c.ok ? VK_RETURN : VK_ESCAPE));
    Steps(steps);
    EXPECT_EQ(FltSaveDialog(&request, g_hwndMain, &setup), c.ok ? 1 : 0) << c.what;
    EXPECT_EQ(fields.backupShown, c.shown.backupShown) << c.what;
    EXPECT_EQ(fields.secondShown, c.shown.secondShown) << c.what;
    EXPECT_EQ(fields.secondTicked, c.shown.secondTicked) << c.what;
    EXPECT_FALSE(fields.optionTextEnabled) << c.what;  // no module here takes an option text
    EXPECT_EQ(fields.note, c.shown.note) << c.what;
    // Every bit but the ticked boxes' is cleared at OK; a cancel leaves the word as given.
    EXPECT_EQ(setup.optionFlags, c.answer | (c.ok ? 0 : SAVE_DLG_NO_REMEMBER)) << c.what;
    FreeRequestBlocks(&request);
    MemFree(request.fileName);
  }
  FilterLayerExit();
}

// The save dialog's forms: the new-shell form's block and its own controls below the common
// dialog's; a type change renames the file; the sub-format chosen; the settings kept, or left
// alone byte for byte.
TEST_F(MainRoad, TheSaveDialogNamesByTypeAndKeepsItsSettings) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(FilterLayerInit(nullptr));
  constexpr int32_t TIFF = 772, BMP = 769;
  FilterManager* manager = FltGetManager();
  SaveDialogSetup setup = {};
  setup.formatMask = 0x2000 | 0x4000 | 0x10;
  setup.formatId = TIFF;
  FilterRequest request = {};
  request.size = sizeof request;
  ASSERT_TRUE(manager->BuildDialogList(&manager->saveList, setup.formatMask, 0, 1));
  for (bool newShell : {true, false}) {
    CFltSaveDialog dialog(&manager->saveList, &setup, &request, g_hwndMain, nullptr, newShell);
    EXPECT_EQ(dialog.m_ofn.Flags, newShell ? 0x288874u : 0x208874u);
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(dialog.m_ofn.lpTemplateName), newShell ? 24832u : 24840u);
  }
  // A type change gives the name the new type's extension from its first dot; a name without
  // one stays.
  struct Case {
    const char* typed;
    const char* renamed;
  };
  const Case cases[] = {{"picture.old.tif", "picture.bmp"}, {"picture", "picture"}};
  for (const Case& c : cases) {
    std::string renamed;
    Steps({[&](HWND dialog) {
             SetDlgItemTextA(dialog, edt1, c.typed);
             PickType(dialog, manager->saveList, BMP);
             char text[MAX_PATH] = {};
             GetDlgItemTextA(dialog, edt1, text, sizeof text);
             renamed = text;
           },
           Press(VK_ESCAPE)});
    setup.formatId = TIFF;
    setup.optionFlags = SAVE_DLG_NO_REMEMBER;
    EXPECT_EQ(FltSaveDialog(&request, g_hwndMain, &setup), 0) << c.typed;
    EXPECT_EQ(renamed, c.renamed) << c.typed;
  }
  // TIFF's sub-formats for a black and white image, the second chosen; the two boxes remembered in the settings, which a run without remembering
  // leaves as they are.
  const std::string settings = Settings();
  const std::string path = folder_.string() + "/sub.tif";
  std::vector<std::string> subFormats;
  Steps({[&](HWND shown) {
           const HWND own = OwnControls(shown);
           const int count = int(SendDlgItemMessageA(own, 1138, CB_GETCOUNT, 0, 0));
           for (int i = 0; i < count; ++i) {
             char text[64] = {};
             SendDlgItemMessageA(own, 1138, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
             subFormats.emplace_back(text);
           }
           SendDlgItemMessageA(own, 1138, CB_SETCURSEL, 1, 0);
           CheckDlgButton(own, 60031, BST_CHECKED);
           CheckDlgButton(own, 60047, BST_CHECKED);
           SetDlgItemTextA(shown, edt1, path.c_str());
         },
         Press(VK_RETURN)});
  setup = {};
  setup.formatMask = 0x2000 | 0x4000 | 0x1;
  setup.formatId = TIFF;
  setup.optionFlags = SAVE_DLG_BACKUP;
  ASSERT_EQ(FltSaveDialog(&request, g_hwndMain, &setup), 1);
  EXPECT_EQ(subFormats, (std::vector<std::string>{"LZW", "Deflate", "Uncompressed"}));
  EXPECT_EQ(std::string(request.fileName), path);
  EXPECT_EQ(request.formatId, TIFF);
  EXPECT_EQ(request.formatOption, 1);
  EXPECT_STREQ(request.subFormatText, "Deflate");
  EXPECT_TRUE(request.flags & FRQ_NO_DIALOG);
  EXPECT_EQ(setup.optionFlags, SAVE_DLG_BACKUP);
  EXPECT_EQ(GetPrivateProfileIntA("SaveDialog", "KeepPreviousVersion", 0, settings.c_str()), 1u);
  EXPECT_EQ(GetPrivateProfileIntA("SaveDialog", "NoOptionsDialog", 0, settings.c_str()), 1u);
  FreeRequestBlocks(&request);
  MemFree(request.fileName);
  request = {};
  request.size = sizeof request;
  const std::string before = ReadAll(settings);
  Steps({[&](HWND shown) {
           CheckDlgButton(OwnControls(shown), 60031, BST_UNCHECKED);
           SetDlgItemTextA(shown, edt1, (folder_.string() + "/other.tif").c_str());
         },
         Press(VK_RETURN)});
  setup.optionFlags = SAVE_DLG_NO_REMEMBER;
  ASSERT_EQ(FltSaveDialog(&request, g_hwndMain, &setup), 1);
  EXPECT_EQ(ReadAll(settings), before);
  FreeRequestBlocks(&request);
  MemFree(request.fileName);
  FilterLayerExit();
}

TEST_F(MainRoad, TheSaveDialogTellsAboutTheChosenFormat) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(FilterLayerInit(nullptr));
  std::string about;
  Steps({[](HWND shown) { PostMessageA(OwnControls(shown), WM_COMMAND, 60062, 0); },
         [&](HWND shown) {
           char text[256] = {};
           GetDlgItemTextA(shown, 60040, text, sizeof text);
           about = text;
         },
         Press(VK_ESCAPE), Press(VK_ESCAPE)});
  SaveDialogSetup setup = {};
  setup.formatMask = 0x2000 | 0x4000 | 0x10;
  setup.formatId = 772;
  setup.optionFlags = SAVE_DLG_NO_REMEMBER;
  FilterRequest request = {};
  request.size = sizeof request;
  EXPECT_EQ(FltSaveDialog(&request, g_hwndMain, &setup), 0);
  EXPECT_EQ(about, "Tagged Image File Format: every colour mode, several pages, lossless.");
  FilterLayerExit();
}

// The text of the message box that is up, into `out`.
KeyStep NoteBoxText(std::string* out) {
  return [out](HWND box) {
    char text[512] = {};
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    *out = text;
  };
}

// The save dialog run for a document of the colour mode's bit: the type of the format chosen
// first, then the name typed, Return, and the steps after; FltSaveDialog's answer.
int SaveDialogTyped(const std::string& name, int32_t chosen, uint32_t modeBit,
                    std::vector<KeyStep> after, FilterRequest* request) {
  request->flags = FRQ_EXPORT;
  SaveDialogSetup setup = {};
  setup.formatMask = 0x2000 | 0x4000 | modeBit;
  setup.formatId = chosen;
  setup.optionFlags = SAVE_DLG_NO_REMEMBER;
  std::vector<KeyStep> steps = {[name, chosen](HWND dialog) {
                                  PickType(dialog, FltGetManager()->saveList, chosen);
                                  SetDlgItemTextA(dialog, edt1, name.c_str());
                                },
                                Press(VK_RETURN)};
  steps.insert(steps.end(), after.begin(), after.end());
  Steps(steps);
  return FltSaveDialog(request, g_hwndMain, &setup);
}

// A typed name with another listed type's extension saves in that type, the type box following
// it; a name without one gets the chosen type's; the chosen type keeps a name its patterns hold.
TEST_F(MainRoad, ATypedExtensionChoosesTheTypeAndANameWithoutOneGetsTheTypes) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(FilterLayerInit(nullptr));
  constexpr int32_t PNG = 802, JPEG = 774, TIFF = 772, GIF = 773;
  struct Case {
    const char* typed;
    int32_t chosen;
    uint32_t modeBit;  // of the document's colour mode
    const char* saved;
    int32_t format;
  };
  const Case cases[] = {
      {"s.jpg", PNG, 0x10, "s.jpg", JPEG},
      {"s.JPEG", PNG, 0x10, "s.JPEG", JPEG},
      {"s.tif", JPEG, 0x10, "s.tif", TIFF},
      {"s", PNG, 0x10, "s.png", PNG},
      {"s.xyz", PNG, 0x10, "s.xyz", PNG},        // no listed type has it
      {"s.gif", GIF, 0x80, "s.gif", GIF},        // the chosen type has it
  };
  auto run = [&](const std::string& typed, int32_t chosen, uint32_t modeBit,
                 std::vector<KeyStep> after, FilterRequest* request) {
    return SaveDialogTyped(folder_.string() + "/" + typed, chosen, modeBit, std::move(after), request);
  };
  for (const Case& c : cases) {
    FilterRequest request = {};
    request.size = sizeof request;
    ASSERT_EQ(run(c.typed, c.chosen, c.modeBit, {}, &request), 1) << c.typed;
    EXPECT_EQ(std::string(request.fileName), folder_.string() + "/" + c.saved) << c.typed;
    EXPECT_EQ(request.formatId, c.format) << c.typed;
    FreeRequestBlocks(&request);
    MemFree(request.fileName);
  }
  // The box shows the type while the dialog stays: here, not replacing a file that exists.
  std::ofstream(folder_ / "taken.jpg") << "x";
  int shown = -1;
  FilterRequest request = {};
  request.size = sizeof request;
  EXPECT_EQ(run("taken.jpg", PNG, 0x10,
                {Press('N'),
                 [&](HWND dialog) {
                   shown = int(SendDlgItemMessageA(dialog, cmb1, CB_GETCURSEL, 0, 0));
                 },
                 Press(VK_ESCAPE)},
                &request),
            0);
  const FormatDialogList& list = FltGetManager()->saveList;
  ASSERT_GE(shown, 0);
  ASSERT_LT(shown, list.filterCount);
  EXPECT_EQ(list.formatIds[shown], JPEG);
  FreeRequestBlocks(&request);
  MemFree(request.fileName);
  FilterLayerExit();
}

// A typed extension of a format the type list leaves out: refused with a message that names
// the format, the dialog staying for another name, when the format cannot hold the image
// (JPEG for paletted images, GIF for CMYK ones and for RGB ones, which only the GIF animation
// of frames holds); saved in it when it can (a format the user hid from the lists).
TEST_F(MainRoad, ATypedExtensionOfAFormatNotOfferedIsRefusedByNameOrTaken) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(FilterLayerInit(nullptr));
  constexpr int32_t PNG = 802, JPEG = 774;
  struct Case {
    const char* typed;
    uint32_t modeBit;  // of the document's colour mode
    const char* named;  // in the message
  };
  const Case refused[] = {{"s.jpg", 0x4, "JPEG (*.jpg, *.jpeg)"},
                          {"s.JPEG", 0x4, "JPEG (*.jpg, *.jpeg)"},
                          {"s.gif", 0x40, "GIF (*.gif)"},
                          {"s.gif", 0x10, "GIF (*.gif)"}};
  auto run = [&](const char* typed, uint32_t modeBit, std::vector<KeyStep> after,
                 FilterRequest* request) {
    return SaveDialogTyped(folder_.string() + "/" + typed, PNG, modeBit, std::move(after), request);
  };
  for (const Case& c : refused) {
    std::string said, after;
    FilterRequest request = {};
    request.size = sizeof request;
    EXPECT_EQ(run(c.typed, c.modeBit,
                  {NoteBoxText(&said), Press(VK_RETURN), NoteCaption(&after), Press(VK_ESCAPE)},
                  &request),
              0)
        << c.typed;
    EXPECT_NE(said.find(c.named), std::string::npos) << c.typed << ": " << said;
    EXPECT_NE(said.find(c.typed), std::string::npos) << c.typed << ": " << said;
    EXPECT_EQ(after, "Save As") << c.typed << ": the dialog stays";
    EXPECT_FALSE(fs::exists(folder_ / c.typed)) << c.typed;
    FreeRequestBlocks(&request);
    MemFree(request.fileName);
  }
  // JPEG hidden from the lists still takes an RGB image typed with its extension.
  FilterManager* manager = FltGetManager();
  FormatEntry* jpeg = nullptr;
  for (int i = 0; i < manager->primary.count; ++i)
    if (manager->primary.entries[i]->formatId == JPEG) jpeg = manager->primary.entries[i];
  ASSERT_NE(jpeg, nullptr);
  jpeg->listed = 0;
  FilterRequest request = {};
  request.size = sizeof request;
  EXPECT_EQ(run("s.jpg", 0x10, {}, &request), 1);
  jpeg->listed = 1;
  ASSERT_NE(request.fileName, nullptr);
  EXPECT_EQ(std::string(request.fileName), folder_.string() + "/s.jpg");
  EXPECT_EQ(request.formatId, JPEG);
  FreeRequestBlocks(&request);
  MemFree(request.fileName);
  FilterLayerExit();
}

// The sub-format and option text chosen for the listed type stay with it: a typed .jpg, with
// TIFF's "Deflate" chosen, saves as JPEG with JPEG's first sub-format when JPEG is listed and
// with none of TIFF's options when it is hidden.
TEST_F(MainRoad, ATypedExtensionTakesNoOptionsOfTheListedType) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(FilterLayerInit(nullptr));
  constexpr int32_t JPEG = 774, TIFF = 772;
  FilterManager* manager = FltGetManager();
  FormatEntry* jpeg = nullptr;
  for (int i = 0; i < manager->primary.count; ++i)
    if (manager->primary.entries[i]->formatId == JPEG) jpeg = manager->primary.entries[i];
  ASSERT_NE(jpeg, nullptr);
  const std::string name = folder_.string() + "/s.jpg";
  for (const bool listed : {true, false}) {
    SCOPED_TRACE(listed);
    jpeg->listed = listed ? 1 : 0;
    std::string firstOfJpeg;
    FilterRequest request = {};
    request.size = sizeof request;
    request.flags = FRQ_EXPORT;
    request.optionText = FltCopyText("compression 8");  // left from the listed type
    SaveDialogSetup setup = {};
    setup.formatMask = 0x2000 | 0x4000 | 0x10;
    setup.formatId = TIFF;
    setup.optionFlags = SAVE_DLG_NO_REMEMBER;
    Steps({[&](HWND dialog) {
             PickType(dialog, manager->saveList, TIFF);
             SendDlgItemMessageA(OwnControls(dialog), 1138, CB_SETCURSEL, 1, 0);
             SetDlgItemTextA(dialog, edt1, name.c_str());
           },
           Press(VK_RETURN)});
    ASSERT_EQ(FltSaveDialog(&request, g_hwndMain, &setup), 1);
    EXPECT_EQ(request.formatId, JPEG);
    EXPECT_EQ(request.formatOption, 0);
    if (listed) {
      ASSERT_NE(request.subFormatText, nullptr);
      EXPECT_STRNE(request.subFormatText, "Deflate");
    } else {
      EXPECT_EQ(request.subFormatText, nullptr);
      EXPECT_EQ(request.optionText, nullptr);
    }
    FreeRequestBlocks(&request);
    MemFree(request.fileName);
  }
  jpeg->listed = 1;
  FilterLayerExit();
}

// Save As of a GIF's paletted image with a transparent colour: a typed .jpg writes nothing and
// leaves the dialog up; the .png typed then keeps the palette and the transparency, as
// ImageMagick reads them.
TEST_F(MainRoad, SaveAsKeepsAPalettedImagesTransparencyInPngAndRefusesJpeg) {
  const std::string gif = folder_.string() + "/clear.gif";
  int status = -1;
  Shell("convert -size 24x16 xc:white -fill red -draw 'rectangle 3,2 11,9' -fill blue "
        "-draw 'rectangle 13,4 21,13' -transparent white '" + gif + "'", &status);
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(Start(gif));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->record->colorMode, DOC_MODE_PALETTED);
  ASSERT_NE(doc->record->mask, nullptr);
  const std::string jpg = folder_.string() + "/clear.jpg", png = folder_.string() + "/clear.png";
  std::string said;
  Steps({NameAndType(png, 0x322), [&](HWND dialog) { SetDlgItemTextA(dialog, edt1, jpg.c_str()); },
         Press(VK_RETURN), NoteBoxText(&said), Press(VK_RETURN), [&](HWND dialog) { SetDlgItemTextA(dialog, edt1, png.c_str()); },
         Press(VK_RETURN)});
  SendFrameCommand(ID_FILE_SAVE_AS);
  EXPECT_NE(said.find("JPEG"), std::string::npos) << said;
  // The PNG keeps the mask: no question whether to lose it.
  EXPECT_EQ(std::count(g_boxes.begin(), g_boxes.end(), std::string(ResLoadString(1322))), 0);
  EXPECT_FALSE(fs::exists(jpg));
  ASSERT_TRUE(fs::exists(png));
  EXPECT_EQ(std::string(doc->GetPathName().GetString()), png);
  const std::string verbose = Shell("identify -verbose '" + png + "'");
  EXPECT_NE(verbose.find("Type: PaletteAlpha"), std::string::npos) << verbose;
  EXPECT_NE(verbose.find("png:tRNS: chunk was found"), std::string::npos);
  // The GIF's table of four entries (its three colours), not grown to 256.
  EXPECT_NE(verbose.find("png:PLTE.number_colors: 4"), std::string::npos) << verbose;
  // Every pixel, colour and alpha, as in the GIF.
  const std::string differ = Shell("compare -metric AE '" + gif + "' '" + png + "' null: 2>&1");
  EXPECT_EQ(differ, "0");
}

// Every save list, of a still document or of frames, names each of its types, gives it patterns
// and ends after the last; GIF is offered for the still documents its module writes (black and
// white, grey and paletted).
TEST_F(MainRoad, EverySaveListNamesItsTypesAndOffersGifWhereItWrites) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(FilterLayerInit(nullptr));
  FilterManager* manager = FltGetManager();
  constexpr int32_t GIF = 773;
  const uint32_t modeBits[] = {0x10, 0x80, 0x1, 0x4, 0x40, 0x8, 0x100};
  for (uint32_t kind : {0x4000u, 0x20000u}) {
    for (uint32_t bit : modeBits) {
      FormatDialogList list = {};
      const uint32_t mask = 0x2000 | kind | bit;
      ASSERT_TRUE(manager->BuildDialogList(&list, mask, 1, 1)) << std::hex << mask;
      bool gif = false;
      const char* p = list.filterString;
      for (int i = 0; i < list.filterCount; ++i) {
        const std::string name = p, patterns = p + name.size() + 1;
        EXPECT_FALSE(name.empty()) << std::hex << mask << " type " << i;
        EXPECT_EQ(patterns.rfind("*.", 0), 0u) << std::hex << mask << " " << name;
        gif = gif || list.formatIds[i] == GIF;
        p += name.size() + patterns.size() + 2;
      }
      if (p) {
        EXPECT_EQ(*p, '\0') << "the list ends after its last type";
      }
      if (kind == 0x4000u) {
        EXPECT_EQ(gif, bit == 0x80 || bit == 0x1 || bit == 0x4) << std::hex << mask;
      }
      manager->FreeDialogList(&list);
    }
  }
  FilterLayerExit();
}

TEST_F(MainRoad, SaveAsKeepsThePreviousVersionWhenTheBoxIsTicked) {
  const std::string photo = WritePhoto(40, 30, "photo.png");
  ASSERT_TRUE(Start(photo));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  const std::string kept = folder_.string() + "/kept.png", twin = folder_.string() + "/kept.pn$";
  // The box is shown and starts cleared: the save keeps no old version.
  SaveFields first;
  DocSetModified(doc->record, 1);
  Steps({NoteFields(&first), NameAndType(kept, 0x322), Press(VK_RETURN)});
  SendFrameCommand(ID_FILE_SAVE_AS);
  EXPECT_TRUE(first.backupShown);
  EXPECT_FALSE(first.backupTicked);
  ASSERT_TRUE(fs::exists(kept));
  EXPECT_FALSE(fs::exists(twin));
  // Ticked, saving over the file keeps its old version beside it under the backup name.
  std::ofstream(kept, std::ios::binary | std::ios::trunc) << "the old version";
  DocSetModified(doc->record, 1);
  g_realBoxes = true;
  Steps({NameAndType(kept, 0x322), Tick(60047, true), Press(VK_RETURN), Press('Y')});
  SendFrameCommand(ID_FILE_SAVE_AS);
  g_realBoxes = false;
  EXPECT_EQ(ReadAll(twin), "the old version");
  EXPECT_EQ(FormatOf(kept), 0x322);
  EXPECT_FALSE(doc->IsModified());
  // The next dialog remembers the choice.
  SaveFields next;
  Steps({NoteFields(&next), Press(VK_ESCAPE)});
  SendFrameCommand(ID_FILE_SAVE_AS);
  EXPECT_TRUE(next.backupTicked);
}

// A multi-ink image saved by the save dialog as EPS, the type only such images are offered:
// the program's own writer makes the file (its binary wrapper, drawn by Ghostscript in the
// display colours of the inks), and the document, saved, stays that of its own file and
// format: EPS is not read back, and a later Save must not write an EPS over that file.
TEST_F(MainRoad, SaveAsWritesAMultiInkImageAsEps) {
  constexpr int32_t EPS = 1289, RES_72DPI = 2834646;
  constexpr int W = 24, H = 12;
  ASSERT_TRUE(Start());
  ImageHeader* grey = ImgCreate(IMG_GRAY8, W, H, RES_72DPI, RES_72DPI, IMG_STORE_TILES, nullptr, nullptr);
  ASSERT_NE(grey, nullptr);
  const int32_t stride = (W + 3) & ~3;
  std::vector<uint8_t> rows(size_t(stride) * H);
  auto level = [](int x, int y) { return uint8_t((x * 11 + y * 20) % 256); };  // y from the bottom
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) rows[size_t(y) * stride + x] = level(x, y);
  ImgWriteRect(grey, 0, 0, W, H, stride, rows.data(), 0);
  DocRecord* record = DocFromBitmap(grey);
  ASSERT_NE(record, nullptr);
  record->xResolution = record->yResolution = RES_72DPI;
  DocSetFileName(record, (folder_.string() + "/inks.lmn").c_str());
  ToneCurveSet* set = ToneCurvesCreate();
  set->inkCount = 2;
  set->useOverprints = 1;
  set->channels[0].inkColor = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  set->channels[1].inkColor = ClrPlain(CLR_RGB, 30, 140, 240, 0);
  ToneCurvesResetOverprints(set, 4, -1);
  ASSERT_TRUE(DocSetToneCurves(record, set));
  ASSERT_EQ(OpenDocWindow(record), 1);
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->record, record);
  DocSetModified(record, 1);

  const std::string path = folder_.string() + "/inks.eps";
  std::vector<int32_t> offered;
  std::string optionsCaption;
  Steps({[&offered](HWND) {
           const FormatDialogList& list = FltGetManager()->saveList;
           offered.assign(list.formatIds, list.formatIds + list.filterCount);
         },
         NameAndType(path, EPS), Press(VK_RETURN),
         // The EPS options come before the file is written, and the writer follows them.
         [&optionsCaption](HWND shown) {
           char text[64] = {};
           GetWindowTextA(shown, text, sizeof text);
           optionsCaption = text;
           constexpr int ID_PREVIEW = 1001;
           CheckDlgButton(shown, ID_PREVIEW, BST_CHECKED);
           SendMessageA(shown, WM_COMMAND, MAKEWPARAM(ID_PREVIEW, BN_CLICKED),
                        LPARAM(GetDlgItem(shown, ID_PREVIEW)));
         },
         Press(VK_RETURN)});
  SendFrameCommand(ID_FILE_SAVE_AS);
  EXPECT_EQ(optionsCaption, "EPS Options");
  EXPECT_NE(std::find(offered.begin(), offered.end(), EPS), offered.end());
  EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
  const std::string file = ReadAll(path);
  ASSERT_GT(file.size(), 30u);
  EXPECT_EQ(file.substr(0, 4), "\xC5\xD0\xD3\xC6");
  const auto* head = reinterpret_cast<const uint8_t*>(file.data());
  EXPECT_GT(head[24] | head[25] << 8 | head[26] << 16, 0) << "the preview asked for is there";
  EXPECT_NE(record->formatId, EPS);
  EXPECT_EQ(std::string(record->fileName), folder_.string() + "/inks.lmn");
  EXPECT_EQ(record->saveFailed, 0);
  EXPECT_FALSE(doc->IsModified());

  int status = -1;
  const std::string drawn = folder_.string() + "/inks.ppm";
  Shell("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -r72 -sDEVICE=ppmraw -sOutputFile='" + drawn +
            "' '" + path + "' >/dev/null 2>&1",
        &status);
  ASSERT_EQ(status, 0);
  const std::string ppm = ReadAll(drawn);
  // The header's four fields, Ghostscript's comment lines among them skipped.
  std::vector<std::string> fields;
  size_t at = 0;
  while (fields.size() < 4 && at < ppm.size()) {
    if (ppm[at] == '#') {
      at = ppm.find('\n', at);
    } else if (std::isspace(uint8_t(ppm[at]))) {
      ++at;
    } else {
      const size_t end = ppm.find_first_of(" \t\r\n", at);
      fields.push_back(ppm.substr(at, end - at));
      at = end;
    }
  }
  ASSERT_EQ(fields, (std::vector<std::string>{"P6", std::to_string(W), std::to_string(H), "255"}));
  const size_t pixels = at + 1;
  ASSERT_EQ(ppm.size(), pixels + size_t(W * H * 3));
  uint8_t rgb[TONE_LEVELS][3];
  ToneCurvesDisplayColors(record->toneCurves, rgb);
  int worst = 0;
  for (int y = 0; y < H; ++y)  // Ghostscript's rows from the top
    for (int x = 0; x < W; ++x)
      for (int c = 0; c < 3; ++c) {
        const int shown = uint8_t(ppm[pixels + size_t(3 * (y * W + x) + c)]);
        worst = std::max(worst, std::abs(shown - rgb[level(x, H - 1 - y)][c]));
      }
  EXPECT_LE(worst, 3);

  // A document of another kind is not offered EPS.
  offered.clear();
  const std::string photo = WritePhoto(20, 10, "photo.png");
  ASSERT_NE(app_->OpenDocumentFile(photo.c_str()), nullptr);
  ASSERT_NE(app_->GetActiveDocument(), doc);
  Steps({[&offered](HWND) {
           const FormatDialogList& list = FltGetManager()->saveList;
           offered.assign(list.formatIds, list.formatIds + list.filterCount);
         },
         Press(VK_ESCAPE)});
  SendFrameCommand(ID_FILE_SAVE_AS);
  EXPECT_FALSE(offered.empty());
  EXPECT_EQ(std::find(offered.begin(), offered.end(), EPS), offered.end());
}

// The state a menu shows for the item of the main window's File menu, after the menu asked
// the command route (as opening it does): whether it is greyed.
bool FileItemGreyed(UINT id) {
  const HMENU bar = GetMenu(g_hwndMain);
  const HMENU file = bar ? GetSubMenu(bar, 0) : HMENU(0);
  if (file == 0) return false;
  SendMessageA(g_hwndMain, WM_INITMENUPOPUP, WPARAM(file), MAKELPARAM(0, FALSE));
  return (GetMenuState(file, id, MF_BYCOMMAND) & MF_GRAYED) != 0;
}

TEST_F(MainRoad, FileSaveIsEnabledWhileTheDocumentCanBeSaved) {
  const std::string photo = WritePhoto(40, 30, "photo.png");
  ASSERT_TRUE(Start(photo));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  struct Case {
    const char* state;
    bool modified, busy;
    bool saveGreyed, closeGreyed;
  };
  const Case cases[] = {
      {"unmodified", false, false, true, false},
      {"modified", true, false, false, false},
      {"modified and busy", true, true, true, true},
      {"unmodified and busy", false, true, true, true},
  };
  for (const Case& c : cases) {
    DocSetModified(doc->record, c.modified ? 1 : 0);
    doc->busy = c.busy ? 1 : 0;
    EXPECT_EQ(FileItemGreyed(ID_FILE_SAVE), c.saveGreyed) << c.state;
    EXPECT_EQ(FileItemGreyed(ID_FILE_CLOSE), c.closeGreyed) << c.state;
    EXPECT_FALSE(FileItemGreyed(ID_FILE_SAVE_AS)) << c.state;
  }
  doc->busy = 0;
  // Saved in place, the document is no longer modified and Save greys again; Ctrl+S goes the
  // same way.
  const std::string before = ReadAll(photo);
  DocSetModified(doc->record, 1);
  GiveMask(doc->record);
  CCommand* const undoTop = doc->GetUndoTop();
  SendFrameCommand(ID_FILE_SAVE);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(doc->GetUndoTop(), undoTop) << "the save entered the undo list";
  EXPECT_TRUE(FileItemGreyed(ID_FILE_SAVE));
  EXPECT_NE(ReadAll(photo), before);
  EXPECT_TRUE(g_boxes.empty());
}

// A modified document of the photo's file, or an untitled one.
CImageDocument* ModifiedDocument(CImageApp* app, const std::string& path) {
  CImageDocument* doc = nullptr;
  if (path.empty()) {
    NewImageSpec spec = {};
    spec.width = 32;
    spec.height = 24;
    spec.colorMode = DOC_MODE_RGB;
    spec.resolutionX = spec.resolutionY = RES_150DPI;
    app->OpenDocRecord(DocFromNewImageSpec(&spec));
    doc = app->GetActiveDocument();
  } else {
    doc = static_cast<CImageDocument*>(app->OpenDocumentFile(path.c_str()));
  }
  if (doc) DocSetModified(doc->record, 1);
  return doc;
}

// File Revert: offered for a changed document of a file, it asks, reads the file again in
// place (the name kept, not modified) and is undone and redone like any edit.
TEST_F(MainRoad, RevertReadsTheFileAgainWithUndo) {
  const std::string photo = WritePhoto(40, 30, "revert.png");
  ASSERT_TRUE(Start(photo));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  const std::vector<uint8_t> file = Pixels(doc->record->objects->bitmap);
  EXPECT_TRUE(FileItemGreyed(CMD_ID_FILE_REVERT)) << "no changes to lose";
  const std::vector<uint8_t> white(size_t(120) * 30, 255);
  ASSERT_TRUE(ImgWriteRect(doc->record->objects->bitmap, 0, 0, 40, 30, 120, white.data(), 0));
  DocSetModified(doc->record, 1);
  const std::vector<uint8_t> changed = Pixels(doc->record->objects->bitmap);
  ASSERT_NE(changed, file);
  ASSERT_FALSE(FileItemGreyed(CMD_ID_FILE_REVERT));
  const size_t asked = g_boxes.size();
  SendFrameCommand(CMD_ID_FILE_REVERT);
  ASSERT_EQ(g_boxes.size(), asked + 1) << "the question";
  EXPECT_NE(g_boxes.back().find("revert.png"), std::string::npos) << g_boxes.back();
  EXPECT_EQ(Pixels(doc->record->objects->bitmap), file);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(std::string(doc->record->fileName), photo);
  EXPECT_TRUE(FileItemGreyed(CMD_ID_FILE_REVERT));
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(Pixels(doc->record->objects->bitmap), changed);
  EXPECT_TRUE(doc->IsModified());
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(Pixels(doc->record->objects->bitmap), file);
  // A file that went away: the read is reported and the changes stay.
  ASSERT_TRUE(ImgWriteRect(doc->record->objects->bitmap, 0, 0, 40, 30, 120, white.data(), 0));
  DocSetModified(doc->record, 1);
  std::filesystem::remove(photo);
  SendFrameCommand(CMD_ID_FILE_REVERT);
  EXPECT_EQ(g_boxes.size(), asked + 3) << "the question and the failed read";
  EXPECT_EQ(Pixels(doc->record->objects->bitmap), changed);
  EXPECT_TRUE(doc->IsModified());
  // An untitled image has no file to go back to.
  ASSERT_NE(ModifiedDocument(app_.get(), ""), nullptr);
  EXPECT_TRUE(FileItemGreyed(CMD_ID_FILE_REVERT));
  for (CImageDocument* open : Documents()) DocSetModified(open->record, 0);
}

std::string g_shot;

KeyStep Shoot(const char* golden) {
  return [golden](HWND) {
    Surface screen;
    g_shot = HeadlessScreenshot(&screen) ? CompareGolden(screen, "ui/shell", golden)
                                         : "no screenshot";
  };
}

TEST_F(MainRoad, CloseModified) {
  const std::string photo = WritePhoto(40, 30, "kept.png");
  const std::string before = ReadAll(photo);
  ASSERT_TRUE(Start());
  g_realBoxes = true;
  // Cancel keeps the window; the question is a golden.
  CImageDocument* doc = ModifiedDocument(app_.get(), photo);
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(doc->IsModified());
  g_shot = "the question never came";
  Steps({Shoot("road_close_prompt"), Press(VK_ESCAPE)});
  SendFrameCommand(ID_FILE_CLOSE);
  EXPECT_EQ(g_shot, "");
  EXPECT_EQ(DocumentCount(), 1);
  // No discards.
  Steps({Press('N')});
  SendFrameCommand(ID_FILE_CLOSE);
  EXPECT_EQ(DocumentCount(), 0);
  EXPECT_EQ(ReadAll(photo), before);
  // Yes on an untitled document asks for a path and saves there.
  ASSERT_NE(ModifiedDocument(app_.get(), ""), nullptr);
  const std::string saved = folder_.string() + "/saved.png";
  Steps({Press('Y'), NameAndType(saved, 0x322), Press(VK_RETURN)});
  SendFrameCommand(ID_FILE_CLOSE);
  EXPECT_EQ(DocumentCount(), 0);
  EXPECT_EQ(FormatOf(saved), 0x322);
  // Closing the main frame asks for each modified document: No for the first, Cancel for the
  // second keeps both and the frame, with the roll-up that was open.
  ASSERT_NE(ModifiedDocument(app_.get(), photo), nullptr);
  ASSERT_NE(ModifiedDocument(app_.get(), ""), nullptr);
  SendFrameCommand(ID_APP_TOOL_SETTINGS);
  const HWND panel = RollupGetWindow(g_rollupHost, PANEL_TOOL_SETTINGS);
  ASSERT_TRUE(panel && IsWindowVisible(panel));
  const size_t asked = g_boxes.size();
  Steps({Press('N'), Press(VK_ESCAPE)});
  SendMessageA(g_hwndMain, WM_CLOSE, 0, 0);
  EXPECT_EQ(g_boxes.size(), asked + 2);
  EXPECT_TRUE(IsWindow(g_hwndMain));
  EXPECT_EQ(DocumentCount(), 2);
  EXPECT_TRUE(IsWindowVisible(panel)) << "the roll-up stays";
  for (CImageDocument* open : Documents()) DocSetModified(open->record, 0);
}

TEST_F(MainRoad, DamagedFiles) {
  const std::string photo = WritePhoto(40, 30, "photo.png");
  ASSERT_TRUE(Start(photo));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  DocRecord* record = doc->record;
  const std::string jpg = folder_.string() + "/whole.jpg", tif = folder_.string() + "/whole.tif";
  DocRecord* copy = ImportFile(nullptr, photo.c_str(), IMPORT_PROGRESS_WAIT);
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(ExportFile(jpg.c_str(), nullptr, 0x306, 90, copy, 0, 1), 1);
  ASSERT_EQ(ExportFile(tif.c_str(), nullptr, 0x304, 0, copy, 0, 1), 1);
  DocFree(&copy);
  const std::string png = ReadAll(photo);
  std::string marker = ReadAll(jpg);
  marker[2] = 0x00;  // the first marker after the start of image loses its 0xFF
  std::string offset = ReadAll(tif);
  offset.replace(4, 4, std::string("\xF0\xFF\xFF\x00", 4));  // the first directory lies past the end
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {{"cut.png", png.substr(0, png.size() / 2)},
                        {"marker.jpg", marker},
                        {"offset.tif", offset},
                        {"empty.png", ""},
                        {"text.png", "This is not a picture.\n"}};
  bool first = true;
  for (const Case& c : cases) {
    const std::string path = folder_.string() + "/" + c.name;
    std::ofstream(path, std::ios::binary) << c.bytes;
    const size_t shown = g_boxes.size();
    g_realBoxes = first;
    g_shot = first ? "the message never came" : "";
    if (first)
      Steps({Type(path.c_str()), Press(VK_RETURN), WaitFor("Limner - Error"), Shoot("road_damaged"),
             Press(VK_RETURN)});
    else
      Steps({Type(path.c_str()), Press(VK_RETURN)});
    app_->FileOpenCommand();
    g_realBoxes = false;
    first = false;
    EXPECT_EQ(g_shot, "") << c.name;
    ASSERT_EQ(g_boxes.size(), shown + 1) << c.name;
    EXPECT_FALSE(g_boxes.back().empty()) << c.name;
    // No window is left, and the open document is as it was.
    for (MSG msg; PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE);) app_->PumpMessage();
    EXPECT_EQ(DocumentCount(), 1) << c.name;
    EXPECT_EQ(doc->record, record) << c.name;
    EXPECT_FALSE(doc->IsModified()) << c.name;
  }
  // A save cut short leaves the old file byte for byte and the document modified.
  DocSetModified(record, 1);
  FileSetWriteLimit(100);
  Steps({NameAndType(photo, 0x322), Press(VK_RETURN), Press('Y')});
  SendFrameCommand(ID_FILE_SAVE_AS);
  FileSetWriteLimit(-1);
  EXPECT_EQ(ReadAll(photo), png);
  EXPECT_TRUE(doc->IsModified());
  DocSetModified(record, 0);
  // The program goes on: a good file opens.
  Steps({Type(jpg.c_str()), Press(VK_RETURN)});
  app_->FileOpenCommand();
  EXPECT_EQ(DocumentCount(), 2);
}

}  // namespace
