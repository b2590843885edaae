/*
 * Tells the user which folders are missing from the measurement and links to the system setting
 * that would open them up. The note starts hidden, and each setFolders() call decides anew on its
 * visibility, text and button. Nothing here watches for a change of access, so the button is only
 * as current as the last call.
 */
#include "ui/screens/disk/AccessNote.h"

#include "engine/clean/Support.h"
#include "platform/gui/OpenURL.h"
#include "ui/Theme.h"
#include "ui/components/ElidedText.h"
#include "ui/components/LinkButton.h"
#include "ui/components/SymbolView.h"
#include "ui/screens/disk/DiskDisplay.h"

#include <QHBoxLayout>
#include <QUrl>

namespace {

// The macOS settings address of the Full Disk Access list under privacy.
const QString kFullDiskAccessPane
    = QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles");

} // namespace

AccessNote::AccessNote(QWidget* parent)
    : QWidget(parent)
    , text_(new ElidedText({}, Font::system(13), Theme::textSecondary, Qt::ElideMiddle))
    , grant_(new LinkButton(QStringLiteral("Grant Full Disk Access"), {}, true))
{
    // A pane that cannot be opened changes nothing: the button stays for another try.
    connect(grant_, &LinkButton::clicked, this, [] { Platform::openURL(QUrl(kFullDiskAccessPane)); });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new SymbolView(QStringLiteral("info.circle"), 13, QFont::Normal, Theme::textTertiary));
    row->addWidget(text_);
    row->addWidget(grant_);
    row->addStretch(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    hide();
}

void AccessNote::setFolders(const QStringList& skipped, const QStringList& denied)
{
    const bool any = !skipped.isEmpty() || !denied.isEmpty();
    setVisible(any);
    // The old text may stay, since the note is hidden and the next non-empty call replaces it.
    if (!any)
        return;
    text_->setText(DiskDisplay::accessNoteText(skipped, denied));
    grant_->setVisible(!Engine::hasFullDiskAccess());
}
