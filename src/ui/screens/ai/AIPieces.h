#pragma once

#include "engine/ai/AITool.h"

#include <QHash>
#include <QImage>
#include <QWidget>

#include <optional>

class BusyLabel;
class KitText;
class QVBoxLayout;

// How the AI screen's panels are put together.
namespace AIPanels {

// A panel's header row, 48 points high: the first piece at the left, the others at the right,
// `right` points from the edge.
QWidget* header(QList<QWidget*> pieces, int right);
// A column without margins or spacing laid on `holder`.
QVBoxLayout* column(QWidget* holder);

} // namespace AIPanels

// A message in an empty panel: a busy label, or a grey sentence, centred.
class PanelMessage : public QWidget {
    Q_OBJECT
public:
    explicit PanelMessage(QWidget* parent = nullptr);
    void show(bool busy, const QString& text);

private:
    BusyLabel* busy_;
    KitText* text_;
};

// An AI tool's icon: its application's icon when one is installed, else the tool's symbol in a
// tile ("server.rack" for no tool).
namespace ToolIcon {

QWidget* make(const std::optional<AITool>& tool, qreal size);
// The icon of each tool id asked for so far, a null image where none was found: a miss is kept
// too, so each tool's application is looked up once per run. Main thread only.
const QHash<QString, QImage>& icons();

} // namespace ToolIcon
