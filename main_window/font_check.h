// Without a Chinese font every caption and text of the window is a box, and
// nothing in the window can say why: the warning for that case is written
// in letters every font has.
#pragma once

#include <QString>
#include <QWidget>

namespace s13pk {

// Whether some installed font covers the characters the window shows.
bool ChineseFontInstalled();

// What the warning says: English and pinyin, naming a package to install.
QString MissingChineseFontMessage();

// Shows the warning, once, when no installed font covers the window's
// characters. Returns whether it did.
bool WarnIfNoChineseFont(QWidget* owner);

}  // namespace s13pk
