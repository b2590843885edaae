#pragma once

#include "engine/apps/AppInfo.h"

#include <QHash>
#include <QList>
#include <QScrollArea>

class AppRow;
class AppsStore;

// The scrolling rows of the application list, each followed by a rule. A row is built only when
// it scrolls into view (and its icon read only then): a machine may hold hundreds of apps.
class AppRowList : public QScrollArea {
    Q_OBJECT
public:
    explicit AppRowList(AppsStore& store, QWidget* parent = nullptr);
    // Shows these applications in this order; rows already built for an unchanged application
    // are kept.
    void setApps(const QList<AppInfo>& apps);
    // Follows the store's ticks in the rows built.
    void refreshRows();
    // The rows built so far, in list order.
    QList<AppRow*> builtRows() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Sizes the canvas to the rows, puts the rows built at their places and builds those in view.
    void place();
    void buildVisible();

    AppsStore& store_;
    QWidget* content_;
    QList<AppInfo> apps_;
    QHash<QString, AppRow*> rows_; // by path
};
