#pragma once

// The stage of the scan and clean cycle.
enum class AppPhase { idle, scanning, review, cleaning, done };
