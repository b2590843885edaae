#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

// The icon of an application bundle, drawn 30 points square: the bundle's own icon file when it
// can be read, else a generic application glyph.
class AppIcon : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 30;

    explicit AppIcon(const QString& bundlePath, QWidget* parent = nullptr);

    // The bundle's icon at about `pixels` square, from the one cache of the process; a null
    // image when the bundle has none that can be read. Bundles come from anywhere: only a
    // regular file of at most 8 MiB is read, within Qt's allocation limit.
    static QImage image(const QString& bundlePath, int pixels);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString path_;
};
