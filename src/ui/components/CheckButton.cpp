/*
 * Puts the box edge to edge inside the button and makes it transparent to the mouse, so presses
 * reach the button.
 */
#include "ui/components/CheckButton.h"

#include "ui/components/CheckBox.h"

#include <QHBoxLayout>

CheckButton::CheckButton(CheckBox* box, QWidget* parent)
    : QAbstractButton(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(box);
    setCursor(Qt::PointingHandCursor);
}
