/*
 * Checks that the recorder catches words however they are painted, and that joining its pieces
 * restores what a reader would see. The first test runs one small painting function per case on a
 * fresh recorder and compares fonts and texts. The second renders a real figure widget, whose text
 * arrives in many pieces, and then two separate texts on one baseline.
 */
#include "ui/TextRecorder.h"

#include "ui/Fonts.h"
#include "ui/Theme.h"
#include "ui/components/FigureText.h"
#include "ui/components/kit/KitPaint.h"

#include <QLinearGradient>
#include <QPainter>
#include <QStaticText>
#include <QTextLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

QStringList textsOf(const QList<TextRecorder::Piece>& pieces)
{
    QStringList texts;
    for (const TextRecorder::Piece& piece : pieces)
        texts.append(piece.text);
    return texts;
}

} // namespace

// Each way the program paints words reaches the recorder as text, in the font it was painted in:
// not as outlines, and not lost.
TEST(TextRecorder, KeepsTheWordsOfEveryWayOfPaintingThem)
{
    // Never shown: it only lends its resolution to the recorders.
    const QWidget screen;
    const QFont font = Font::system(13);
    const QString whole = QStringLiteral("Downloads and Desktop");
    // The width of the first word alone, so the whole text cannot fit and has to be cut.
    const qreal narrow = Kit::textWidth(font, QStringLiteral("Downloads"));
    const QString cut = Kit::elided(font, whole, narrow);
    // Without a real cut the "a cut line" case below would only repeat the plain ones.
    ASSERT_TRUE(cut.endsWith(QChar(0x2026)));
    struct Case {
        const char* name;
        std::function<void(QPainter&)> paint;
        QString family;
        QStringList texts;
    };
    const Case cases[] = {
        {"at a point",
         [&](QPainter& p) { p.drawText(QPointF(4, 20), QStringLiteral("Free space")); },
         font.family(),
         {"Free space"}},
        {"in a rectangle, moved",
         [&](QPainter& p) {
             // The move reaches the engine as a transform on the painter, not in the text's own
             // position.
             p.translate(10, 10);
             p.drawText(QRectF(0, 0, 300, 30), Qt::AlignCenter, QStringLiteral("Safe to clean"));
         },
         font.family(),
         {"Safe to clean"}},
        {"faded, in a gradient",
         [&](QPainter& p) {
             QLinearGradient fade(0, 0, 100, 0);
             fade.setColorAt(0, Qt::white);
             fade.setColorAt(1, Qt::transparent);
             // A gradient pen and an opacity are features an engine may lack, in which case
             // QPainter can turn text into shapes. The words must still arrive as text.
             p.setPen(QPen(QBrush(fade), 1));
             p.setOpacity(0.5);
             p.drawText(QPointF(4, 20), QStringLiteral("Review first"));
         },
         font.family(),
         {"Review first"}},
        {"static text",
         [&](QPainter& p) { p.drawStaticText(QPointF(0, 0), QStaticText(QStringLiteral("10 places"))); },
         font.family(),
         {"10 places"}},
        {"a laid out paragraph",
         [&](QPainter& p) {
             // Lines can only be created between beginLayout and endLayout. A width of 300 leaves
             // room for the text on a single line.
             QTextLayout layout(QStringLiteral("50.4 MB"), font);
             layout.beginLayout();
             layout.createLine().setLineWidth(300);
             layout.endLayout();
             layout.draw(&p, QPointF(0, 0));
         },
         font.family(),
         {"50.4 MB"}},
        {"a cut line",
         [&](QPainter& p) { Kit::drawLine(p, QRectF(0, 0, narrow, 30), font, Theme::textPrimary, whole); },
         font.family(),
         {cut}},
        {"a symbol",
         [&](QPainter& p) {
             // A symbol is painted as a character of the icon font, not as its name. The empty
             // list of texts in this case means that only the font family is checked.
             Kit::drawSymbol(p, QStringLiteral("trash.fill"), QPointF(10, 10), 16, QFont::Normal, Qt::black);
         },
         Fonts::symbolFamily(),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextRecorder recorder(QSize(320, 40), screen);
        {
            // The inner block ends the painter before the recorder is read and before it is
            // destroyed, as a paint device must outlive its painter.
            QPainter painter(&recorder);
            painter.setFont(font);
            c.paint(painter);
        }
        const QList<TextRecorder::Piece> pieces = recorder.pieces();
        // The loop below would pass without checking anything if no text had arrived.
        ASSERT_FALSE(pieces.isEmpty());
        // The family is checked on the raw pieces, so one painted in a fallback font shows up by
        // itself.
        for (const TextRecorder::Piece& piece : pieces)
            EXPECT_EQ(piece.font.family(), c.family);
        if (!c.texts.isEmpty()) {
            // Joined first, since one text may reach the engine in several pieces.
            EXPECT_EQ(textsOf(recorder.joinedPieces()), c.texts);
        }
    }
}

// A figure is painted run by run and digit by digit; joined, the pieces read as the figure, and
// pieces apart on one line stay apart.
TEST(TextRecorder, JoinsTheRunsAndDigitsOfAFigure)
{
    FigureText figure(QStringLiteral("12.40 GB free"), Font::system(13), Theme::textPrimary);
    figure.resize(figure.sizeHint());
    // The figure itself is the model device, so the recorder measures fonts as the widget does.
    TextRecorder recorder(figure.size(), figure);
    // With no render flags, neither the window background nor child widgets are drawn, just the
    // figure's own painting.
    figure.render(&recorder, QPoint(), QRegion(), {});
    // Proves that the figure really arrives in pieces; otherwise the joined text would say nothing
    // about joining.
    EXPECT_GT(recorder.pieces().size(), 4);
    EXPECT_EQ(textsOf(recorder.joinedPieces()), QStringList {"12.40 GB free"});

    TextRecorder apart(QSize(400, 40), figure);
    {
        QPainter painter(&apart);
        painter.setFont(Font::system(13));
        painter.drawText(QPointF(0, 20), QStringLiteral("Safe to clean"));
        // Same baseline and same font as the text before it, so only the wide gap keeps the two
        // apart.
        painter.drawText(QPointF(200, 20), QStringLiteral("10 places"));
    }
    EXPECT_EQ(textsOf(apart.joinedPieces()), (QStringList {"Safe to clean", "10 places"}));
}
