#include "ui/shell/AccessibilityTest.h"

#include "ui/Fonts.h"
#include "ui/TextRecorder.h"
#include "ui/Theme.h"
#include "ui/components/Badge.h"
#include "ui/components/FigureText.h"
#include "ui/components/KitText.h"
#include "ui/components/Segmented.h"
#include "ui/components/SymbolView.h"
#include "ui/components/kit/KitPaint.h"
#include "ui/screens/disk/DiskView.h"
#include "ui/shell/ContentView.h"

#include <QAbstractScrollArea>
#include <QAccessibleInterface>
#include <QPainter>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace {

// A screen as a person opens it: a tab, and on the Disk tab one of its views.
struct Screen {
    AppTab tab;
    std::optional<DiskDisplay::Mode> diskMode;
};

std::string nameOf(const Screen& screen)
{
    QString name = toRaw(screen.tab);
    if (screen.diskMode)
        name += u'_' + toRaw(*screen.diskMode);
    return name.toStdString();
}

void PrintTo(const Screen& screen, std::ostream* out)
{
    *out << nameOf(screen);
}

QList<Screen> everyScreen()
{
    QList<Screen> screens;
    for (AppTab tab : AppTabs::allCases) {
        if (tab != AppTab::disk) {
            screens.append({tab, std::nullopt});
            continue;
        }
        for (DiskDisplay::Mode mode : {DiskDisplay::Mode::overview, DiskDisplay::Mode::map, DiskDisplay::Mode::folders,
                                       DiskDisplay::Mode::types})
            screens.append({tab, mode});
    }
    return screens;
}

// How words compare: a reader reads "SAFE" and "Safe" alike, and a line break is a space.
QString folded(const QString& words)
{
    return words.simplified().toCaseFolded();
}

void addTexts(QAccessibleInterface* iface, QStringList& told)
{
    for (QAccessible::Text kind : {QAccessible::Name, QAccessible::Description, QAccessible::Value}) {
        const QString text = folded(iface->text(kind));
        if (!text.isEmpty())
            told.append(text);
    }
}

// The parts of the tree that are no widget of their own, such as a control's options.
void addPartsBelow(QAccessibleInterface* iface, QStringList& told, int depth = 0)
{
    if (depth > 8)
        return;
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        if (!child || child->object())
            continue;
        addTexts(child, told);
        addPartsBelow(child, told, depth + 1);
    }
}

// The widget whose paint event paints `widget`: a scroll area paints its own viewport.
QWidget* painterOf(QWidget* widget)
{
    auto* area = qobject_cast<QAbstractScrollArea*>(widget->parentWidget());
    return area && area->viewport() == widget ? area : widget;
}

// What a screen reader hears of `widget` and around it: its own interface, those it is drawn
// on, and the parts below it.
QStringList toldAround(QWidget* widget)
{
    QStringList told;
    QAccessibleInterface* own = QAccessible::queryAccessibleInterface(widget);
    if (!own)
        return told;
    for (QAccessibleInterface* at = own; at; at = at->parent())
        addTexts(at, told);
    addPartsBelow(own, told);
    return told;
}

bool isSymbol(const TextRecorder::Piece& piece)
{
    return piece.font.family() == Fonts::symbolFamily();
}

// A piece is told when each of its parts is: a cut text is told by the words its ellipsis
// leaves on either side.
bool told(const QString& piece, const QStringList& around)
{
    for (const QString& part : piece.split(QChar(0x2026), Qt::SkipEmptyParts)) {
        const QString words = folded(part);
        if (words.isEmpty())
            continue;
        if (std::none_of(around.begin(), around.end(), [&](const QString& text) { return text.contains(words); }))
            return false;
    }
    return true;
}

// The words `widget` paints itself, without its children or any background, that nothing
// around it tells.
QStringList silentWords(QWidget* widget)
{
    TextRecorder recorder(widget->size(), *widget);
    widget->render(&recorder, QPoint(), QRegion(), {});
    const QStringList around = toldAround(painterOf(widget));
    QStringList silent;
    for (const TextRecorder::Piece& piece : recorder.joinedPieces()) {
        if (!isSymbol(piece) && !told(piece.text, around))
            silent.append(piece.text);
    }
    return silent;
}

// A widget that paints words and tells nobody.
class PaintsItsOwnWords : public QWidget {
public:
    QSize sizeHint() const override { return {200, 30}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Hidden words"));
    }
};

class SilentWords : public WidgetTest {};

class DrawnWordsTest : public AccessibilityTest, public testing::WithParamInterface<Screen> {};

} // namespace

// The check hears what a reader hears: words painted and told nowhere are silent; a cut text is
// told by the words on either side of its ellipsis, capitals are read as written, figures painted
// digit by digit read whole, a control's options are told below it, and symbols are no words.
TEST_F(SilentWords, AreTheWordsPaintedThatNoInterfaceTells)
{
    const QFont font = Font::system(13);
    const QString cut = QStringLiteral("Downloads and Desktop");
    const auto narrow = [&](const QString& name) {
        auto* text = new KitText(cut, font, Theme::textPrimary);
        text->setAccessibleName(name);
        text->resize(int(Kit::textWidth(font, QStringLiteral("Downloads"))), 20);
        return text;
    };
    struct Case {
        const char* name;
        std::function<QWidget*()> make;
        bool silent;
    };
    const Case cases[] = {
        {"painted and told nowhere", [] { return new PaintsItsOwnWords; }, true},
        {"cut, told whole", [&] { return narrow({}); }, false},
        {"cut, told with other words", [&] { return narrow(QStringLiteral("Pictures")); }, true},
        {"in capitals", [] { return new Badge(QStringLiteral("Newest"), Theme::accent); }, false},
        {"a figure", [&] { return new FigureText(QStringLiteral("12.40 GB"), font, Theme::textPrimary); }, false},
        {"options with counts",
         [] {
             return new Segmented({{QStringLiteral("all"), QStringLiteral("All"), {}, 12},
                                   {QStringLiteral("tools"), QStringLiteral("Tools"), {}, 3}},
                                  QStringLiteral("all"));
         },
         false},
        {"a symbol", [] { return new SymbolView(QStringLiteral("trash.fill"), 16, QFont::Medium, Qt::white); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QWidget> widget(c.make());
        if (!widget->testAttribute(Qt::WA_Resized))
            widget->resize(widget->sizeHint());
        const QStringList silent = silentWords(widget.get());
        EXPECT_EQ(!silent.isEmpty(), c.silent) << silent.join(", ").toStdString();
    }
}

// Every word a widget paints reaches a screen reader: through the widget itself, through the row
// or button it is painted on, or through the parts below it. Only symbols are pictures.
TEST_P(DrawnWordsTest, EveryPaintedWordIsTold)
{
    AppState state;
    ContentView view(state);
    view.resize(1180, 780);
    view.show();
    scanAll(state);
    state.setTab(GetParam().tab);
    ScreenProbe::settle();
    if (GetParam().diskMode) {
        auto* disk = view.findChild<DiskView*>();
        ASSERT_TRUE(disk);
        disk->setMode(*GetParam().diskMode);
        ScreenProbe::settle();
    }

    for (QWidget* widget : view.findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->window() != &view)
            continue;
        const QStringList silent = silentWords(widget);
        EXPECT_TRUE(silent.isEmpty()) << nameOf(GetParam()) << ": a " << widget->metaObject()->className()
                                      << " paints words nothing tells: \"" << silent.join("\", \"").toStdString()
                                      << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, DrawnWordsTest, testing::ValuesIn(everyScreen()),
                         [](const testing::TestParamInfo<Screen>& info) { return nameOf(info.param); });
