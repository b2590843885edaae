/*
 * Records text painted through QPainter by giving it a paint engine that stores text items and
 * ignores all other drawing. The engine writes straight into the recorder's list, which can be
 * read raw or with touching pieces joined. The recorder reports the size and resolution of a
 * device it is modelled on, because QPainter and fonts ask for these through metric().
 */
#include "ui/TextRecorder.h"

#include <QPaintEngine>

// Holds a reference to the recorder's list, not a copy, so it must not outlive the recorder that
// owns both.
class TextRecorder::Engine : public QPaintEngine {
public:
    explicit Engine(QList<Piece>& pieces)
        : QPaintEngine(QPaintEngine::AllFeatures)
        , pieces_(pieces)
    {
    }

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawTextItem(const QPointF& origin, const QTextItem& item) override
    {
        // QPainter leaves its transform to an engine of this type: applied here, pieces painted
        // after a translation still line up with their neighbours.
        const QTransform transform = state ? state->transform() : QTransform();
        // Only the origin is mapped. The width stays in the item's own units, which agree with the
        // mapped origins as long as the painter merely translates.
        pieces_.append({item.text(), item.font(), transform.map(origin), item.width()});
    }

    // Everything but text leaves no trace.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawPoints(const QPointF*, int) override {}

private:
    QList<Piece>& pieces_;
};

// An empty or invalid size is raised to at least 1 x 1, so the device always has an area to paint
// on.
TextRecorder::TextRecorder(QSize size, const QPaintDevice& like)
    : size_(size.expandedTo(QSize(1, 1)))
    , dpiX_(like.logicalDpiX())
    , dpiY_(like.logicalDpiY())
    , physicalDpiX_(like.physicalDpiX())
    , physicalDpiY_(like.physicalDpiY())
    , pixelRatio_(like.devicePixelRatioF())
    , engine_(std::make_unique<Engine>(pieces_))
{
}

// Defined here, where Engine is complete: the unique_ptr has to see its destructor to delete it.
TextRecorder::~TextRecorder() = default;

QList<TextRecorder::Piece> TextRecorder::joinedPieces() const
{
    // A digit is centred in the cell of the widest one: the gap beside it stays under a pixel or two.
    constexpr qreal kTouching = 2.0;
    QList<Piece> joined;
    for (const Piece& piece : pieces_) {
        if (!joined.isEmpty()) {
            Piece& last = joined.last();
            // The gap is measured from the end of the text joined so far, so a chain of pieces
            // keeps growing. It may be slightly negative when pieces overlap.
            const qreal gap = piece.origin.x() - (last.origin.x() + last.width);
            if (qAbs(piece.origin.y() - last.origin.y()) < 0.5 && gap > -kTouching && gap < kTouching
                && piece.font.family() == last.font.family()) {
                last.text += piece.text;
                // The new width runs from the first origin to the end of this piece. Text from 10
                // to 30 followed by a piece at 31 that is 8 wide becomes 31 + 8 - 10 = 29, gap
                // included. Origin and font stay those of the first piece.
                last.width = piece.origin.x() + piece.width - last.origin.x();
                continue;
            }
        }
        joined.append(piece);
    }
    return joined;
}

QPaintEngine* TextRecorder::paintEngine() const
{
    return engine_.get();
}

int TextRecorder::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return size_.width();
    case PdmHeight:
        return size_.height();
    case PdmWidthMM:
        // Pixels to millimetres at 25.4 mm an inch: 320 pixels at 96 dpi give 85.
        return qRound(size_.width() * 25.4 / dpiX_);
    case PdmHeightMM:
        return qRound(size_.height() * 25.4 / dpiY_);
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
        return dpiX_;
    case PdmDpiY:
        return dpiY_;
    case PdmPhysicalDpiX:
        return physicalDpiX_;
    case PdmPhysicalDpiY:
        return physicalDpiY_;
    case PdmDevicePixelRatio:
        return qRound(pixelRatio_);
    case PdmDevicePixelRatioScaled:
        // Metrics are integers, so this one carries the ratio multiplied by a fixed scale and
        // keeps its fraction, while the plain one above rounds 1.5 to 2.
        return qRound(pixelRatio_ * devicePixelRatioFScale());
    }
    return 0;
}
