#pragma once
// A window over a product folder made by the test, driven through its controls as a user would.
#include <gtest/gtest.h>

#include <QPoint>
#include <QString>
#include <memory>

#include "TestSupport.h"
#include "Unit1pub.h"
#include "qt/ControlImpl.h"

// The lines of a new publication file.
std::vector<std::string> NewFileLines();
// Lines as the publication file holds them, each ended by CR LF.
std::string Joined(const std::vector<std::string>& lines);

class PublisherTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A subfolder holding the four marker files.
  void MakeGame(const std::string& name);
  // The user's click on a control, through the toolkit, so the default exception handling applies.
  void ClickOn(TControl* control, bool left = true);
  // As the system delivers a double click, through the window: press, release, then a second press that comes as the
  // double click, and its release.
  void DoubleClickAt(QWidget* widget, QPoint at);
  void DoubleClickOn(TControl* control) { DoubleClickAt(control->Impl().widget, QPoint(3, 3)); }
  // Chooses entry index of the game list with a click.
  void ChooseGame(int index);
  void ChooseGame(const std::string& name);
  std::vector<AnsiString> Lines(const TStrings& list) const;
  // Enters a page from the game list's, which has no set-up, so that only the page's own set-up runs.
  void GoTo(int page);
  // A line of the chosen game's publication file on disk.
  AnsiString FileLine(int line) const;
  void TypeText(TControl* control, const QString& text);
  void PressKey(TControl* control, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

  TempDir product;
  std::unique_ptr<TForm1> form;
};

// A window on which the game "Alfa" has been found and chosen.
class ChosenGameTest : public PublisherTest {
 protected:
  void SetUp() override {
    PublisherTest::SetUp();
    MakeGame("Alfa");
    ClickOn(form->btAdvs);
    ChooseGame("Alfa");
  }
};
