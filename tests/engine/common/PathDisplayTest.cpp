/*
 * Checks the display form of paths row by row, with the home folder taken from the fixture so that
 * the real one plays no part.
 */
#include "engine/common/PathDisplay.h"
#include "support/FakeHome.h"

class DisplayPathTest : public FakeHome {};

TEST_F(DisplayPathTest, ReplacesALeadingHomeFolderOnlyAndKeepsToOneLine)
{
    const QString h = home();
    // The row with "ice/x" shares only text with the home folder: no slash follows it, so nothing
    // is shortened.
    const std::pair<QString, QString> cases[] = {
        {h, "~"},
        {h + "/", "~/"},
        {h + "/Downloads/a.zip", "~/Downloads/a.zip"},
        {h + "ice/x", h + "ice/x"},
        {h + "/b" + h + "/c", "~/b" + h + "/c"},
        {"/backup" + h + "/x", "/backup" + h + "/x"},
        {"/usr/lib", "/usr/lib"},
        {"", ""},
        {h + "/evil\n99999999\tx", "~/evil\\n99999999\\tx"},
        {h + "/a\rb\x1b[31mc\x7f", "~/a\\rb\\x1b[31mc\\x7f"},
        {h + QString::fromUtf8("/caf\u00e9\u2028line\u0085"), "~/caf\u00e9\\u2028line\\x85"},
    };
    for (const auto& [path, shown] : cases)
        EXPECT_EQ(Engine::displayPath(path), shown) << path.toStdString();
}
