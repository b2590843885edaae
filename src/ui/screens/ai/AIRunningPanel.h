#pragma once

#include "ui/screens/ai/AIDisplay.h"

#include <QWidget>

class AIStore;
class PanelMessage;
class ScrollColumn;
class Segmented;

// The AI screen's "Running now" panel: the AI processes of the last live sample, grouped by
// tool, filtered to all, tools or MCP servers.
class AIRunningPanel : public QWidget {
    Q_OBJECT
public:
    explicit AIRunningPanel(AIStore& ai, QWidget* parent = nullptr);
    // Follows the store's last sample.
    void refresh();

private:
    AIStore& ai_;
    AIDisplay::RunningFilter filter_ = AIDisplay::RunningFilter::all;
    Segmented* filterControl_;
    PanelMessage* message_;
    ScrollColumn* list_;
};
