// The main road's files on an X server: every file that fails to open, named on the command line
// or chosen in the Open dialog, is told of by a message that names it and says why (a folder, a
// file that may not be read, a missing file, a damaged one), with no document window behind it
// and the file left as it was; a save into a folder
// that takes no files says so; a file's name keeps its letter case in the caption and the
// recent files; a maximised main window is stored as such under its own section; a save
// removes the new files that a killed save left beside its target, and only those.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <fstream>
#include <sstream>

#include "platform/base/handles.h"
#include "platform/kernel/files.h"
#include "platform/profile/profile.h"
#include "tests/ui/shell/toolbar_strips.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

using namespace road;

constexpr uint32_t WORKSPACE = 0x808080;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The program as the user who owns `root` (for root: nobody, so that permissions hold), its
// standard error in root/log.
pid_t StartAsUser(const fs::path& root, const std::vector<std::string>& args) {
  std::vector<std::string> argv;
  std::vector<std::string> env = Environment(root);
  if (geteuid() == 0) {
    // nobody reaches the server through a copy of its key.
    if (const char* key = std::getenv("XAUTHORITY")) {
      fs::copy_file(key, root / "xauthority", fs::copy_options::overwrite_existing);
      env.push_back("XAUTHORITY=" + (root / "xauthority").string());
    }
    for (const auto& e : fs::recursive_directory_iterator(root))
      if (!fs::is_symlink(e.path())) (void)chown(e.path().c_str(), 65534, 65534);
    (void)chown(root.c_str(), 65534, 65534);
    argv = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
  }
  argv.push_back(LIMNER_PROGRAM);
  argv.insert(argv.end(), args.begin(), args.end());
  return StartTool(argv, env, (root / "log").string());
}

// The texts of the error boxes, and of the boxes that bear the program's name alone, that the
// program logged (a text runs on to the next line of the log).
std::vector<std::string> Messages(const fs::path& root) {
  std::vector<std::string> out;
  std::istringstream log(ReadAll(root / "log"));
  bool inMessage = false;
  for (std::string line; std::getline(log, line);) {
    if (line.rfind("limner: ", 0) == 0) {
      inMessage = false;
      for (const std::string caption : {"limner: Limner - Error: ", "limner: Limner: "})
        if (line.rfind(caption, 0) == 0) {
          out.push_back(line.substr(caption.size()));
          inMessage = true;
        }
    } else if (inMessage) {
      out.back() += "\n" + line;
    }
  }
  return out;
}

// The document area's top left, where a document window would stand, shows the workspace only.
bool NoDocumentWindow(unsigned long frame) {
  const RECT f = WindowRect(frame);
  Surface area;
  // Right of the toolbox and below the standard bar.
  if (!ReadScreen(f.left + TOOLBOX_STRIP.right + 10, f.top + TOOLBOX_STRIP.top + 10, 300, 200, &area))
    return false;
  return FindColour(area, WORKSPACE).count == 300 * 200;
}

// A PNG whose header gives 100000 x 100000 pixels and whose data ends after four rows.
std::string HugePng() {
  auto chunk = [](const char* type, const std::string& data) {
    std::string c;
    for (int shift = 24; shift >= 0; shift -= 8) c += char(data.size() >> shift);
    c += type + data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(c.data() + 4), uInt(c.size() - 4));
    for (int shift = 24; shift >= 0; shift -= 8) c += char(crc >> shift);
    return c;
  };
  const std::string ihdr("\x00\x01\x86\xA0\x00\x01\x86\xA0\x08\x02\x00\x00\x00", 13);
  std::string rows;
  for (int i = 0; i < 4; ++i) rows += '\0' + std::string(300000, '\x80');
  std::string packed(compressBound(uLong(rows.size())), '\0');
  uLongf packedSize = uLongf(packed.size());
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
            reinterpret_cast<const Bytef*>(rows.data()), uLong(rows.size()), 9);
  packed.resize(packedSize);
  return std::string("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", packed) +
         chunk("IEND", "");
}

// The bad inputs of the open roads, each with a part of the message it gives (beside its name)
// on the command line and in the Open dialog (null: the dialog takes no such file, it opens a
// folder). The dialog tells of a missing file itself, before the program sees it.
struct BadFile {
  const char* name;
  std::string bytes;
  const char* says;
  const char* dialogSays;
};

std::vector<BadFile> BadFiles(const fs::path& base) {
  EXPECT_TRUE(WriteSolid(base / "good.png", 64, 48, "orange"));
  EXPECT_TRUE(WriteSolid(base / "good.jpg", 64, 48, "orange"));
  EXPECT_TRUE(WriteSolid(base / "good.tif", 64, 48, "orange"));
  EXPECT_TRUE(WriteSolid(base / "good.gif", 64, 48, "orange"));
  auto half = [&](const char* name) {
    const std::string f = ReadAll(base / name);
    return f.substr(0, f.size() / 2);
  };
  return {
      {"empty.png", "", "The file is empty", "The file is empty"},
      {"cut.png", half("good.png"), "The PNG file is damaged", "The PNG file is damaged"},
      {"cut.jpg", half("good.jpg"), "The JPEG file is damaged or incomplete.",
       "The JPEG file is damaged or incomplete."},
      {"cut.tif", half("good.tif"), "The TIFF file", "The TIFF file"},
      {"cut.gif", half("good.gif"), "The GIF file is damaged", "The GIF file is damaged"},
      {"text.png", "This is not a picture.\n", "not recognised", "not recognised"},
      {"huge.png", HugePng(), "The PNG file is damaged or incomplete.",
       "The PNG file is damaged or incomplete."},
      {"folder.png", "", "is a folder, not a file.", nullptr},
      {"locked.png", ReadAll(base / "good.png"), "the file's permissions do not allow it",
       "the file's permissions do not allow it"},
      {"missing.png", "", "cannot be found", "the dialog's own"},
  };
}

// The case's file in a fresh root of its own; the root.
fs::path MakeBadFile(const std::string& road, const BadFile& c) {
  const fs::path root = FreshRoot("road-message-" + road + "-" + c.name);
  const fs::path file = root / c.name;
  const std::string name = c.name;
  if (name == "folder.png")
    fs::create_directories(file);
  else if (name != "missing.png")
    WriteAll(file, c.bytes);
  if (name == "locked.png") fs::permissions(file, fs::perms::none);
  return root;
}

// After the run: one message, naming the file and saying why, with no format library's words;
// the file as it was.
void ExpectToldOnce(const fs::path& root, const BadFile& c, const char* says) {
  const std::vector<std::string> said = Messages(root);
  ASSERT_EQ(said.size(), 1u) << c.name << "\n" << ReadAll(root / "log");
  EXPECT_NE(said[0].find(c.name), std::string::npos) << c.name << ": " << said[0];
  EXPECT_NE(said[0].find(says), std::string::npos) << c.name << ": " << said[0];
  EXPECT_EQ(said[0].find("TIFF" "Fetch"), std::string::npos) << said[0];
  EXPECT_EQ(said[0].find("JPEG datastream"), std::string::npos) << said[0];
  EXPECT_EQ(said[0].find("Failed to read"), std::string::npos) << said[0];  // giflib's
  const fs::path file = root / c.name;
  if (fs::is_regular_file(file)) {
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(ReadAll(file) == c.bytes) << c.name << " changed";
  }
}

TEST(MainRoadX11, EveryFileThatFailsToOpenIsNamedInItsMessage) {
  for (const BadFile& c : BadFiles(FreshRoot("road-messages"))) {
    const fs::path root = MakeBadFile("line", c);
    const pid_t limner = StartAsUser(root, {(root / c.name).string()});
    ASSERT_GT(limner, 0) << c.name;
    // The message comes while start-up opens the file: the frame shows behind it, but start-up
    // is through (and the frame marked painted) only once the message is closed.
    EXPECT_NE(WaitForFocusedWindow("^Limner - Error$"), 0u) << c.name;
    const unsigned long frame = WaitForWindow("^Limner$");
    EXPECT_NE(frame, 0u) << c.name;
    EXPECT_TRUE(ServerUntil([&] { return NoDocumentWindow(frame); })) << c.name << ": a window";
    EXPECT_EQ(Keys({"Return"}), 0);
    EXPECT_EQ(WaitForFocusedWindow("^Limner$"), frame) << c.name;
    SendDeleteWindow(frame);
    EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL) << c.name;
    ExpectToldOnce(root, c, c.says);
  }
}

TEST(MainRoadX11, EveryFileThatFailsToOpenFromTheOpenDialogIsNamedInItsMessage) {
  for (const BadFile& c : BadFiles(FreshRoot("road-dialog-messages"))) {
    if (c.dialogSays == nullptr) continue;
    const fs::path root = MakeBadFile("dialog", c);
    const pid_t limner = StartAsUser(root, {});
    ASSERT_GT(limner, 0) << c.name;
    const unsigned long frame = WaitForFrame("^Limner$");
    ASSERT_NE(frame, 0u) << c.name;
    ASSERT_TRUE(WaitForFocus(frame)) << c.name;
    EXPECT_EQ(Keys({"ctrl+o"}), 0);
    ASSERT_NE(WaitForFocusedWindow("^Open$"), 0u) << c.name;
    EXPECT_TRUE(TypeText((root / c.name).string()));
    EXPECT_EQ(Keys({"Return"}), 0);
    // The program's message, or the dialog's own over the dialog, which stays.
    const bool byDialog = std::string(c.name) == "missing.png";
    unsigned long box = 0;
    EXPECT_TRUE(ServerUntil([&] {
      for (unsigned long w : WindowsNamed(byDialog ? "^Limner$" : "^Limner - Error$", true))
        if (w != frame && ServerFocus() == w) box = w;
      return box != 0;
    })) << c.name;
    if (!byDialog) {
      EXPECT_TRUE(ServerUntil([&] { return NoDocumentWindow(frame); })) << c.name << ": a window";
    }
    EXPECT_EQ(Keys({"Return"}), 0);
    if (byDialog) {
      EXPECT_NE(WaitForFocusedWindow("^Open$"), 0u) << c.name;
      EXPECT_EQ(Keys({"Escape"}), 0);
    }
    EXPECT_EQ(WaitForFocusedWindow("^Limner$"), frame) << c.name;
    EXPECT_TRUE(ServerUntil([&] { return NoDocumentWindow(frame); })) << c.name << ": a window";
    SendDeleteWindow(frame);
    EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL) << c.name;
    if (byDialog) {
      EXPECT_TRUE(Messages(root).empty()) << c.name << ": " << ReadAll(root / "log");
    } else {
      ExpectToldOnce(root, c, c.dialogSays);
    }
  }
}

TEST(MainRoadX11, ASaveIntoAFolderThatTakesNoFilesSaysSo) {
  const fs::path root = FreshRoot("road-read-only-folder");
  ASSERT_TRUE(WriteSolid(root / "photo.png", 64, 48, "orange"));
  fs::create_directories(root / "shut");
  const pid_t limner = StartAsUser(root, {(root / "photo.png").string()});
  fs::permissions(root / "shut", fs::perms::owner_read | fs::perms::owner_exec);
  ASSERT_GT(limner, 0);
  // Keys given while start-up reads the file are lost: they wait for start-up painted through.
  const unsigned long frame = WaitForFrame("^photo.png - Limner$");
  ASSERT_NE(frame, 0u) << "the caption keeps the name's letter case";
  ASSERT_TRUE(WaitForFocus(frame));
  EXPECT_EQ(Keys({"alt+f", "a"}), 0);
  ASSERT_NE(WaitForFocusedWindow("^Save As$"), 0u);
  const std::string target = (root / "shut" / "copy.png").string();
  EXPECT_TRUE(TypeText(target));
  EXPECT_EQ(Keys({"Return"}), 0);
  EXPECT_NE(WaitForFocusedWindow("^Limner - Error$"), 0u);
  EXPECT_EQ(Keys({"Return"}), 0);
  EXPECT_EQ(WaitForFocusedWindow("^photo.png - Limner$"), frame);
  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
  const std::vector<std::string> said = Messages(root);
  ASSERT_EQ(said.size(), 1u) << ReadAll(root / "log");
  EXPECT_NE(said[0].find(target), std::string::npos) << said[0];
  EXPECT_NE(said[0].find("read-only"), std::string::npos) << said[0];
  EXPECT_FALSE(fs::exists(target));
}

// The recent files keep the name as it is; a maximised main window comes back maximised from
// its own section.
TEST(MainRoadX11, NamesKeepTheirCaseAndAMaximisedMainWindowIsStoredSo) {
  const fs::path root = FreshRoot("road-names");
  ASSERT_TRUE(WriteSolid(root / "photo.png", 64, 48, "orange"));
  const pid_t limner = Start(root, {(root / "photo.png").string()});
  ASSERT_GT(limner, 0);
  const unsigned long frame = WaitForFrame("^photo.png - Limner$");
  ASSERT_NE(frame, 0u);
  // A double click on the frame's caption maximises it.
  const RECT r = WindowRect(frame);
  EXPECT_EQ(RunTool({"xdotool", "mousemove", std::to_string(r.left + 300), std::to_string(r.top + 8),
                     "click", "--repeat", "2", "--delay", "40", "1"}),
            0);
  EXPECT_TRUE(ServerUntil([&] {
    const RECT now = WindowRect(frame);
    return now.right - now.left > r.right - r.left;
  })) << "maximised";
  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
  const std::string settings = (root / "config/limner/limner.ini").string();
  char text[128];
  GetPrivateProfileStringA("Window", "MainWindow", "", text, sizeof text, settings.c_str());
  const std::string placement = text;
  EXPECT_EQ(placement.substr(placement.size() - 4), ",1,0") << placement;
  char recent[4096];
  const DWORD n = GetPrivateProfileSectionA("Recent File List", recent, sizeof recent,
                                            settings.c_str());
  EXPECT_NE(std::string(recent, n).find("/photo.png"), std::string::npos);
}

// A save removes the new files that no running save holds open; one that is being written
// (open, locked, by another process: here this test) stays.
TEST(MainRoadX11, ASaveRemovesTheNewFilesThatAKilledSaveLeft) {
  const fs::path root = FreshRoot("road-leftovers");
  ASSERT_TRUE(WriteSolid(root / "Photo.png", 64, 48, "orange"));
  fs::create_directories(root / "out");
  WriteAll(root / "out/~lm1A2B.tmp", "half a picture");
  WriteAll(root / "out/~lm3C4D.tmp", "being written");
  WriteAll(root / "out/~lmnote.txt", "not ours");
  const HANDLE held = CreateFileA((root / "out/~lm3C4D.tmp").c_str(), GENERIC_READ | GENERIC_WRITE,
                                  0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, 0);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const pid_t limner = Start(root, {(root / "Photo.png").string()});
  ASSERT_GT(limner, 0);
  const unsigned long frame = WaitForFrame("^Photo.png - Limner$");
  ASSERT_NE(frame, 0u);
  ASSERT_TRUE(WaitForFocus(frame));
  EXPECT_EQ(Keys({"alt+f", "a"}), 0);
  ASSERT_NE(WaitForFocusedWindow("^Save As$"), 0u);
  const fs::path target = root / "out/copy.png";
  EXPECT_TRUE(TypeText(target.string()));
  EXPECT_EQ(Keys({"Return"}), 0);
  EXPECT_NE(WaitForFocusedWindow("^copy.png - Limner$"), 0u);
  EXPECT_TRUE(fs::exists(target));
  EXPECT_FALSE(fs::exists(root / "out/~lm1A2B.tmp")) << "left by a killed save";
  EXPECT_TRUE(fs::exists(root / "out/~lm3C4D.tmp")) << "being written";
  EXPECT_TRUE(fs::exists(root / "out/~lmnote.txt"));
  CloseHandle(held);
  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

}  // namespace
