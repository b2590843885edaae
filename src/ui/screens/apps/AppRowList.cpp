#include "ui/screens/apps/AppRowList.h"

#include "ui/Theme.h"
#include "ui/components/ScrollColumn.h"
#include "ui/screens/apps/AppRow.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

// A row and the rule under it.
constexpr int kPitch = AppRow::height + 1;

// The rows' canvas: as tall as every row, and drawing the rule under each, built or not.
class RuledCanvas : public QWidget {
public:
    void setCount(qsizetype count)
    {
        count_ = count;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        const qsizetype first = std::max(0, event->rect().top() / kPitch);
        const qsizetype last = std::min<qsizetype>(count_ - 1, event->rect().bottom() / kPitch);
        for (qsizetype index = first; index <= last; ++index)
            painter.fillRect(QRect(0, int(index * kPitch) + AppRow::height, width(), 1), Theme::line);
    }

private:
    qsizetype count_ = 0;
};

} // namespace

AppRowList::AppRowList(AppsStore& store, QWidget* parent)
    : QScrollArea(parent)
    , store_(store)
    , content_(new RuledCanvas)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ScrollColumn::useSlimIndicator(*this);
    setWidget(content_);
    viewport()->setAutoFillBackground(false);
    content_->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &AppRowList::buildVisible);
}

void AppRowList::setApps(const QList<AppInfo>& apps)
{
    if (apps == apps_)
        return;
    apps_ = apps;
    QHash<QString, AppRow*> kept;
    for (const AppInfo& app : apps_) {
        AppRow* row = rows_.take(app.path);
        if (row && row->app() == app)
            kept.insert(app.path, row);
        else if (row)
            rows_.insert(app.path, row);
    }
    // Later, since a row may be the one whose click led here.
    for (AppRow* gone : std::as_const(rows_)) {
        gone->hide();
        gone->deleteLater();
    }
    rows_ = kept;
    static_cast<RuledCanvas*>(content_)->setCount(apps_.size());
    place();
}

void AppRowList::refreshRows()
{
    for (AppRow* row : std::as_const(rows_))
        row->refresh();
}

QList<AppRow*> AppRowList::builtRows() const
{
    QList<AppRow*> built;
    for (const AppInfo& app : apps_) {
        if (AppRow* row = rows_.value(app.path))
            built.append(row);
    }
    return built;
}

void AppRowList::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    place();
}

void AppRowList::place()
{
    content_->resize(viewport()->width(), int(apps_.size() * kPitch));
    for (qsizetype index = 0; index < apps_.size(); ++index) {
        if (AppRow* row = rows_.value(apps_.at(index).path))
            row->setGeometry(0, int(index * kPitch), content_->width(), AppRow::height);
    }
    buildVisible();
}

void AppRowList::buildVisible()
{
    const int top = verticalScrollBar()->value();
    const qsizetype first = std::max(0, top / kPitch);
    const qsizetype last = std::min<qsizetype>(apps_.size() - 1, (top + viewport()->height()) / kPitch);
    for (qsizetype index = first; index <= last; ++index) {
        const AppInfo& app = apps_.at(index);
        if (rows_.contains(app.path))
            continue;
        auto* row = new AppRow(store_, app, content_);
        row->setGeometry(0, int(index * kPitch), content_->width(), AppRow::height);
        row->show();
        rows_.insert(app.path, row);
    }
}
