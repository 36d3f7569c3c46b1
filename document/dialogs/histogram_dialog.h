// The document's histogram dialog (12184): counts the levels of the record's composite image
// inside the area an edit would touch, one band after the other with a progress readout, shows
// the counts of one channel in its graph and the statistics of the level under the mouse or of
// a range of levels dragged in the graph. It reads the record and changes nothing of it. GUI
// thread only.
#pragma once
#include <cstdint>

#include "document/dialogs/histogram_dlg_graph.h"
#include "document/dialogs/histogram_stats.h"
#include "framework/wnd/dialog.h"
#include "raster/rect.h"

struct DocRecord;
struct ImageHeader;

inline constexpr UINT DLG_HISTOGRAM = 12184;
// The dialog's end when there is nothing to count or the count fails.
inline constexpr int HISTOGRAM_NOTHING_COUNTED = 3;

// The dialog's controls.
enum : int {
  HGD_GRAPH = 100,
  HGD_RAMP = 101,
  HGD_CHANNEL = 102,
  HGD_CHANNEL_LABEL = 103,
  HGD_CLIP = 110,
  HGD_AVERAGE = 111,
  HGD_LEVEL = 120,
  HGD_LEVEL_COUNT = 121,
  HGD_START = 130,
  HGD_END = 131,
  HGD_MEAN = 132,
  HGD_MEDIAN = 133,
  HGD_STD_DEV = 134,
  HGD_PERCENTILE = 135,
  HGD_RANGE_COUNT = 136,
  HGD_PROGRESS_LABEL = 140,
  HGD_PROGRESS = 141,
};

// The steps of the scan, each posted to the dialog itself.
inline constexpr UINT HISTOGRAM_MSG_START = 2025, HISTOGRAM_MSG_BAND = 2026,
                      HISTOGRAM_MSG_DONE = 2027;

class CHistogramDlg : public CDialog {
 public:
  CHistogramDlg(DocRecord* record, CWnd* parent);
  ~CHistogramDlg() override;

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The placement, help and colour messages every dialog of the program shares.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  DocRecord* record;
  CHistogramDlgGraph graph;
  int32_t channelTable = 0;
  int32_t imageType;
  uint32_t tables[HIST_TABLE_COUNT][HIST_LEVELS] = {};
  int32_t ownsCoverage = 0;
  HistStats stats = {};
  int64_t channelTotal = 0;
  int32_t hoverLevel = HIST_LEVELS - 1;
  int32_t rangeStart = 0, rangeEnd = HIST_LEVELS - 1;
  RectL band = {};
  ImageHeader* image = nullptr;
  ImageHeader* mask = nullptr;
  ImageHeader* coverage = nullptr;
  RectL coverageRect = {};  // where the coverage lies in the image
  RectL imageRect = {};
  RectL editBounds = {};
  RectL scanRect = {};
  int32_t scanning = 0;
  int32_t bandsDone = 0, bandCount = 0;

 protected:
  LRESULT OnStartScan(WPARAM, LPARAM);
  LRESULT OnNextBand(WPARAM, LPARAM);
  LRESULT OnScanDone(WPARAM, LPARAM);
  LRESULT OnGraphNotify(WPARAM, LPARAM);
  LRESULT OnRampQuery(WPARAM, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  const HistChannels* Channels() const { return HistChannelsOf(imageType); }
  void PlaceStrips();
  // Adds the counts of the band's part of the scanned rectangle; false when counting fails.
  bool ScanBand();
  // The waiting messages of the thread, the dialog's keys through the dialog manager.
  void DispatchWaiting();
  void ComputeStats(int32_t start, int32_t end);
  void ShowStats(bool range);
  void ShowNumber(int id, int64_t value);
  void ShowHundredths(int id, double value);
  void OnChannelChange();
  void OnAverageToggle();
  void OnClipChange();
  void FreeCoverage();
  void End(int result);
};

// Runs the dialog modally over the record; its end value, HISTOGRAM_NOTHING_COUNTED when there
// was nothing to count.
INT_PTR RunHistogramDialog(DocRecord* record, CWnd* parent);
