#pragma once

#include <QList>

// NVIDIA's management library, loaded when first asked for: the proprietary driver ships it
// and nothing else reports those GPUs' load. Absent library, failed start-up: no readings.
namespace Platform::Nvml {

// The utilisation of each NVIDIA GPU in percent.
QList<double> busyPercents();

} // namespace Platform::Nvml
