#pragma once

#include "engine/apps/AppInfo.h"
#include "engine/disk/DiskIndex.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class AppState;
class AppsStore;
class DiskStore;
class InsightList;

// The Overview's three ranked lists of where the space went: the kinds of content on the disk,
// the largest applications and the largest files, each with a link to the screen that shows the
// whole picture. It only reads what the disk measurement and the applications survey produced.
class Insights : public QWidget {
    Q_OBJECT
public:
    // One row of a list.
    struct Entry {
        QString id;
        QString title;
        qint64 bytes = 0;
        QColor color;
        bool operator==(const Entry&) const = default;
    };

    // A RankRow's height; a list panel's header with its rule; all a list panel adds to its rows.
    static constexpr int rowHeight = 34;
    static constexpr int panelHeader = 51;
    static constexpr int panelChrome = panelHeader + 8;

    Insights(AppState& state, DiskStore& disk, AppsStore& apps, int rows, QWidget* parent = nullptr);

    int rows() const { return rows_; }
    void setRows(int rows);

    // The kinds with bytes, largest first, equal sizes in kind order; empty without an index.
    static QList<Entry> places(const std::optional<DiskIndex>& index);
    // In the store's order (largest first); applications of 0 bytes stay.
    static QList<Entry> largestApps(const QList<AppInfo>& apps);
    // The measurement's own files of 100 MB and more, largest first, by file name.
    static QList<Entry> largestFiles(const std::optional<DiskIndex>& index);
    // The fill of an entry's bar: its bytes against the list's first, dividing by at least 1.
    static double share(qint64 bytes, const QList<Entry>& entries);
    // The row's exact height for this many rows per list.
    static int heightFor(int rows);
    static QString placesEmpty(bool measuring);
    static QString appsEmpty(bool scanned, bool scanning);
    static QString filesEmpty(bool hasIndex);

private:
    void refresh();

    AppState& state_;
    DiskStore& disk_;
    AppsStore& apps_;
    int rows_;
    InsightList* places_;
    InsightList* appsList_;
    InsightList* files_;
};
