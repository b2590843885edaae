#pragma once

#include <QString>

#include <span>

// Texts of live figures, shared by the Monitor screen, its tiles and its process rows.
namespace MonitorText {

// A duration of `seconds` (finite, not negative): "59m", "23h 59m", then "1d 1h" (no minutes
// once a day has passed).
QString uptime(double seconds);
// A CPU share in percent of one core: "4.3%" below 10, the whole number from 10 on ("150%").
QString cores(double percent);
// Load averages with one decimal, joined by " / ".
QString load(std::span<const double> values);

} // namespace MonitorText
