/*
 * Gives each kind of location and each group of file types its theme colour, and each kind a line
 * of text as well. The functions keep no state, so a value looks the same wherever it is drawn.
 * The switches have no default branch, which lets a compiler warn when a new enum value is not
 * handled.
 */
#include "ui/components/DiskPalette.h"

#include "platform/PlatformTerms.h"
#include "ui/Theme.h"

namespace DiskKinds {

QColor color(DiskKind kind)
{
    switch (kind) {
    case DiskKind::media:
        return Theme::blue;
    case DiskKind::apps:
        return Theme::pink;
    case DiskKind::documents:
        return Theme::green;
    case DiskKind::downloads:
        return Theme::teal;
    case DiskKind::caches:
        return Theme::amber;
    case DiskKind::developer:
        return Theme::accent;
    case DiskKind::mail:
        return Theme::gold;
    case DiskKind::other:
        return Theme::gray;
    }
    // Reached only by a value outside the cases above, which is then drawn like `other`.
    return Theme::gray;
}

QString description(DiskKind kind)
{
    switch (kind) {
    case DiskKind::media:
        return QStringLiteral("Pictures, Movies and Music");
    case DiskKind::apps:
        return QStringLiteral("Applications and their bundles");
    case DiskKind::documents:
        return QStringLiteral("Documents and Desktop");
    case DiskKind::downloads:
        return QStringLiteral("The Downloads folder");
    case DiskKind::caches:
        return QStringLiteral("App and system caches");
    case DiskKind::developer:
        return QStringLiteral("Projects, build output, package caches, SDKs");
    case DiskKind::mail:
        return QStringLiteral("Mail messages and attachments");
    case DiskKind::other:
        // The one line that comes from the platform layer; the rest are fixed here.
        return Platform::PlatformTerms::otherContent();
    }
    return {};
}

} // namespace DiskKinds

namespace FileGroups {

// A palette apart from the one for kinds, reusing its colours: blue is media there and video here.
// A colour therefore identifies something only within its own palette, where no two cases name the
// same one.
QColor color(FileGroup group)
{
    switch (group) {
    case FileGroup::video:
        return Theme::blue;
    case FileGroup::images:
        return Theme::teal;
    case FileGroup::audio:
        return Theme::pink;
    case FileGroup::archives:
        return Theme::amber;
    case FileGroup::diskImages:
        return Theme::gold;
    case FileGroup::documents:
        return Theme::green;
    case FileGroup::code:
        return Theme::accent;
    case FileGroup::binaries:
        return Theme::violet;
    case FileGroup::data:
        return Theme::red;
    case FileGroup::models:
        return Theme::magenta;
    case FileGroup::other:
        return Theme::gray;
    }
    return Theme::gray;
}

} // namespace FileGroups
