#pragma once

#include "models/AppTab.h"

class AppState;
class QWidget;

// Creates the screen of one tab afresh, with its initial view-local state. Every screen reads
// what it needs from the state: its stores (`state.disk()`, ...) and the shared activity log.
QWidget* makeScreen(AppTab tab, AppState& state, QWidget* parent);
