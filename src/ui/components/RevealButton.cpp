/*
 * Asks the platform's file manager to show paths, and draws the button that starts this for one
 * path. A click runs revealFile, which wraps its path in a list for revealFiles, and the outcome
 * comes back through a callback taking a bool.
 */
#include "ui/components/RevealButton.h"

#include "engine/common/ActivityLog.h"
#include "engine/clean/Engine.h"
#include "engine/common/PathDisplay.h"
#include "platform/PlatformTerms.h"
#include "platform/gui/Reveal.h"
#include "ui/Theme.h"
#include "ui/components/kit/KitPaint.h"

#include <QPainter>

namespace {

constexpr qreal kSymbolSize = 13;
constexpr int kSide = 22;

} // namespace

void revealFile(const QString& path, QObject* context)
{
    revealFiles({path}, context);
}

void revealFiles(const QStringList& paths, QObject* context)
{
    // first() below needs at least one element, so an empty list ends here with nothing shown or
    // logged.
    if (paths.isEmpty())
        return;
    // The callback holds its own copy of this path; a failure with three paths gives one log line,
    // naming the first.
    const QString first = paths.first();
    Platform::revealInFileManager(paths, context, [first](bool shown) {
        if (!shown)
            ActivityLog::shared().add(QStringLiteral("[fail] ") + Engine::displayPath(first)
                                      + QStringLiteral(" \u2014 no file manager could show it"));
    });
}

RevealButton::RevealButton(const QString& path, QWidget* parent)
    : HoverButton(parent)
    , path_(path)
{
    setToolTip(QStringLiteral("Show in ") + Platform::PlatformTerms::fileManager());
    setFixedSize(kSide, kSide);
    connect(this, &RevealButton::clicked, this, [this] { revealFile(path_, this); });
}

QSize RevealButton::sizeHint() const
{
    return QSize(kSide, kSide);
}

void RevealButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Kit::drawSymbol(painter, QStringLiteral("magnifyingglass"), QRectF(rect()).center(), kSymbolSize, QFont::Normal,
                    Theme::textSecondary);
}
