/*
 * Builds a fresh main window over a temporary product folder for each test and drives it through
 * the toolkit's own event delivery, so clicks, double clicks, typed text and key presses reach the
 * widget behind each control as a user's would. SetUp clears the message-box recorder and makes
 * the online probe answer yes before the window is built. TearDown destroys the window, clears the
 * probe and then expects that no message box appeared during the test. FileLine reads the
 * publication file from disk through the globals GameDir and GameName, so it needs a game to have
 * been chosen first.
 */
#include "PublisherFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QTest>

#include "Application.h"
#include "Online.h"
#include "qt/ControlImpl.h"

// Sixteen entries: a version, six empty lines, four colours, the default description at index 11,
// then "0" and three empty lines.
std::vector<std::string> NewFileLines() {
  return {"1.0", "", "", "", "", "", "", "000000", "202020", "C0C0C0", "808080", "Este \xE9 o seu jogo...",
          "0",   "", "", ""};
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  // The last line also gets CR LF, so the text ends with a break, and an empty vector gives an
  // empty string.
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

void PublisherTest::SetUp() {
  // Draining the recorder first means only message boxes shown during this test reach TearDown's
  // check.
  MessageBoxRecorder::Take();
  // The machine's own answer depends on its network interfaces: online, unless a test says otherwise.
  SetOnlineProbe([] { return true; });
  form = std::make_unique<TForm1>();
  // The trailing slash lets paths be built by plain concatenation onto ExeDir.
  ExeDir = product.Path() + "/";
  form->Show();
  // The shown window is processed before the test starts clicking.
  ProcessPendingMessages();
}

void PublisherTest::TearDown() {
  form.reset();
  SetOnlineProbe(nullptr);
  // Any message box, including one shown while the window was being destroyed, fails the test
  // here.
  EXPECT_TRUE(MessageBoxRecorder::Take().empty());
}

void PublisherTest::MakeGame(const std::string& name) {
  MakeDir(product / name);
  // For "Alfa" this writes Alfa/Alfa.ini, .rgs, .obx and .obz, each holding the single byte "x".
  for (const char* ext : {".ini", ".rgs", ".obx", ".obz"}) WriteFile(product / name + "/" + name + ext, "x");
}

void PublisherTest::ClickOn(TControl* control, bool left) {
  // The click lands at (3, 3) in the widget's own coordinates, which is inside any control larger
  // than three pixels each way.
  QTest::mouseClick(control->Impl().widget, left ? Qt::LeftButton : Qt::RightButton, {}, QPoint(3, 3));
}

void PublisherTest::DoubleClickAt(QWidget* widget, QPoint at) {
  QWidget* window = widget->window();
  // The point is mapped into window coordinates because the click goes to the window's handle
  // rather than to the widget.
  QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, at));
}

void PublisherTest::ChooseGame(int index) {
  auto* list = static_cast<QListWidget*>(form->Games->Impl().widget.data());
  const QRect r = list->visualItemRect(list->item(index));
  // The click goes to the viewport, where the items are drawn, at the centre of the item's
  // rectangle.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

void PublisherTest::ChooseGame(const std::string& name) {
  for (int i = 0; i < form->Games->Items().Count(); ++i)
    if (form->Games->Items()[i] == name) return ChooseGame(i);
  // FAIL returns only from this helper, so a caller whose game is missing goes on running after
  // the failure is recorded.
  FAIL() << "no game " << name;
}

std::vector<AnsiString> PublisherTest::Lines(const TStrings& list) const {
  std::vector<AnsiString> lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
  return lines;
}

void PublisherTest::GoTo(int page) {
  // Setting the game-list page first means the page is left and entered again even when it is
  // already showing.
  form->Abok1->SetPageIndex(PageAdvents);
  form->Abok1->SetPageIndex(page);
}

AnsiString PublisherTest::FileLine(int line) const {
  TStringList lines;
  // This reads the file on disk, not the window's publication in memory, and the index is not
  // checked against the line count.
  lines.SetText(ReadFile(TPublication::PathFor(GameDir, GameName)));
  return lines[line];
}

void PublisherTest::TypeText(TControl* control, const QString& text) {
  QWidget* w = control->Impl().widget;
  w->setFocus();
  // Key events carry their text, so accented letters arrive as a user types them.
  for (QChar c : text) {
    // The key code is 0, so only the text carries the character, and no release event follows the
    // press.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
  }
}

void PublisherTest::PressKey(TControl* control, int key, Qt::KeyboardModifiers modifiers) {
  QWidget* w = control->Impl().widget;
  QString text;
  // Return and Backspace carry their control characters as text, as a keyboard sends them, and any
  // other key has empty text.
  if (key == Qt::Key_Return) text = "\r";
  if (key == Qt::Key_Backspace) text = "\b";
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(w, &press);
}
