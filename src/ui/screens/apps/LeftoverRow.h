#pragma once

#include "engine/apps/AppLeftover.h"
#include "ui/components/ListRow.h"

class AppsStore;
class CheckBox;
class ElidedText;
class QMenu;

// One leftover: its tick, name, detail and size. Clicking the row ticks or unticks it; its
// context menu shows every path of it in the file manager.
class LeftoverRow : public ListRow {
    Q_OBJECT
public:
    static constexpr int height = 37;

    LeftoverRow(AppsStore& store, const AppLeftover& leftover, QWidget* parent = nullptr);
    const AppLeftover& leftover() const { return leftover_; }
    // Follows the store's ticks and the time since the application was last seen.
    void refresh();
    // The items of the row's context menu.
    void fillMenu(QMenu& menu);

private:
    AppsStore& store_;
    AppLeftover leftover_;
    CheckBox* check_;
    ElidedText* detail_;
};
