/*
 * Keeps a process-wide table from serial to live device, so that code holding only a serial can
 * ask whether its device still exists. Construction enters the device, destruction removes it, and
 * renewSerial() moves it to a fresh number, after which the old one finds nothing.
 */
#include "platform/render/RenderDevice.h"

#include <cmath>
#include <unordered_map>

namespace qv {

namespace {
std::unordered_map<std::uint32_t, RenderDevice*>& liveDevices() {
    // Never destroyed: textures held by other statics may ask for their device at exit.
    static auto* devices = new std::unordered_map<std::uint32_t, RenderDevice*>();
    return *devices;
}
// Starts at 1, so 0 finds no device until the counter wraps.
std::uint32_t nextSerial = 1;

float clampCoordinate(float c) {
    if (!(c >= 0.f)) return 0.f;  // also NaN
    return c > 1.f ? 1.f : c;
}
}  // namespace

RenderDevice::RenderDevice() : serial_(nextSerial++) { liveDevices()[serial_] = this; }

RenderDevice::~RenderDevice() { liveDevices().erase(serial_); }

void RenderDevice::renewSerial() {
    liveDevices().erase(serial_);
    serial_ = nextSerial++;
    liveDevices()[serial_] = this;
}

RenderDevice* RenderDevice::find(std::uint32_t serial) {
    auto it = liveDevices().find(serial);
    return it == liveDevices().end() ? nullptr : it->second;
}

void clampTextureCoordinates(std::span<DeviceVertex> vertices) {
    for (DeviceVertex& v : vertices) {
        v.u = clampCoordinate(v.u);
        v.v = clampCoordinate(v.v);
    }
}

}  // namespace qv
