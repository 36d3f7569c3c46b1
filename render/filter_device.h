// Processing devices: CFilterDevice, the base of every device that sits in front of another, and
// the two emulation devices the chain factory puts in front of a target that lacks capabilities.
// Until their emulation lands, the clip-emulation and emulation devices forward every operation
// and keep their angle settings.
#pragma once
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
  void SetAngle(int32_t angle) { m_angle = angle; }
  int32_t Angle() const { return m_angle; }
  int32_t Value() const { return m_value; }

 private:
  int32_t m_value;
  int32_t m_angle;
};

// Emulates text, fills, images and metafiles for a target that lacks them.
class CEmulationDevice : public CFilterDevice {
 public:
  CEmulationDevice(COutputDevice* owner, COutputDevice* next);
  virtual void SetDefaultAngle(int32_t angle);
  int32_t DefaultAngle() const { return m_defaultAngle; }

 private:
  int32_t m_defaultAngle = 45000000;
};
