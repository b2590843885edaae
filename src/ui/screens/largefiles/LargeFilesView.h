#pragma once

#include "engine/disk/DiskIndex.h"
#include "engine/clean/LargeFile.h"
#include "ui/components/CheckBox.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class BusyLabel;
class DiskStore;
class ElidedText;
class KitButton;
class KitText;
class LargeFileRow;
class Page;
class Panel;
class QSlider;
class QStackedWidget;
class RunButton;
class ScrollColumn;
class Segmented;

// The screen of the Large Files tab: the large files of the last disk measurement above a
// chosen size, to tick and move to the Trash after a confirmation.
class LargeFilesView : public QWidget {
    Q_OBJECT
public:
    // Asked before ticked files go to the Trash, with the alert's title and message; true
    // means move them.
    using Confirmation = std::function<bool(QWidget* parent, const QString& title, const QString& message)>;

    explicit LargeFilesView(DiskStore& disk, QWidget* parent = nullptr);

    // Replaces the modal alert, so a caller can answer it.
    void setConfirmation(Confirmation confirmation);

    // The list shown: stored order (largest first), or by file name, case-insensitively in the
    // user's locale, equal names keeping stored order.
    static QList<LargeFile> files(const QList<LargeFile>& largeFiles, bool byName);
    static QString subtitle(const std::optional<DiskIndex>& index, qsizetype listed, qint64 threshold,
                            qint64 listedBytes, const QDateTime& now = QDateTime::currentDateTimeUtc());
    // The slider position of a threshold: its place among the steps, else the default's.
    static int stepIndex(qint64 threshold);
    // The step at a slider position, rounded to the nearest whole one.
    static qint64 thresholdAt(double position);
    static CheckBox::Mark allMark(qsizetype ticked, qsizetype listed);
    static QString footerText(qsizetype ticked, qint64 tickedBytes);
    static QString confirmationTitle(qsizetype ticked);
    static QString confirmationMessage(qint64 tickedBytes);

private:
    QWidget* makeHeaderControls();
    QWidget* makeList();
    void refresh();
    void showEmptyState(const QString& icon, const QString& title);
    void toggleAll();
    void confirmTrash();

    DiskStore& m_disk;
    Confirmation m_confirmation;
    bool m_byName = false;
    Page* m_page = nullptr;
    QWidget* m_thresholdControls = nullptr;
    QSlider* m_slider = nullptr;
    ElidedText* m_thresholdText = nullptr;
    BusyLabel* m_busy = nullptr;
    RunButton* m_measure = nullptr;
    QStackedWidget* m_body = nullptr;
    Panel* m_empty = nullptr;
    QStringList m_emptyShown; // icon and title of the empty state shown
    QWidget* m_listPanel = nullptr;
    CheckBox* m_allBox = nullptr;
    ScrollColumn* m_list = nullptr;
    QStringList m_listed; // what the rows show, in order
    QHash<QString, LargeFileRow*> m_rows;
    Segmented* m_order = nullptr;
    KitText* m_footer = nullptr;
    KitButton* m_trash = nullptr;
};
