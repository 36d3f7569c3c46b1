// The brush library: named brushes kept in a library file of the settings-file format (the
// count and each entry's nib values) with their nib images in the image file beside it. A
// library object holds one current entry, reads, writes, adds, deletes and moves entries,
// restores the default library from the installation's, draws an entry's nib for previews and
// copies an entry into or out of a tool state. Entries read are outside input: every value is
// held to its range. The images the object hands out are the caller's.
#pragma once
#include "framework/core/object.h"
#include "platform/base/types.h"
#include "tools/brushes/brush_library_file.h"

struct DocRecord;
struct ImageHeader;
struct ToolState;

// Asks the size of a nib made from a picture, offering `offered`: the size, 0 to cancel.
typedef int (*NibSizeAskProc)(void* data, int offered);

inline constexpr int BRUSH_LIBRARY_BYTES_MAX = 32000;  // a larger library takes no more entries

class CBrushLibrary : public CFwObject {
  DECLARE_DYNAMIC(CBrushLibrary)
 public:
  // With `locate`, the library the settings name (else the configuration folder's default,
  // made from the installation's when there is none yet) and its image file, warning when
  // either is read-only.
  explicit CBrushLibrary(int locate);
  ~CBrushLibrary() override;
  CBrushLibrary(const CBrushLibrary&) = delete;
  CBrushLibrary& operator=(const CBrushLibrary&) = delete;

  // Takes a library file (it must hold the entry count) and its image file; 1 or 0.
  int Open(LPCSTR path);
  // Non-zero with the path (MAX_PATH) when one is set.
  int GetPath(char* buffer) const;
  // The entry count, -1 without a library.
  int GetCount() const;
  // Entry `index` becomes the current one: 1, or 0 outside the count. An image entry whose
  // image cannot be read loads as a round nib.
  int ReadEntry(int index);
  // The current entry as entry `index`, an image not kept yet added to the image file. 1.
  int WriteEntry(int index);
  // The tool state's brush as a new last entry; 0 (error 2072) for a library file of more than
  // 32000 bytes.
  int AddFromToolState(const ToolState* state);
  // Removes the entry (and its image), moving the later ones down. 1 or 0.
  int DeleteEntry(int index);
  // Moves the entry to `to`, the ones between shifting towards its place. 1 or 0.
  int MoveEntry(int from, int to);
  // Makes the default library the current one and the installation's entries its entries.
  int RestoreDefault();
  // Takes a library the user chooses (warning 2048 when it is read-only) and names it in the
  // settings. 1, also when the choice is cancelled; 0, the library as it was, for a file that
  // is no library.
  int OpenWithDialog();
  // Copies every entry into a file the user chooses (never the installation's library, error
  // 2049), which then becomes the library named in the settings. 1, also when cancelled or
  // when the choice is this library; 0 when the copy cannot be opened.
  int SaveAs();
  // Appends the entries of a library the user chooses. 1, also when cancelled or refused
  // (error 2072) because either file, or both together, pass 32000 bytes; 0, nothing added,
  // for a file that is no library.
  int Merge();
  // The current entry becomes an image nib of the record's masked pixels: their darkness
  // within the mask, the larger side scaled to the size `ask` chooses (offered: the larger
  // side, at most 999). 0 when nothing can be lifted (warning 1309) or the size is cancelled.
  int CaptureFromSelection(DocRecord* record, NibSizeAskProc ask, void* data);
  void CopyFrom(const CBrushLibrary& other);
  void TakeFromToolState(const ToolState* state);
  // The current entry becomes the tool state's brush; 0 when its nib mask cannot be made.
  int ApplyToToolState(ToolState* state);
  // The current entry's nib as a new 8-bit image: with its transparency as the dab mask, else
  // thresholded at the preview threshold and filled with its opacity. Null on failure.
  ImageHeader* RenderNib(int withTransparency);
  // The image file's path, in a buffer shared by every library (until the next call).
  const char* GetImageFilePath() const;

  char m_path[MAX_PATH] = "";
  int m_shape = 0;
  int m_size = 20;
  int m_angle = 0;
  int m_roundness = 100;
  int m_transparency = 0;
  int m_softness = 25;
  int m_imageIndex = -1;
  ImageHeader* m_image = nullptr;  // the image entry's nib
  CBrushLibraryFile m_file;

 private:
  // Takes the path and opens its image file.
  void Take(LPCSTR path, int warn);
  void SetCount(int count) const;
  bool TooLarge() const;
};

// The file dialog of libraries: `path` (MAX_PATH) receives the choice; false when cancelled.
enum BrushLibraryDialogKind { BRUSH_LIBRARY_OPEN, BRUSH_LIBRARY_SAVE_AS, BRUSH_LIBRARY_MERGE };
typedef bool (*BrushLibraryChooseProc)(int kind, char* path);
bool BrushLibraryChooseFile(int kind, char* path);
// Puts another chooser in the dialog's place (for tests); null restores the dialog.
void BrushLibrarySetChooser(BrushLibraryChooseProc choose);

// The threshold of drawn previews: section 2604, key 2619, read once (default 1; a value outside
// 1..255 reads as 1); the setter changes the kept value once it was read; the save writes it
// back when it lies in 1..255.
int BrushPreviewThresholdGet();
void BrushPreviewThresholdSet(int value);
void BrushPreviewThresholdSave();
