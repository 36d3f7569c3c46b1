// Processing devices: CFilterDevice, the base of every device that sits in front of another, and
// the two emulation devices the chain factory puts in front of a target that lacks capabilities.
// The clip-emulation device keeps the clip stack and hands its combined shape to the next device;
// clipping geometrically what that device refuses, and the emulation device's work, are still to
// come: they forward every other operation and keep their angle settings.
#pragma once
#include "render/devices/clip_entry.h"
#include "render/output_device.h"

class CFilterDevice : public COutputDevice {
 public:
  CFilterDevice(COutputDevice* owner, COutputDevice* next);
  // A processing device leaves itself out of a cloned chain.
  COutputDevice* Clone(int flag) override;
  int32_t IsVisible(const RectL* bounds) override;
  // Narrow text is passed on, unlike on the base.
  int32_t DrawTextNarrow(StyleRec* style, int32_t a, int32_t b, int32_t c, int32_t d,
                         const Matrix2D* matrix, const int32_t* advances, const char* text,
                         int32_t length, const RectL* bounds) override;
};

// Emulates the clip stack for a target without one.
class CCapability6Device : public CFilterDevice {
 public:
  CCapability6Device(COutputDevice* owner, COutputDevice* next, int32_t value, int32_t angle);
  ~CCapability6Device() override;
  void SetAngle(int32_t angle) { m_angle = angle; }
  int32_t Angle() const { return m_angle; }
  int32_t Value() const { return m_value; }

  // An entry (mode, shape, kind a, limit b) on the stack, the stack's combined shape on the next
  // device; 600 with the stack as it was when the next device refuses the shape.
  int32_t PushClip(ClipShape* shape, int32_t mode, int32_t allowEmulation, int32_t a, int32_t b) override;
  // 200 with nothing pushed.
  int32_t PopClip() override;

 private:
  // Combines the stack and hands the shape to the next device; false when it refuses.
  bool Apply();
  // Takes the shape off the next device when it holds it.
  void Remove();
  // The next device stacks the shapes it is given itself.
  bool NextNests();

  int32_t m_value;
  int32_t m_angle;
  CClipEntry* m_clips = nullptr;
  ClipShape m_combined = {};
  bool m_native = false;  // the next device holds the combined shape
};

// Emulates text, fills, images and metafiles for a target that lacks them.
class CEmulationDevice : public CFilterDevice {
 public:
  CEmulationDevice(COutputDevice* owner, COutputDevice* next);
  virtual void SetDefaultAngle(int32_t angle);
  int32_t DefaultAngle() const { return m_defaultAngle; }
  // A metafile given by its path is imported into the next device (any failure is 202); one
  // given by handle goes on to the next device.
  int32_t DrawWinMetafile(void* metafile, int32_t a, const RectL* rect, int32_t b) override;
  int32_t DrawEnhMetafile(void* metafile, int32_t a, const RectL* rect, int32_t b) override;

 private:
  int32_t m_defaultAngle = 45000000;
};
