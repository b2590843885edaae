/*
 * Both fonts come from `Font::system`; the caption lets the caller choose its weight.
 */
#include "ui/screens/duplicates/DuplicateFonts.h"

#include "ui/Theme.h"

namespace DuplicateFonts {

QFont headline()
{
    return Font::system(13, QFont::Bold);
}

QFont caption(QFont::Weight weight)
{
    return Font::system(10, weight);
}

} // namespace DuplicateFonts
