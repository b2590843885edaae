/*
 * Checks that the symbol table and the bundled icon font agree, and that the tabs' icons are in
 * the table.
 */
#include "ui/Symbols.h"
#include "models/AppTab.h"

#include <QRawFont>

#include <gtest/gtest.h>

TEST(Symbols, EveryTableEntryHasAGlyphInTheBundledFont)
{
    const QRawFont raw = QRawFont::fromFont(Symbols::font(16));
    ASSERT_TRUE(raw.isValid());
    // Font matching can quietly settle on another family; the glyph checks below would then be
    // about the wrong font.
    ASSERT_EQ(raw.familyName(), "Material Icons");
    for (const QString& name : Symbols::names()) {
        const auto glyph = Symbols::glyph(name);
        ASSERT_TRUE(glyph) << name.toStdString();
        EXPECT_TRUE(raw.supportsCharacter(*glyph)) << name.toStdString();
    }
}

TEST(Symbols, EveryTabIconIsInTheTable)
{
    for (AppTab tab : AppTabs::allCases)
        EXPECT_TRUE(Symbols::glyph(AppTabs::icon(tab))) << AppTabs::icon(tab).toStdString();
    EXPECT_FALSE(Symbols::glyph("no.such.symbol"));
}
