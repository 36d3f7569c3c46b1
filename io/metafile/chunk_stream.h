// The exchange format's byte stream over a stream descriptor, and the RIFF/RIFX chunk stream on
// it: chunks, lists and forms named by chunk codes, entered, left and created either through the
// platform's multimedia-I/O chunk calls (native mode) or by the stream's own parser. A record
// returned by a create or descend operation belongs to the caller until ascend frees it. The
// descriptor stays open when a stream goes; its opener closes it.
#pragma once
#include <cstdint>

#include "io/metafile/stream_desc.h"
#include "platform/mmio/mmio.h"

// The chunk record, laid out as the platform's, which native mode hands over unchanged.
using QxfChunkInfo = MMCKINFO;

// Results of the stream layers.
inline constexpr int QXF_OK = 0;
inline constexpr int QXF_NO_MEMORY = 201;
inline constexpr int QXF_WRITE_FAILED = 301;
inline constexpr int QXF_READ_SHORT = 350;

// Byte-order code 4 makes a RIFX file; any other a RIFF file.
inline constexpr int QXF_ORDER_RIFX = 4;

// The four-character id of a chunk code; "err " for a code outside the table.
FOURCC QxfChunkId(int32_t code);

// Converts and transfers `count` chunk sizes; 0 on success.
typedef int (*QxfSwapFn)(void* user, uint32_t* values, int32_t count);

class CQxfStream {
 public:
  CQxfStream(const StreamDesc& desc, int byteOrder);
  virtual ~CQxfStream() = default;

  virtual QxfChunkInfo* CreateHeader(FOURCC listOrForm, int32_t code) = 0;
  virtual QxfChunkInfo* Descend(const QxfChunkInfo* parent, FOURCC id, FOURCC type) = 0;
  virtual bool IsChunk(const QxfChunkInfo* chunk, int32_t code) = 0;
  virtual int32_t ChunkStart(const QxfChunkInfo* chunk) = 0;
  virtual int32_t Tell();
  virtual QxfChunkInfo* CreateForm(int32_t code) = 0;
  virtual QxfChunkInfo* CreateList(int32_t code) = 0;
  virtual QxfChunkInfo* CreateChunk(int32_t code) = 0;
  virtual QxfChunkInfo* DescendChunk(const QxfChunkInfo* parent, int32_t code) = 0;
  virtual QxfChunkInfo* DescendList(const QxfChunkInfo* parent, int32_t code) = 0;
  virtual QxfChunkInfo* DescendForm(const QxfChunkInfo* parent, int32_t code) = 0;
  virtual int Ascend(QxfChunkInfo* chunk) = 0;
  // The new absolute position, or -1; origin 0 start, 1 current, 2 end.
  virtual int32_t Seek(int32_t offset, int32_t origin);
  virtual int32_t Read(void* buffer, int32_t count);
  virtual int32_t Write(const void* buffer, int32_t count);
  virtual void SetSwapFunction(QxfSwapFn fn, void* user);
  virtual int Flush() = 0;

  FOURCC FormId() const { return formId_; }
  const StreamDesc& Desc() const { return desc_; }

 protected:
  QxfSwapFn swap_ = nullptr;
  void* swapUser_ = nullptr;
  StreamDesc desc_;
  FOURCC formId_;
  FOURCC listId_;
};

class CRiffChunkStream : public CQxfStream {
 public:
  CRiffChunkStream(const StreamDesc& desc, int byteOrder);

  QxfChunkInfo* CreateHeader(FOURCC listOrForm, int32_t code) override;
  QxfChunkInfo* Descend(const QxfChunkInfo* parent, FOURCC id, FOURCC type) override;
  bool IsChunk(const QxfChunkInfo* chunk, int32_t code) override;
  int32_t ChunkStart(const QxfChunkInfo* chunk) override;
  QxfChunkInfo* CreateForm(int32_t code) override;
  QxfChunkInfo* CreateList(int32_t code) override;
  QxfChunkInfo* CreateChunk(int32_t code) override;
  QxfChunkInfo* DescendChunk(const QxfChunkInfo* parent, int32_t code) override;
  QxfChunkInfo* DescendList(const QxfChunkInfo* parent, int32_t code) override;
  QxfChunkInfo* DescendForm(const QxfChunkInfo* parent, int32_t code) override;
  int Ascend(QxfChunkInfo* chunk) override;
  void SetSwapFunction(QxfSwapFn fn, void* user) override;
  int Flush() override;

  bool OwnParser() const { return ownParser_; }

 private:
  QxfChunkInfo* NativeCreate(FOURCC id, FOURCC type, UINT flags);
  bool WriteSize(uint32_t size);
  bool ReadSize(uint32_t* size);

  HMMIO native_;
  bool ownParser_;
};
