#pragma once

#include <QFont>
#include <QList>
#include <QPaintDevice>
#include <QPointF>
#include <QSize>
#include <QString>

#include <memory>

// A paint device that keeps the words painted on it and nothing else: each piece of text QPainter
// hands its engine, with its font and where its baseline starts. Its engine claims every feature,
// so QPainter hands it text as text instead of working around a feature it lacks.
class TextRecorder : public QPaintDevice {
public:
    struct Piece {
        QString text;
        QFont font;
        QPointF origin; // the left end of the baseline
        qreal width = 0;
    };

    // `size` in logical pixels; the resolution is that of `like`, so fonts measure as they do there.
    TextRecorder(QSize size, const QPaintDevice& like);
    ~TextRecorder() override;

    QPaintEngine* paintEngine() const override;
    const QList<Piece>& pieces() const { return pieces_; }
    // The pieces again, each one that begins where the one before it ends, on its baseline and in
    // its family, joined to it: a figure painted run by run and digit by digit reads as one.
    QList<Piece> joinedPieces() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    QSize size_;
    int dpiX_;
    int dpiY_;
    int physicalDpiX_;
    int physicalDpiY_;
    qreal pixelRatio_;
    QList<Piece> pieces_;
    std::unique_ptr<Engine> engine_;
};
