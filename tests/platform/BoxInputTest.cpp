// Text that comes into an edit box or a memo from outside it: a one-line box takes it up to its first line break, and
// no box takes a NUL, whichever way the text comes in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>

#include "Edit.h"
#include "Form.h"
#include "Memo.h"
#include "TestSupport.h"
#include "qt/ControlImpl.h"

namespace {

struct Boxes : TForm {
  Boxes() {
    SetClientSize(400, 300);
    edit = Make<TEdit>(this, "edit");
    edit->SetBounds(10, 10, 300, 24);
    edit->OnChange = [this](TObject*) { ++editChanges; };
    memo = Make<TMemo>(this, "memo");
    memo->SetBounds(10, 50, 300, 200);
  }
  TEdit* edit;
  TMemo* memo;
  int editChanges = 0;
};

QString Q(std::string_view ascii) {
  return QString::fromLatin1(ascii.data(), static_cast<qsizetype>(ascii.size()));
}

// Where a box's text goes in: the edit box itself, the memo's viewport.
QWidget* InputWidget(QWidget* box) {
  if (auto* memo = qobject_cast<QPlainTextEdit*>(box)) return memo->viewport();
  return box;
}

// The menu's own paste, as a user picks it.
void PasteThroughTheMenu(QWidget* box) {
  QContextMenuEvent open(QContextMenuEvent::Keyboard, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(box, &open);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  QAction* paste = nullptr;
  for (QAction* action : menu->actions())
    if (action->text().startsWith("&Paste")) paste = action;
  ASSERT_NE(paste, nullptr);
  paste->trigger();
  menu->close();
}

// One way in which text comes into the box with the focus, at its caret.
struct Route {
  const char* name;
  std::function<void(QWidget* box, const QString& text)> bring;
};

const Route kRoutes[] = {
    {"Ctrl+V",
     [](QWidget* box, const QString& text) {
       QGuiApplication::clipboard()->setText(text);
       QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
     }},
    {"Shift+Insert",
     [](QWidget* box, const QString& text) {
       QGuiApplication::clipboard()->setText(text);
       QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
     }},
    {"the context menu",
     [](QWidget* box, const QString& text) {
       QGuiApplication::clipboard()->setText(text);
       PasteThroughTheMenu(box);
     }},
    {"a drop at the caret",
     [](QWidget* box, const QString& text) {
       QMimeData data;
       data.setText(text);
       QWidget* target = InputWidget(box);
       // The caret stands after the first character, which is also where this point falls.
       const QPointF at = box->inputMethodQuery(Qt::ImCursorRectangle).toRectF().center();
       const QPoint point = target->mapFrom(box, at).toPoint();
       QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
       QApplication::sendEvent(target, &enter);
       QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
       QApplication::sendEvent(target, &drop);
     }},
    {"an input method",
     [](QWidget* box, const QString& text) {
       QInputMethodEvent commit;
       commit.setCommitString(text);
       QApplication::sendEvent(box, &commit);
     }},
    {"a key's text",
     [](QWidget* box, const QString& text) {
       QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, text);
       QApplication::sendEvent(box, &key);
     }},
};

struct Input {
  const char* name;
  std::string_view text;
  std::string_view editTakes;  // what the one-line box inserts
  std::string_view memoTakes;  // what the memo inserts, its paragraphs joined by LF
};

using namespace std::string_view_literals;
const Input kInputs[] = {
    {"plain", "um dois"sv, "um dois"sv, "um dois"sv}, {"CR LF", "um\r\ndois"sv, "um"sv, "um\ndois"sv},
    {"lone CR", "um\rdois"sv, "um"sv, "um\ndois"sv},  {"lone LF", "um\ndois"sv, "um"sv, "um\ndois"sv},
    {"NUL at the start", "\0um"sv, ""sv, ""sv},       {"NUL in the middle", "um\0dois"sv, "um"sv, "um"sv},
    {"NUL at the end", "um\0"sv, "um"sv, "um"sv},
};

}  // namespace

TEST(BoxInput, AnEditBoxTakesTextUpToItsFirstLineBreakOrNul) {
  Boxes form;
  form.Show();
  auto* box = static_cast<QLineEdit*>(form.edit->Impl().widget.data());
  for (const Route& route : kRoutes) {
    for (const Input& in : kInputs) {
      const std::string why = std::string(route.name) + ", " + in.name;
      form.edit->SetText("<>");
      box->setFocus();
      box->setCursorPosition(1);
      form.editChanges = 0;
      route.bring(box, Q(in.text));
      EXPECT_EQ(box->text().toStdU16String(), ("<" + Q(in.editTakes) + ">").toStdU16String()) << why;
      EXPECT_EQ(form.editChanges, in.editTakes.empty() ? 0 : 1) << why;  // one change for the whole paste
    }
  }
}

TEST(BoxInput, AMemoTakesLineBreaksButNoNul) {
  Boxes form;
  form.Show();
  auto* box = static_cast<QPlainTextEdit*>(form.memo->Impl().widget.data());
  for (const Route& route : kRoutes) {
    for (const Input& in : kInputs) {
      const std::string why = std::string(route.name) + ", " + in.name;
      form.memo->SetText("<>");
      box->setFocus();
      box->moveCursor(QTextCursor::Start);
      box->moveCursor(QTextCursor::NextCharacter);
      route.bring(box, Q(in.text));
      EXPECT_EQ(box->toPlainText().toStdU16String(), ("<" + Q(in.memoTakes) + ">").toStdU16String()) << why;
    }
  }
}

TEST(BoxInput, ANulSetByCodeEndsTheText) {
  Boxes form;
  form.edit->SetText(std::string("um\0dois", 7));
  EXPECT_EQ(static_cast<QLineEdit*>(form.edit->Impl().widget.data())->text(), "um");
  form.memo->SetText(std::string("um\r\ndois\0tr\xEAs", 13));
  EXPECT_EQ(static_cast<QPlainTextEdit*>(form.memo->Impl().widget.data())->toPlainText(), "um\ndois");
}
