#pragma once

#include "engine/apps/AppInfo.h"
#include "ui/components/LazyList.h"

#include <QList>

class AppRow;
class AppsStore;

// The scrolling rows of the application list, each followed by a rule. A row is made only when
// it scrolls into view (and its icon read only then): a machine may hold hundreds of apps.
class AppRowList : public LazyList {
    Q_OBJECT
public:
    explicit AppRowList(AppsStore& store, QWidget* parent = nullptr);
    // Shows these applications in this order; rows already made for an unchanged application
    // are kept.
    void setApps(const QList<AppInfo>& apps);
    // Follows the store's ticks in the rows made.
    void refreshRows();
    // The rows made now, in list order.
    QList<AppRow*> builtRows() const;

private:
    AppsStore& store_;
    QList<AppInfo> apps_;
};
