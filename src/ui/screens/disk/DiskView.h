#pragma once

#include "engine/disk/DiskIndex.h"
#include "models/RawValue.h"
#include "ui/screens/disk/DiskShare.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class AccessNote;
class AppState;
class BusyLabel;
class DiskOverview;
class FileTypes;
class FolderBrowser;
class Page;
class Panel;
class QStackedWidget;
class RunButton;
class Segmented;

// The screen of the Disk tab: the last disk measurement as an overview by kind of content, a
// treemap of folders, a folder list or a list by file type, with the folders it could not
// measure noted below; before the first measurement, the action that starts one.
class DiskView : public QWidget {
    Q_OBJECT
public:
    // The modes in the order of the switch; the raw value (the case name) is also the value of
    // the "--disk-mode" option.
    enum class Mode { overview, map, folders, types };

    DiskView(AppState& state, Mode startMode, QWidget* parent = nullptr);

    Mode mode() const { return mode_; }
    void setMode(Mode mode);

    // The mode a "--disk-mode" value names; the overview when it is absent or names none.
    static Mode modeFromArgument(const std::optional<QString>& value);
    static QString subtitle(const std::optional<DiskIndex>& index, qint64 totalSpace, qint64 freeSpace,
                            const QDateTime& now = QDateTime::currentDateTimeUtc());
    // The eight kinds, then the space used but not measured, then the free space: always ten,
    // adding up to the total space whenever the measured bytes do not pass the used space.
    static QList<DiskShare> shares(const DiskIndex& index, qint64 totalSpace, qint64 freeSpace);

private:
    QWidget* makeHeaderControls();
    void refresh();
    void showEmptyState(bool measuring);

    AppState& state_;
    Mode mode_;
    std::optional<QDateTime> shownDate_; // the measurement the trail belongs to
    std::optional<bool> emptyMeasuring_; // the form of the empty state shown
    Page* page_ = nullptr;
    Segmented* modes_ = nullptr;
    BusyLabel* busy_ = nullptr;
    RunButton* measure_ = nullptr;
    QStackedWidget* body_ = nullptr;
    Panel* empty_ = nullptr;
    QWidget* measured_ = nullptr;
    QStackedWidget* modeViews_ = nullptr;
    DiskOverview* overview_ = nullptr;
    FolderBrowser* browser_ = nullptr;
    FileTypes* fileTypes_ = nullptr;
    AccessNote* note_ = nullptr;
};

QString toRaw(DiskView::Mode mode);
template <>
std::optional<DiskView::Mode> fromRaw<DiskView::Mode>(const QString& raw);
