// The output device chain: COutputDevice, the base of every device of the rendering pipeline,
// with its chain links, its chain discipline and its 108 operations in slot order, each of which
// forwards to the next device and answers its default at the end of a chain. A device owns its
// next device: deleting one deletes the rest of the chain behind it, front to back.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "geometry/geo_types.h"
#include "geometry/matrix.h"
#include "raster/rect.h"
#include "render/fill_desc.h"
#include "render/style_rec.h"

struct ClipShape;
struct ClrFilter;
struct ImageRef;
struct ImageHeader;

using PointL = GeoPoint;

// Results of the drawing and state operations.
enum : int32_t {
  // Zero is the good result, so a plain truth test on one of these means trouble. Many operations
  // return a flag or a count instead, where 0 and 1 have their everyday sense.
  RP_OK = 0,
  RP_STOPPED = 50,     // the chain was stopped, or a contents pass ended
  RP_FAILED = 100,     // a drawing step failed or nothing could be drawn
  RP_MISSING = 200,    // a needed input is missing, or the request does not fit the chain's state
  RP_NO_DEVICE = 201,  // a device, record or memory block was not obtained
  // What COutputDevice itself answers at the end of a chain for most drawing calls, so it says
  // that nobody tried, as opposed to RP_FAILED.
  RP_UNHANDLED = 202,  // no device of the chain handles the operation
  RP_NO_CLIP = 600,    // a clip was not applied
};

// Capability numbers asked with QueryCapability.
enum : int32_t {
  // The numbers are passed as plain integers through QueryCapability and have gaps, so keep each
  // value when adding one. A number that no device knows is answered 1 by default.
  RP_CAP_RASTER_OPS = 3,
  RP_CAP_CONTENTS = 4,
  RP_CAP_FILL_KIND = 5,
  RP_CAP_CLIP_STACK = 6,
  RP_CAP_TEXT_MATRIX = 7,
  RP_CAP_TEXT_OUTLINE = 8,
  RP_CAP_TEXT_FILLS = 9,
  RP_CAP_IMAGE_IN_PATH = 11,
  RP_CAP_TEXTURE_FILLS = 12,
  RP_CAP_COLOR_FILTERS = 13,
  RP_CAP_TRANSFORMS = 14,
  RP_CAP_FILL_PATH_COLOR = 15,
  RP_CAP_VIEW_MAPS = 16,
  RP_CAP_NESTED_CLIPS = 17,
  RP_CAP_PEN = 18,
  RP_CAP_IMAGE_MASKS = 19,
  RP_CAP_IMAGE_TYPES = 20,
  RP_CAP_CHAR_STYLES = 21,
  RP_CAP_RELATIVE_TILES = 22,
  RP_CAP_TEXT_STREAMS = 23,
  RP_CAP_WIN_METAFILES = 24,
  RP_CAP_ENH_METAFILES = 25,
  RP_CAP_PIXEL_GRID = 26,
};

// Path node-type bits.
enum : uint8_t {
  // The top two bits hold the kind and the lower ones are independent flags. 0x48 is a line that
  // is also closed: 0x48 & 0xC0 gives 0x40, and 0x08 remains.
  NODE_MOVE = 0x00,
  NODE_LINE = 0x40,
  NODE_CURVE_END = 0x80,
  NODE_CONTROL = 0xC0,
  // Mask first, then compare. Testing single bits goes wrong, since NODE_CONTROL contains the bits
  // of both NODE_LINE and NODE_CURVE_END, and NODE_MOVE has none.
  NODE_KIND_MASK = 0xC0,
  // 0x02 alone still masks to NODE_MOVE, so the flag does not change the kind of the node.
  NODE_GROUP = 0x02,   // on a move-to: starts a new shape group
  NODE_ATTR = 0x04,
  NODE_CLOSED = 0x08,
  NODE_SMOOTH = 0x10,
  NODE_SYMMETRIC = 0x20,
};

// Named ahead of the class because CallbackBlock's neighbours and the signatures below refer to
// devices by pointer only.
class COutputDevice;

// A client callback as plain code calls it: (first value, second value, context).
using DeviceCallback = int32_t (*)(intptr_t first, intptr_t second, void* context);

// Four client callbacks and a context, exchanged with SetCallbacks; MakeCallbackRecord makes one
// whose first entry runs the device's RunClientCallback and whose context is the device.
struct CallbackBlock {
  // Entries may be null, as the second and third are in a record from MakeCallbackRecord, so test
  // one before calling it.
  DeviceCallback callbacks[4];
  // Passed back as the last argument of a callback. It is not owned by the block.
  void* context;
};

// A concrete device overrides the operations it handles and inherits the rest as pass-through.
// Inside an override, calling the COutputDevice version of the same operation hands the call to
// the next device, or yields the default at the end. An override that does not do so ends the call
// there, and devices behind it do not see it.
class COutputDevice {
 public:
  COutputDevice() = default;
  // Stores the head without linking: the device joins the chain only through InsertAfter or by
  // having next set, and until then FindPrev finds nothing.
  explicit COutputDevice(COutputDevice* owner) : owner(owner) {}
  // Copying is barred because two devices with the same next would both delete it. Clone makes a
  // separate chain instead.
  COutputDevice(const COutputDevice&) = delete;
  COutputDevice& operator=(const COutputDevice&) = delete;

  // Chain discipline.
  void InsertAfter(COutputDevice* device);
  // Hands ownership to the caller, who must delete the device or insert it again.
  COutputDevice* UnlinkNext();
  COutputDevice* FindPrev();
  // Ownership stays with the chain: the pointer is for looking and calling, not for deleting.
  COutputDevice* DevPipelineLast();
  int MakeCallbackRecord(CallbackBlock* record);

  // Slots 0 to 107.
  virtual ~COutputDevice();
  // The order of these declarations fixes the slot numbers, counting the destructor as 0, so a new
  // operation belongs at the end and none should be moved.
  virtual void Abort();
  // The caller owns the chain returned, and deleting its first device frees all of it.
  virtual COutputDevice* Clone(int flag);
  virtual int32_t IsVisible(const RectL* bounds);
  virtual int32_t GetItemCount();
  virtual int32_t SetItemCount(int32_t count);
  // Begin and End calls are separate operations with no count kept here, so a device that needs
  // nesting has to track it itself.
  virtual int32_t BeginTextObject(void* textObject);
  virtual int32_t EndTextObject();
  virtual int32_t BeginTextGroup(StyleRec* style, const Matrix2D* matrix, const RectL* rect);
  virtual int32_t EndTextGroup();
  virtual int32_t SetCharAttributes(StyleRec* style, int32_t font, int32_t styleBits,
                                    int32_t size, int32_t angle);
  virtual int32_t DrawCharCode(uint16_t code, const PointL* position);
  virtual int32_t DrawCharCodes(int32_t count, const uint16_t* codes, const PointL* positions);
  // The only text call with 8-bit characters. The base class does not widen them and send them to
  // DrawText, so a device has to handle both forms.
  virtual int32_t DrawTextNarrow(StyleRec* style, int32_t a, int32_t b, int32_t c, int32_t d,
                                 const Matrix2D* matrix, const int32_t* advances,
                                 const char* text, int32_t length, const RectL* bounds);
  virtual int32_t DrawText(StyleRec* style, int32_t a, int32_t b, int32_t c, int32_t d,
                           const Matrix2D* matrix, const int32_t* advances, const uint16_t* text,
                           int32_t length, const RectL* bounds);
  virtual int32_t SetTextStyle(const StyleRec* style);
  virtual int32_t DrawPath(StyleRec* style, uint16_t count, const PointL* points,
                           const uint8_t* types, const RectL* bounds, int32_t flag);
  virtual int32_t DrawImage(StyleRec* style, ImageRef* image, int32_t mode, const RectL* source,
                            const Matrix2D* placement, const RectL* destination, intptr_t a,
                            intptr_t b);
  virtual int32_t FillTargetColor(int32_t zero, const ColorRec* color);
  virtual int32_t DrawRectangle(StyleRec* style, int32_t cx, int32_t cy, int32_t width,
                                int32_t height, int32_t radius, int32_t angle,
                                const RectL* bounds, int32_t flag);
  virtual int32_t DrawEllipse(StyleRec* style, int32_t cx, int32_t cy, int32_t width,
                              int32_t height, int32_t start, int32_t end, int32_t pie,
                              int32_t angle, const RectL* bounds, int32_t flag);
  // Defaults to RP_UNHANDLED, as does the enhanced form, so the caller can tell that the metafile
  // was not played.
  virtual int32_t DrawWinMetafile(void* metafile, int32_t a, const RectL* rect, int32_t b);
  virtual int32_t DrawEnhMetafile(void* metafile, int32_t a, const RectL* rect, int32_t b);
  virtual int32_t PushClip(ClipShape* shape, int32_t mode, int32_t a, int32_t b, int32_t c);
  virtual int32_t PopClip();
  virtual int32_t SetClipShape(ClipShape* shape);
  virtual int32_t ResetClipShape();
  // Defaults to 0, so a device that stands in the way has to say so. The first override on the
  // path settles it for the devices behind.
  virtual int32_t BlocksViewMapA();
  virtual int32_t BlocksViewMapB();
  virtual COutputDevice* GetTargetDevice();
  virtual int32_t PushColorFilter(const ClrFilter* filter);
  virtual int32_t PopColorFilter();
  // The number in such a name is the slot: counting from the destructor as 0, this is slot 32, and
  // Op48 and Op93 also sit at their own numbers.
  virtual int32_t SetOp32(intptr_t value);
  virtual int32_t SetOp33(intptr_t value);
  virtual int32_t SetOp34(intptr_t value);
  virtual COutputDevice* FindColorFilterDevice();
  virtual int32_t PushViewMap(const RectL* source, const RectL* destination);
  virtual int32_t PopViewMap();
  // Ask before using an optional operation, but do not rely on a yes alone: the default is 1, and
  // the operation itself may still return RP_UNHANDLED.
  virtual int32_t QueryCapability(int32_t capability, intptr_t parameter);
  virtual int32_t BeginPage();
  virtual int32_t EndPage();
  virtual int32_t BeginLayer(void* layer);
  virtual int32_t EndLayer();
  virtual int32_t BeginGroup();
  virtual int32_t EndGroup();
  virtual int32_t BeginBlend(const FillDesc* fill1, const FillDesc* fill2, const PenDesc* pen1,
                             const PenDesc* pen2, int32_t steps, int32_t flag);
  virtual int32_t EndBlend();
  virtual int32_t Comment(const void* data, uint16_t length);
  virtual int32_t Op48(intptr_t a, intptr_t b);
  virtual int32_t PlayExchangeStream(void* stream);
  // The result tells whether handle was set, since the default leaves it alone. A handle obtained
  // here goes back through ReleaseProcedure.
  virtual int32_t LookupProcedure(int32_t id, int32_t* handle);
  virtual int32_t ReleaseProcedure(int32_t handle);
  virtual void ReleaseKey(int32_t key);
  virtual int32_t StartChain();
  virtual int32_t GetTargetType();
  // The default reports 0 and leaves out as it was, so the result has to be checked before out is
  // read.
  virtual int32_t MapPoints(int32_t count, const PointL* in, PointL* out);
  virtual int32_t UnmapPoints(int32_t count, const PointL* in, PointL* out);
  virtual int32_t Op57(intptr_t a, intptr_t b);
  virtual int32_t GetFlatness();
  virtual int32_t GetDeviceValue();
  // Give old a defined content before the call, because a chain without a handler returns 0 and
  // does not write it.
  virtual int32_t SetCallbacks(const CallbackBlock* block, CallbackBlock* old);
  virtual int32_t Op61(intptr_t value);
  virtual int32_t PushTransform(const Matrix2D* matrix);
  virtual int32_t PopTransform();
  virtual COutputDevice* FindMappingDevice();
  virtual int32_t Op65();
  virtual int32_t BeginTextStream(intptr_t value);
  virtual int32_t EndTextStream();
  virtual int32_t TextFrameFull(intptr_t a, intptr_t b, intptr_t c, intptr_t d, intptr_t e,
                                intptr_t f, intptr_t g);
  virtual int32_t TextFrameMid(intptr_t a, intptr_t b, intptr_t c, intptr_t d, intptr_t e,
                               intptr_t f);
  virtual int32_t TextFrameSimple(intptr_t a, intptr_t b, intptr_t c, intptr_t d);
  virtual int32_t BeginParagraph(void* paragraph);
  virtual int32_t EndParagraph();
  virtual int32_t SetCharInfo(void* info);
  virtual int32_t AddCharactersEx(int32_t count, const uint16_t* chars, const int32_t* values,
                                  intptr_t extra);
  virtual int32_t AddCharacters(int32_t count, const uint16_t* chars, const int32_t* values);
  // One of the few operations whose default is 1. An override meant to hold something back has to
  // return 0 itself.
  virtual int32_t AskObjectPass();
  virtual int32_t FillPolygonColor(const PointL* points, int32_t count, const ColorRec* color);
  virtual int32_t PolylineColor(const PointL* points, int32_t count, const ColorRec* color);
  virtual int32_t FillPathColor(const PointL* points, const uint8_t* types, int32_t count,
                                const ColorRec* color);
  virtual int32_t StrokePathColor(const PointL* points, const uint8_t* types, int32_t count,
                                  const ColorRec* color);
  virtual int32_t PatternFill(intptr_t a, intptr_t b, intptr_t c, intptr_t d, intptr_t e,
                              intptr_t f, intptr_t g, intptr_t h);
  virtual int32_t DrawImageInPathRect(ImageRef* image, int32_t count, const PointL* points,
                                      const uint8_t* types, const ColorRec* color1,
                                      const ColorRec* color2, const RectL* tile);
  virtual int32_t DrawImageInPath(intptr_t a, intptr_t b, intptr_t c, intptr_t d, intptr_t e,
                                  intptr_t f, intptr_t g, intptr_t h, intptr_t i, intptr_t j);
  // First step of the texture calls: the chain made here is what SetCurrentChain, TakeTextureImage
  // and DeleteTextureChain are given. Null if no device supports it.
  virtual COutputDevice* CreateTextureChain(const FillDesc* fill);
  virtual int32_t SetCurrentChain(COutputDevice* chain);
  virtual int32_t DeleteTextureChain(COutputDevice* chain);
  // Null when no device answers, so check it before DrawTiledImage or FreeTextureImage.
  virtual ImageHeader* TakeTextureImage(COutputDevice* chain);
  virtual int32_t DrawTiledImage(ImageHeader* image, const TileSpec* tile, int32_t count,
                                 const PointL* points, const uint8_t* types, const RectL* a,
                                 const RectL* b);
  virtual int32_t FreeTextureImage(ImageHeader* image);
  virtual int32_t RenderTexture(int32_t texture);
  virtual int32_t Op91(intptr_t a, intptr_t b);
  virtual int32_t Op92(intptr_t value);
  virtual int32_t Op93();
  virtual int32_t DrawContents(int32_t id);
  virtual int32_t NotifyClientA(int32_t value);
  virtual int32_t NotifyClientB(int32_t value);
  virtual int32_t GetVisibleBounds(RectL* out);
  // Defaults to 1, so a device whose fills are not exact has to override this and say 0.
  virtual int32_t ExactFills();
  virtual int32_t SetTargetFlagA(int32_t value);
  virtual int32_t GetFillRule();
  virtual int32_t SetFillRule(int32_t rule);
  // Defaults to 120 for both reading and setting, so the setter's result alone does not prove that
  // a value was stored.
  virtual int32_t GetTargetLevel();
  virtual int32_t SetTargetLevel(int32_t value);
  // Untyped, so the caller has to know what the answering device returns before casting it. Null
  // when no device has one.
  virtual void* GetColorContext();
  virtual int32_t BeginStroke(const PenDesc* pen);
  virtual int32_t EndStroke();
  // Reached from plain code through the first entry of a CallbackBlock, which is why the arguments
  // are an untyped pointer and an integer. It is the last slot, 107.
  virtual int32_t RunClientCallback(void* deviceRecord, intptr_t value);

  // Not owned, and not kept up to date by the chain: it is set by the constructor and by
  // InsertAfter. FindPrev and DevPipelineLast start here, so a wrong head makes them search the
  // wrong chain.
  COutputDevice* owner = nullptr;  // the chain head; null for a device made without one
  // Deleted by the destructor. Overwriting it directly loses the devices behind, so change it
  // through InsertAfter and UnlinkNext.
  COutputDevice* next = nullptr;   // owned
};
