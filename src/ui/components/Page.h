#pragma once

#include <QString>
#include <QWidget>

class IconTile;
class KitText;

// The head of a screen: accent icon tile, title (which may wrap) over a one-line subtitle,
// and an optional trailing widget at the far right.
class PageHeader : public QWidget {
    Q_OBJECT
public:
    PageHeader(const QString& icon, const QString& title, const QString& subtitle, QWidget* trailing = nullptr,
               QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);

private:
    KitText* title_;
    KitText* subtitle_;
};

// The frame of a screen: its header above its content, padded 24 points, filling the area it
// is given and keeping the column at the top-left. Content that expands vertically takes the
// height left under the header.
class Page : public QWidget {
    Q_OBJECT
public:
    Page(const QString& icon, const QString& title, const QString& subtitle, QWidget* trailing, QWidget* content,
         QWidget* parent = nullptr);

    PageHeader* header() const { return header_; }

private:
    PageHeader* header_;
};
