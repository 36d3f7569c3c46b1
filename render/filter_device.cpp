#include "render/filter_device.h"

CFilterDevice::CFilterDevice(COutputDevice* owner, COutputDevice* next) : COutputDevice(owner) {
  this->next = next;
}

COutputDevice* CFilterDevice::Clone(int flag) { return next ? next->Clone(flag) : nullptr; }

int32_t CFilterDevice::IsVisible(const RectL* bounds) { return next->IsVisible(bounds); }

int32_t CFilterDevice::DrawTextNarrow(StyleRec* style, int32_t a, int32_t b, int32_t c,
                                      int32_t d, const Matrix2D* matrix,
                                      const int32_t* advances, const char* text, int32_t length,
                                      const RectL* bounds) {
  return next->DrawTextNarrow(style, a, b, c, d, matrix, advances, text, length, bounds);
}

CCapability6Device::CCapability6Device(COutputDevice* owner, COutputDevice* next, int32_t value,
                                       int32_t angle)
    : CFilterDevice(owner, next), m_value(value), m_angle(angle) {}

CEmulationDevice::CEmulationDevice(COutputDevice* owner, COutputDevice* next)
    : CFilterDevice(owner, next) {}

void CEmulationDevice::SetDefaultAngle(int32_t angle) { m_defaultAngle = angle; }
