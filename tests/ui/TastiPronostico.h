// Typing into the forecast grids in the window tests.
#pragma once

#include <QApplication>
#include <QString>
#include <QWidget>
#include <QtTest>

namespace calvendo::test {

// Keys for the forecast grids, one character each: "v" Down, "^" Up, "r"
// Right, "l" Left, "e" End, ">" Enter, "d" Delete, "b" Backspace; any other
// character is typed as it is. Each key goes to w, and after a key that
// moved the focus to the widget that has it now.
inline void Premi(QWidget* w, const QString& tasti) {
  for (const QChar c : tasti) {
    switch (c.toLatin1()) {
      case 'v':
        QTest::keyClick(w, Qt::Key_Down);
        break;
      case '^':
        QTest::keyClick(w, Qt::Key_Up);
        break;
      case 'r':
        QTest::keyClick(w, Qt::Key_Right);
        break;
      case 'l':
        QTest::keyClick(w, Qt::Key_Left);
        break;
      case 'e':
        QTest::keyClick(w, Qt::Key_End);
        break;
      case '>':
        QTest::keyClick(w, Qt::Key_Return);
        break;
      case 'd':
        QTest::keyClick(w, Qt::Key_Delete);
        break;
      case 'b':
        QTest::keyClick(w, Qt::Key_Backspace);
        break;
      default:
        QTest::keyClick(w, c.toLatin1());
    }
    if (QApplication::focusWidget() != nullptr) w = QApplication::focusWidget();
  }
}

// The same keys, typed into whichever widget has the focus.
inline void Premi(const QString& tasti) {
  Premi(QApplication::focusWidget(), tasti);
}

}  // namespace calvendo::test
