/*
 * Feeds the lazy list from its own copy of the applications; the casts to AppRow hold because make
 * creates nothing else.
 */
#include "ui/screens/apps/AppRowList.h"

#include "ui/screens/apps/AppRow.h"

AppRowList::AppRowList(AppsStore& store, QWidget* parent)
    : LazyList(parent)
    , store_(store)
{
}

void AppRowList::setApps(const QList<AppInfo>& apps)
{
    if (apps == apps_)
        return;
    // Stored before setRows(), because the callbacks index apps_ and must agree with the count.
    apps_ = apps;
    // The path identifies a row; reuse compares the whole AppInfo, so a changed size brings a new
    // row.
    setRows({
        .count = apps_.size(),
        .height = [](qsizetype) { return AppRow::height; },
        .ruled = {},
        .key = [this](qsizetype index) { return apps_.at(index).path; },
        .make = [this](qsizetype index) -> QWidget* { return new AppRow(store_, apps_.at(index)); },
        .reuse = [this](QWidget* row, qsizetype index) { return static_cast<AppRow*>(row)->app() == apps_.at(index); },
    });
}

void AppRowList::refreshRows()
{
    for (QWidget* row : LazyList::builtRows())
        static_cast<AppRow*>(row)->refresh();
}

QList<AppRow*> AppRowList::builtRows() const
{
    QList<AppRow*> rows;
    for (QWidget* row : LazyList::builtRows())
        rows.append(static_cast<AppRow*>(row));
    return rows;
}
