// The brush library's image file: the nib images of its image entries, back to back after a
// 4-byte offset of the slot table, which lists each slot's image offset (0 for a free slot).
// Every change writes the whole new file beside the old one and renames it over, under an
// advisory lock of the file, so that a failed write leaves the old file as it was and two
// writers never mix; readers notice other writers by the file's last-write time. Everything
// read is checked against the file's size first: a damaged file reads as error 2047 and
// allocates nothing of its claims. Images read are new 8-bit strip images the caller frees.
#pragma once
#include <cstdint>

#include "framework/core/object.h"
#include "platform/base/types.h"

struct ImageHeader;

inline constexpr int BRUSH_IMAGE_SIDE_MAX = 999;

class CBrushLibraryFile : public CFwObject {
  DECLARE_DYNAMIC(CBrushLibraryFile)
 public:
  CBrushLibraryFile() = default;
  ~CBrushLibraryFile() override;
  CBrushLibraryFile(const CBrushLibraryFile&) = delete;
  CBrushLibraryFile& operator=(const CBrushLibraryFile&) = delete;

  // Reads the slot table of the file at the path (a missing or empty file: no slots). A
  // read-only file warns (2051) when `warn` is set. 1; 0 with no slots and error 2047 when the
  // file cannot be read or is damaged, or the path does not fit.
  int Open(LPCSTR path, int warn);
  // Reads the table again when another writer changed the file since it was read.
  void RefreshIfChanged();
  // Takes the file for a change: 1 with the lock held; 0 for a read-only file (warning 2051)
  // or when the lock cannot be had. The table is read anew either way.
  int OpenForWrite();
  // Adds an 8-bit image of 1..999 x 1..999 pixels in the first free slot, else a new one: the
  // slot, or -1 (error 2047).
  int AddImage(ImageHeader* image);
  // A new image of the slot; null for a slot out of range or free, and (error 2047) when it
  // cannot be read.
  ImageHeader* ReadImage(int index);
  // Frees the slot and closes the gap its image leaves; the file goes with its last image.
  // 1 (also for index -1, which does nothing); 0 for a slot out of range or free, or a failed
  // write (error 2047).
  int DeleteImage(int index);

  // The used slot whose image comes next in the file, -1 when none or out of range.
  int NextImageByOffset(int index) const;
  int UsedSlotCount() const;
  // -1 when every slot is used.
  int FirstFreeSlot() const;

  char m_path[MAX_PATH] = "";
  uint32_t m_lastWrite[2] = {};  // seconds and nanoseconds of the file's time when read
  int m_count = 0;
  uint32_t* m_slots = nullptr;
  HANDLE m_file = 0;

 private:
  void Close();
  void Unlock();
  // The table of the open file, checked; 0 when damaged or unreadable.
  int ReadTable();
  // The table offset, the byte size of the slot's image and its offset, from the table.
  uint32_t TableOffset() const;
  uint32_t ImageBytes(int index) const;
  // Writes the file's new bytes beside it and renames them over it, then reads it again.
  int Replace(const uint8_t* bytes, size_t size);
  int Failed();

  uint32_t m_tableOffset = 0;
  int m_lockFd = -1;  // the advisory lock while a change is written
};
