#pragma once

#include "engine/disk/DiskIndex.h"
#include "platform/FullDiskAccess.h"
#include "platform/gui/Reveal.h"
#include "support/FakeHome.h"
#include "ui/components/KitButton.h"
#include "ui/components/KitText.h"
#include "ui/components/Transition.h"
#include "ui/components/ElidedText.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

// Reads what a screen shows and works its controls, for the screens' widget tests.
namespace ScreenProbe {

// The texts of the one-line and wrapped texts on screen, in creation order.
inline QStringList shownTexts(const QWidget& root)
{
    QStringList texts;
    for (const KitText* text : root.findChildren<KitText*>()) {
        if (text->isVisible())
            texts.append(text->text());
    }
    for (const ElidedText* text : root.findChildren<ElidedText*>()) {
        if (text->isVisible())
            texts.append(text->text());
    }
    return texts;
}

inline bool shows(const QWidget& root, const QString& text)
{
    return shownTexts(root).contains(text);
}

// The visible button with this title, or none.
inline KitButton* button(const QWidget& root, const QString& title)
{
    for (KitButton* candidate : root.findChildren<KitButton*>()) {
        if (candidate->text() == title && candidate->isVisible())
            return candidate;
    }
    return nullptr;
}

inline void click(QWidget* widget)
{
    ASSERT_TRUE(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

inline void hover(QWidget* widget)
{
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(widget, &enter);
}

// Writes `index` where the disk store reads its cache, so a store made next starts with it.
inline void writeDiskCache(const QString& path, const DiskIndex& index)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(index.toJson()).toJson());
}

} // namespace ScreenProbe

// A fresh fake home where only fake tools exist, every change shows at once, and the test
// seams for revealing files and for full disk access are put back afterwards.
class ScreenTest : public FakeHome {
protected:
    void SetUp() override
    {
        FakeHome::SetUp();
        onlyFakeToolsAreInstalled();
        Kit::setAnimationsEnabled(false);
    }

    void TearDown() override
    {
        Platform::setRevealForTesting(std::nullopt);
        Platform::setFullDiskAccessForTesting(std::nullopt);
        Kit::setAnimationsEnabled(true);
        FakeHome::TearDown();
    }
};
