// The format list page of the filter settings: every format of the format table in a tree by
// category and the formats the file dialogs offer in a list in their order. At OK a changed
// list is written as the main section of the user's copy of the filter list file (the offered
// formats under the list keys in the user's order, every other one under the hidden form of the
// key) and, once that file is in place, the table's listed flags follow it. GUI thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/wnd/property_sheet.h"
#include "io/filter/filter_list.h"
#include "platform/comctl/imagelist.h"

inline constexpr UINT FLT_FORMAT_PAGE = 24857;
inline constexpr UINT FLT_FORMAT_TREE_BITMAP = 24858;

// The page's controls.
inline constexpr int ID_FORMAT_REMOVE = 281, ID_FORMAT_UP = 282, ID_FORMAT_DOWN = 283,
                     ID_FORMAT_LIST = 284, ID_FORMAT_ADD = 285, ID_FORMAT_RESET = 286,
                     ID_FORMAT_INFO = 288, ID_FORMAT_TREE = 289;

// Texts of the page.
inline constexpr UINT FLT_STR_NO_LIST_FILE = 24985;
inline constexpr UINT FLT_STR_NO_FORMAT = 24987;
inline constexpr UINT FLT_STR_NOT_SAVED = 24988;
inline constexpr UINT FLT_STR_INFO_SEVERAL = 24989;
inline constexpr UINT FLT_STR_INFO_NONE = 24990;
inline constexpr UINT FLT_STR_CATEGORY_FIRST = 24992;  // one a category, in FMT_CATEGORIES order

// A format of the table with the list line it was paired with.
struct FormatListItem {
  std::string modulePath;  // as the table holds it
  std::string moduleFile;  // the list line's, behind the filter folder
  std::string section;     // the list line's format section
  std::string openName, info1, info2, openPatterns;
  int32_t index = 0;
  int32_t formatId = 0;
  int32_t listed = 0;
  uint32_t category = 0;  // 0: neither shown nor changed by the page; its line is kept
};

// One item for every format of the table (both lists, the primary first) that has a list line of `mainSection` naming the same module file (one in the filter folder that
// exists, or none for a format the program writes itself) and a format section of the same
// index; each line pairs once. False when the table's full list cannot be built. `missing`
// counts the formats whose entry could not be had.
bool FormatListPair(const FilterListKeys& keys, ListFileText* file, const char* mainSection,
                    const std::string& filterFolder, std::vector<FormatListItem>* items,
                    int* missing);

// The main section's lines: the items of `offered` (format ids, in order) under the list keys
// numbered from 1, then every other item under the hidden form, numbering on.
std::vector<std::string> FormatListLines(const FilterListKeys& keys,
                                         const std::vector<FormatListItem>& items,
                                         const std::vector<int32_t>& offered);

// Rewrites the main section of the list file read from `readPath` into `savePath` (written
// beside and renamed); only when that succeeded are the table's listed flags set to match:
// 1. 0 when the file could not be written, the table unchanged.
int FormatListSave(const FilterListKeys& keys, const std::vector<FormatListItem>& items,
                   const std::vector<int32_t>& offered, const char* mainSection,
                   const std::string& readPath, const std::string& savePath);

class CFormatListPage : public CPropertyPage {
 public:
  // Reads the list file the layer reads and pairs the table's formats with its lines of
  // `mainSection`.
  explicit CFormatListPage(const char* mainSection);
  ~CFormatListPage() override;

  BOOL OnInitDialog() override;
  // The list's order becomes the offered formats; a changed list is saved.
  void OnOK() override;

  const std::vector<FormatListItem>& Items() const { return m_items; }
  const std::vector<int32_t>& Offered() const { return m_listedIds; }
  bool Changed() const { return m_changed; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  const FormatListItem* ItemOf(int32_t formatId) const;
  bool FillTree();
  void FillList();
  // The tree's selected format, or every format of its selected category, into the list: before
  // the one entry selected, else at the end. A format the list holds already is passed over.
  void OnAdd();
  void OnRemove();
  void OnMove(int step);
  void OnReset() override;
  void EnableListButtons(bool enabled);
  void ShowInfo(int32_t formatId, bool several);
  void OnTreeSelection();
  void OnListSelection();

  std::string m_mainSection;
  std::string m_filterFolder;
  std::string m_listPath;
  FilterListKeys m_keys = {};
  bool m_keysLoaded = false;
  std::string m_categoryNames[5];
  std::vector<FormatListItem> m_items;
  std::vector<int32_t> m_listedIds;
  bool m_changed = false;
  HIMAGELIST m_images = 0;
};
