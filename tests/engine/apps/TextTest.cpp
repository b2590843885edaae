#include "engine/apps/Text.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace AppScanner;

TEST(AppsText, CharactersAreWhatAReaderSeesAsOne)
{
    const struct {
        QString text;
        qsizetype count;
    } table[] = {
        {"", 0},
        {"com.acme", 8},
        {"Caf\u00e9", 4}, // a precomposed letter
        {"Cafe\u0301", 4}, // the same with a combining accent
        {"\U0001F600x", 2}, // outside the basic plane: two UTF-16 units, one character
        {"a\r\nb", 3}, // a line break of two units
        {"\u1100\u1161\u11A8", 1}, // a Hangul syllable from its parts
        {"\U0001F1EB\U0001F1F7", 1}, // a flag from two regional indicators
    };
    for (const auto& row : table) {
        EXPECT_EQ(Text::characterCount(row.text), row.count) << row.text.toStdString();
        QStringList characters;
        Text::forEachCharacter(row.text, [&characters](QStringView c) {
            characters.append(c.toString());
            return true;
        });
        EXPECT_EQ(characters.size(), row.count) << row.text.toStdString();
        EXPECT_EQ(characters.join(QString()), row.text);
    }
}

TEST(AppsText, LettersAndNumbersGoByUnicodeCategory)
{
    const struct {
        QString character;
        bool letterOrNumber;
        bool number;
    } table[] = {
        {"a", true, false},           {"Z", true, false},       {"7", true, true},
        {"\u00e9", true, false},      {"e\u0301", true, false}, {"\u0416", true, false}, // Cyrillic
        {"\u4e2d", true, false},      {"\u0663", true, true}, // Arabic-Indic three
        {"\u2167", true, true},       {"\u00bd", true, true}, // a Roman numeral, one half
        {"\U0001D7D9", true, true}, // a mathematical digit outside the basic plane
        {"-", false, false},          {"_", false, false},      {".", false, false},
        {" ", false, false},          {"+", false, false},      {"\u0301", false, false}, // a lone accent
        {"\U0001F600", false, false}, {"\u00b2", true, true}, // superscript two is a number
    };
    for (const auto& row : table) {
        EXPECT_EQ(Text::isLetterOrNumber(row.character), row.letterOrNumber) << row.character.toStdString();
        EXPECT_EQ(Text::isNumber(row.character), row.number) << row.character.toStdString();
    }
}

TEST(AppsText, OrderIsByCodePoint)
{
    EXPECT_TRUE(Text::codePointLess(u"\uFFFD", u"\U0001F600")); // UTF-16 units would say the opposite
    EXPECT_FALSE(Text::codePointLess(u"\U0001F600", u"\uFFFD"));
    EXPECT_TRUE(Text::codePointLess(u"\U0001F600", u"\U0001F601"));
    EXPECT_TRUE(Text::codePointLess(u"B", u"a")); // case-sensitive
    EXPECT_TRUE(Text::codePointLess(u"com.a", u"com.a.b"));
    EXPECT_FALSE(Text::codePointLess(u"same", u"same"));
    // Past a long shared beginning, at every place within a group of four units.
    for (const QString& shared :
         {QString("com.maker."), QString("com.maker.x"), QString("com.maker.xy"), QString("com.maker.xyz")}) {
        EXPECT_TRUE(
            Text::codePointLess(shared + QString::fromUtf16(u"\uFFFD"), shared + QString::fromUtf16(u"\U0001F600")))
            << shared.toStdString();
        EXPECT_FALSE(
            Text::codePointLess(shared + QString::fromUtf16(u"\U0001F600z"), shared + QString::fromUtf16(u"\uFFFDz")))
            << shared.toStdString();
        EXPECT_TRUE(Text::codePointLess(shared + "abcd", shared + "abce")) << shared.toStdString();
        EXPECT_TRUE(Text::codePointLess(shared, shared + "a")) << shared.toStdString();
        EXPECT_FALSE(Text::codePointLess(shared + "abcd", shared + "abcd")) << shared.toStdString();
    }
}

TEST(AppsText, ControlFormatAndSeparatorCharactersBecomeVisibleEscapes)
{
    const std::pair<QString, QString> cases[] = {
        {"Plain Name é 😀", "Plain Name é 😀"},
        {"two\nlines\r\n", "two\\nlines\\r\\n"},
        {"tab\there", "tab\\there"},
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {"\u009b2J", "\\u009b2J"}, // the one-character escape introducer
        {"a\u2028b\u2029c", "a\\u2028b\\u2029c"},
        {"right\u202eto left\u200b", "right\\u202eto left\\u200b"},
        {QString::fromUcs4(U"tag\U000E0041"), "tag\\U000e0041"},
        {"back\\slash\\n", "back\\\\slash\\\\n"}, // an escape already written stays told apart
        {QString(QChar(0)) + "nul\x7f", "\\x00nul\\x7f"},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(Text::visible(text), shown) << text.toStdString();
}
