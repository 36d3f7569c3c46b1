// The plug-in filter command: it picks the filter case from the state of the document,
// prepares the work image over the area of that case, hands it to the filter through the host
// with the program's callbacks, writes the result back undoably and records the filter with
// its parameters as hexadecimal text. One filter runs at a time. The command owns its
// parameter text, its work records, the copies and the buffers of the callbacks. GUI thread
// only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "document/commands/command.h"
#include "io/plugins/plugin_filters.h"

struct DocRecord;
struct ImageHeader;

// Messages of the filter runs.
inline constexpr UINT PLUGIN_MSG_EMPTY_OBJECT_MASK = 1365;
inline constexpr UINT PLUGIN_MSG_MASK_OUTSIDE = 1347;
inline constexpr UINT PLUGIN_MSG_EMPTY_AREA = 1309;
inline constexpr UINT PLUGIN_MSG_BASE_NOT_EDITABLE = 1342;
inline constexpr UINT PLUGIN_MSG_BAD_RECT = 1349;
inline constexpr UINT PLUGIN_MSG_NO_SIGNATURE = 26394;
// The most parameter bytes a script carries, and the most characters of a filter's name.
inline constexpr int PLUGIN_MAX_PARAMETERS = 2048;
inline constexpr int PLUGIN_TITLE_KEPT = 79;
// The signature that opens a host extension block.
inline constexpr uint32_t PLUGIN_HOST_SIGNATURE = 0x4C6D4878;  // "LmHx"

// Flags of the command.
inline constexpr int PLUGIN_FLAG_PALETTE_CHANGED = 1;
inline constexpr int PLUGIN_FLAG_WRITE_BACK = 2;

// The first block of a host extension call: its signature and version, and what selector 1
// fills in.
struct PlugInHostBlock {
  uint32_t signature;
  int32_t version;
  ImageHeader* image;
  intptr_t hostValues[2];
  const PlugInFilterEntry* filters;
  int32_t filterCount;
  int32_t firstCommand;
  ImageHeader* mask;  // versions above 1
  int32_t layered;
  int32_t flags;
  const char* hostText;  // versions above 3
};

// The buffer of one data callback and what it last handed out.
struct PlugInBuffer {
  std::vector<uint8_t> bytes;
  RectL rect = {0, -1, -1, 0};
  int planes = 0;
  int first = -1;
  uint8_t* rows = nullptr;  // where the rows handed out begin
};

// What the callbacks work with.
struct PlugInUserData {
  RectL area;
  RectL editBounds;
  DocRecord* workRecord;
  ImageHeader* mask;
  int filterCase;
  PlugInCaseEntry caseEntry;
  PlugInBuffer input, output, mask8;
};

class CPlugInFilterCommand : public CImageCommand {
  DECLARE_DYNAMIC(CPlugInFilterCommand)
 public:
  explicit CPlugInFilterCommand(CImageDocument* document);
  ~CPlugInFilterCommand() override;

  // The document can be edited, a filter of the id (0: the last one used) is in the list and
  // takes the base bitmap's image type, none runs and something is editable.
  static bool CanRun(CImageDocument* document, int commandId);
  bool AskParameters() override;
  bool Prepare() override;
  int Do() override;
  bool BeginChange() override;
  // The host and the callbacks work on the GUI thread: never as a background job.
  int Execute() override { return CCommand::Execute(); }
  void Done(int result) override;
  // Call 148 with the parameters as hexadecimal text; parameters outside 1..2048 bytes record
  // nothing and leave no history entry (the change still goes onto the undo list).
  void Commit() override;

  // The filter case of the filter for the record: 1..7, or 0 when it cannot run.
  static int ChooseFilterCase(const PlugInFilterEntry& filter, const DocRecord* record,
                              int objectMode);
  // Row bytes of a data buffer w pixels wide of n planes (1-bit images by bits).
  static int32_t BufferRowBytes(int imageType, int32_t width, int planes);
  // The parameters of a script as bytes: false for a text that is not 2 x length hexadecimal
  // digits or a length outside 1..2048.
  static bool DecodeParameters(const std::string& text, int32_t length,
                               std::vector<uint8_t>* out);
  static std::string EncodeParameters(const uint8_t* bytes, size_t length);

  std::string paramText;
  int32_t paramLength = 0;
  int32_t paramKind = 1;
  int32_t commandId = 0;
  int32_t byCommandId = 1;
  std::string category, title;
  int32_t interactive = 0;
  int32_t* abortFlag = nullptr;
  int32_t flags = 0;
  ImageHeader* workImage = nullptr;
  PlugInUserData userData = {};
  ImageHeader* inputCopy = nullptr;
  ImageHeader* maskCopy = nullptr;
  DocRecord* workRecord = nullptr;
  int32_t ownsWorkRecord = 0;
  DocRecord* tempRecord = nullptr;
  RectL area = {0, -1, -1, 0};
  PlugInHostRecord* hostRecord = nullptr;
  PlugInFilterRequest request = {};
  PlugInHandle paramHandle = 0;
  int32_t filterIndex = -1;
  int32_t started = 0;
  int32_t abortValue = 0;
  int32_t extensionWarned = 0;  // the message of a block without signature was shown

 private:
  bool Checks();
  bool Start();
  bool PrepareArea();
  // What a failed start or a finished run gives back.
  void EndRun();
  void FreeWork();
};

// The running filter command, which the callbacks find; null while none runs.
extern CPlugInFilterCommand* g_runningFilter;
// The title of the last filter that ran (at most 79 characters); its command id is
// g_plugInLastCommand.
extern char g_lastFilterTitle[PLUGIN_TITLE_KEPT + 1];
// The callbacks a run hands the host.
PlugInCallbacks PlugInFilterCallbacks();
