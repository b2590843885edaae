#pragma once

#include "app/CommandLine.h"
#include "models/AppTab.h"

class AppState;
class QWidget;

// Creates the screen of one tab afresh, with its initial view-local state. Every screen reads
// what it needs from the state: its stores (`state.disk()`, ...) and the shared activity log;
// some take a starting value from the command line.
QWidget* makeScreen(AppTab tab, AppState& state, const CommandLine& commandLine, QWidget* parent);
