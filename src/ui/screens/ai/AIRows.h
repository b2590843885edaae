#pragma once

#include "engine/ai/AIItem.h"
#include "engine/ai/AIProcessGroup.h"
#include "engine/ai/AIServer.h"

#include <QWidget>

#include <functional>
#include <optional>

class AIStore;
class Transition;

// A tool row's chevron: pointing right while the row is closed, down while it is open.
class Chevron : public QWidget {
    Q_OBJECT
public:
    explicit Chevron(bool open, QWidget* parent = nullptr);
    bool isOpen() const { return open_; }
    // Turns to the new state, in 0.15 s when `animated`.
    void setOpen(bool open, bool animated);
    // Degrees clockwise from pointing right, as drawn now.
    qreal angle() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool open_;
    qreal from_ = 0;
    Transition* turn_;
};

// The rows of the AI screen's lists, each made from what it shows.
namespace AIRows {

// The disk list's rows have fixed heights, so it can place rows it has not made.
inline constexpr int toolRowHeight = 50;
inline constexpr int itemRowHeight = 48;

// A tool: its tick box, icon, name, summary, size and chevron. `setOpen` opens (true), closes
// (false) or toggles (none) the row.
QWidget* toolRow(AIStore& ai, const AIToolUsage& usage, bool open, std::function<void(std::optional<bool>)> setOpen);
// One item of an open tool; a click ticks it, its menu reveals it.
QWidget* itemRow(AIStore& ai, const AIItem& item);
// What a tool or item row shows besides the chevron: a row made earlier whose look is unchanged
// needs no making again.
QString toolLook(const AIStore& ai, const AIToolUsage& usage);
QString itemLook(const AIStore& ai, const AIItem& item);
QWidget* runningRow(const AIProcessGroup& group);
QWidget* serverRow(const AIServer& server);

} // namespace AIRows
