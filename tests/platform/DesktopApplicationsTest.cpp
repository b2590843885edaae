/*
 * Checks which desktop entries are listed as applications and which program files each one is tied
 * to. The fixture points the data folders and PATH at the fake home, entries and programs are
 * written there, and readDesktopApplications is called once they are in place. An entry is listed
 * only if it is a visible application with a name and a program that can be found, and if no
 * earlier folder holds the same id.
 */
#include "platform/DesktopApplications.h"
#include "support/FakeHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class DesktopApplicationsTest : public FakeHome {
protected:
    void SetUp() override
    {
        FakeHome::SetUp();
        // The order matters: local-share comes before share and so hides its entries. The home's
        // own .local/share comes ahead of share as well.
        qputenv("XDG_DATA_DIRS", (path("local-share") + ':' + path("share")).toLocal8Bit());
        // PATH belongs to the whole process, so it is saved here and put back in TearDown;
        // otherwise one test's search path would leak into the next.
        savedPath = qgetenv("PATH");
    }
    void TearDown() override
    {
        qputenv("PATH", savedPath);
        FakeHome::TearDown();
    }
    QByteArray savedPath;

    // An executable file to be named by entries.
    QString program(const QString& relative)
    {
        const QString full = makeFile(relative, QByteArray("#!/bin/sh\n"));
        QFile::setPermissions(full, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return full;
    }

    // The id may name a subfolder, as in "vendor/sub.desktop". The group header is put in front,
    // so a body starts with its keys and may open further groups after them.
    void entry(const QString& folder, const QString& id, const QByteArray& body)
    {
        makeFile(folder + "/applications/" + id, "[Desktop Entry]\n" + body);
    }

    // The result points into the list passed in, so that list must outlive it; callers keep the
    // list in a variable for this reason.
    const Platform::DesktopApplication* find(const QList<Platform::DesktopApplication>& apps, const QString& name)
    {
        for (const Platform::DesktopApplication& app : apps) {
            if (app.name == name)
                return &app;
        }
        return nullptr;
    }
};

} // namespace

TEST_F(DesktopApplicationsTest, ResolvesTheProgramsOfExecAndTryExec)
{
    const QString editor = program("opt/My Editor/editor");
    const QString helper = program("opt/tools/helper");
    QFile::link(editor, path("opt/tools/editor-link"));
    // PATH is replaced, not extended, so the bare names helper and editor-link can only be found
    // in opt/tools.
    qputenv("PATH", path("opt/tools").toLocal8Bit());

    // The quotes hold the path with its blank together, and %F is a placeholder, not a program.
    // The name in another language and the keys of the action group must not replace those of the
    // entry itself.
    entry("share", "editor.desktop",
          "Type=Application\nName=Editor\nName[de]=Bearbeiter\nIcon=accessories-text-editor\n"
          "Exec=\""
              + path("opt/My Editor/editor").toUtf8()
              + "\" %F\nTryExec=helper\n"
                "[Desktop Action new]\nName=New window\nExec=/bin/other\n");
    entry("share", "linked.desktop", "Type=Application\nName=Linked\nExec=editor-link --new\n");
    // Once unescaped, the value reads opt/My Editor/editor without quotes, so the program is taken
    // to be opt/My. No such file exists, and the entry is dropped.
    entry("share", "escaped.desktop",
          "Type=Application\nName=Spaced\nExec=" + path("opt/My\\sEditor/editor").toUtf8() + "\n");

    const QList<Platform::DesktopApplication> apps = Platform::readDesktopApplications();
    const Platform::DesktopApplication* app = find(apps, "Editor");
    ASSERT_TRUE(app);
    EXPECT_EQ(app->file, path("share/applications/editor.desktop"));
    EXPECT_EQ(app->icon, "accessories-text-editor");
    // The list is ordered: the program of Exec first, then the one of TryExec.
    EXPECT_EQ(app->executables, (QStringList {editor, helper}));
    // A link on the search path counts as the file it leads to: that is what a process runs.
    ASSERT_TRUE(find(apps, "Linked"));
    EXPECT_EQ(find(apps, "Linked")->executables, QStringList {editor});
    // "\s" in a value is a blank, and an unquoted program ends at the next blank.
    EXPECT_FALSE(find(apps, "Spaced"));
}

TEST_F(DesktopApplicationsTest, EarlierFoldersHideEntriesOfTheSameIdAndHiddenEntriesHideToo)
{
    const QString tool = program("bin/tool");
    // Entries share this working program, so one that is left out is left out for its own reason
    // and not for a missing program; only "Missing" names another.
    const QByteArray exec = "Exec=" + tool.toUtf8() + "\n";
    entry(".local/share", "tool.desktop", "Type=Application\nName=Mine\n" + exec);
    entry("share", "tool.desktop", "Type=Application\nName=System\n" + exec);
    // A hidden entry is not listed itself but still claims its id, so the visible one in share
    // stays out too.
    entry("local-share", "gone.desktop", "Type=Application\nName=Gone\nHidden=true\n" + exec);
    entry("share", "gone.desktop", "Type=Application\nName=Shadowed\n" + exec);
    // A subfolder becomes part of the id with a dash, so this is vendor-sub.desktop and the flat
    // file of that name in local-share hides it.
    entry("share", "vendor/sub.desktop", "Type=Application\nName=Nested\n" + exec);
    entry("local-share", "vendor-sub.desktop", "Type=Application\nName=Flat\n" + exec);
    entry("share", "link.desktop", "Type=Link\nName=Web page\nURL=https://example.org\n" + exec);
    entry("share", "missing.desktop", "Type=Application\nName=Missing\nExec=no-such-program-here\n");
    entry("share", "nameless.desktop", "Type=Application\n" + exec);

    QStringList names;
    for (const Platform::DesktopApplication& app : Platform::readDesktopApplications())
        names.append(app.name);
    // Sorting leaves the order of the folders out of the comparison; only the set of names is
    // checked.
    names.sort();
    EXPECT_EQ(names, (QStringList {"Flat", "Mine"}));
}
