#pragma once

#include "engine/apps/AppInfo.h"
#include "ui/components/ListRow.h"

class AppsStore;
class CheckBox;
class QMenu;

// One application of the list: its tick (or a lock when Brimwick leaves it alone), icon, name,
// detail, date and size. Clicking the row ticks or unticks it; its context menu shows the bundle
// or its ~/Library files in the file manager.
class AppRow : public ListRow {
    Q_OBJECT
public:
    static constexpr int height = 50;

    AppRow(AppsStore& store, const AppInfo& app, QWidget* parent = nullptr);
    const AppInfo& app() const { return app_; }
    // Follows the store's ticks.
    void refresh();
    // The items of the row's context menu.
    void fillMenu(QMenu& menu);

private:
    AppsStore& store_;
    AppInfo app_;
    CheckBox* check_ = nullptr;
};
