// The user locale's order of names, as the toolkit knows it.
#include <QCollator>
#include <QLocale>

#include "../FileCtrl.h"
#include "QtBridge.h"

bool LocaleLessIgnoreCase(const AnsiString& a, const AnsiString& b) {
  static const QCollator collator = [] {
    QCollator c{QLocale()};
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
  }();
  if (QLocale().language() == QLocale::C) return QString::compare(FromAnsi(a), FromAnsi(b), Qt::CaseInsensitive) < 0;
  return collator.compare(FromAnsi(a), FromAnsi(b)) < 0;
}
