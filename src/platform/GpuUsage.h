#pragma once

#include <QList>

namespace Platform {

// How busy each GPU the kernel or its vendor library reports on is, in percent: the
// gpu_busy_percent of each sys/class/drm/cardN (AMD and some Intel drivers), then each NVIDIA
// GPU through the vendor's management library when it is installed. Empty when none reports.
QList<double> readGpuBusyPercents();

} // namespace Platform
