// Controls: the page container's change rules, list box clicks, picture mouse events, the memo's wrapping and the
// exception guard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <functional>

#include "Application.h"
#include "Form.h"
#include "Gauge.h"
#include "Image.h"
#include "Label.h"
#include "ListBox.h"
#include "Memo.h"
#include "Notebook.h"
#include "TestSupport.h"
#include "qt/ControlImpl.h"
#include "qt/MemoLayout.h"
#include "qt/QtBridge.h"

namespace {

struct Window : TForm {
  Window() {
    SetClientSize(400, 300);
    book = Make<TNotebook>(this, "book");
    book->SetBounds(0, 0, 400, 300);
    for (int i = 0; i < 4; ++i) book->AddPage("p" + std::to_string(i));
    book->OnPageChanged = [this](TObject*) { changes.push_back(book->PageIndex()); };
  }
  void FinishLayout() { book->Loaded(); }
  // A laid-out window with a list of "a", "b" and "c" on its first page.
  TListBox* ThreeEntryList() {
    FinishLayout();
    auto* box = Make<TListBox>(book->Page(0), "box");
    box->SetBounds(0, 0, 200, 200);
    for (const char* s : {"a", "b", "c"}) box->Items().Add(s);
    return box;
  }
  TNotebook* book;
  std::vector<int> changes;
};

}  // namespace

TEST(Notebook, FiresOnlyForARealChangeAfterTheLayoutIsBuilt) {
  Window w;
  w.book->SetPageIndex(2);  // while building: stored, no event
  w.FinishLayout();
  EXPECT_EQ(w.book->PageIndex(), 2);
  EXPECT_TRUE(w.book->Page(2)->Visible());
  EXPECT_FALSE(w.book->Page(0)->Visible());
  EXPECT_TRUE(w.changes.empty());

  const struct {
    int index;
    int expected;
    bool fires;
  } steps[] = {{2, 2, false}, {-1, 2, false}, {4, 2, false}, {3, 3, true}, {0, 0, true}};
  for (const auto& s : steps) {
    const size_t before = w.changes.size();
    w.book->SetPageIndex(s.index);
    EXPECT_EQ(w.book->PageIndex(), s.expected) << s.index;
    EXPECT_EQ(w.changes.size() - before, s.fires ? 1u : 0u) << s.index;
  }
  EXPECT_TRUE(w.book->Page(0)->Visible());
  EXPECT_FALSE(w.book->Page(3)->Visible());
}

TEST(ListBox, UserSelectionClicksAndCodeDoesNot) {
  Window w;
  TListBox* box = w.ThreeEntryList();
  int clicks = 0;
  box->OnClick = [&](TObject*) { ++clicks; };
  w.Show();
  auto* widget = w.Impl().widget->findChild<QListWidget*>("box");
  ASSERT_NE(widget, nullptr);

  box->SetItemIndex(1);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(box->ItemIndex(), 1);

  const QRect first = widget->visualItemRect(widget->item(0));
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, first.center());
  EXPECT_EQ(clicks, 1);
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, first.center());  // the entry already selected
  EXPECT_EQ(clicks, 2);
  QTest::keyClick(widget, Qt::Key_Down);
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(box->ItemIndex(), 1);

  box->Items().Clear();
  EXPECT_EQ(box->ItemIndex(), -1);
}

TEST(ListBox, OnlyTheLeftButtonMovesTheSelection) {
  Window w;
  TListBox* box = w.ThreeEntryList();
  int clicks = 0;
  box->OnClick = [&](TObject*) { ++clicks; };
  box->OnDblClick = [&](TObject*) { clicks += 10; };
  w.Show();
  auto* widget = w.Impl().widget->findChild<QListWidget*>("box");
  ASSERT_NE(widget, nullptr);
  QWidget* viewport = widget->viewport();
  const QPoint a = widget->visualItemRect(widget->item(0)).center();
  const QPoint c = widget->visualItemRect(widget->item(2)).center();

  const struct {
    const char* name;
    std::function<void()> gesture;
  } gestures[] = {
      {"right click", [&] { QTest::mouseClick(viewport, Qt::RightButton, {}, c); }},
      {"middle click", [&] { QTest::mouseClick(viewport, Qt::MiddleButton, {}, c); }},
      {"right double click", [&] { QTest::mouseDClick(viewport, Qt::RightButton, {}, c); }},
      {"right drag",
       [&] {
         QTest::mousePress(viewport, Qt::RightButton, {}, a);
         QTest::mouseMove(viewport, c);
         QTest::mouseRelease(viewport, Qt::RightButton, {}, c);
       }},
  };
  for (int selected : {-1, 0}) {
    box->SetItemIndex(selected);
    for (const auto& g : gestures) {
      clicks = 0;
      g.gesture();
      EXPECT_EQ(box->ItemIndex(), selected) << g.name;
      EXPECT_EQ(clicks, 0) << g.name;
    }
  }
  QTest::mouseClick(viewport, Qt::LeftButton, {}, c);
  EXPECT_EQ(box->ItemIndex(), 2);
  EXPECT_EQ(clicks, 1);
}

TEST(ListBox, ReplacingALineThatIsMissing) {
  Window w;
  auto* box = w.Make<TListBox>(w.book->Page(0), "box");
  box->Items().Add("a");
  box->Items().Put(1, "b");  // just after the last: appended
  EXPECT_EQ(box->Items().Text(), "a\r\nb\r\n");
  try {
    box->Items().Put(3, "x");
    FAIL();
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message, "Unable to insert a line");
  }
  try {
    box->Items().Get(2);
    FAIL();
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message, "List index out of bounds (2)");
  }
}

TEST(Image, ClickOnlyForTheLeftButtonAndBeforeTheRelease) {
  Window w;
  w.FinishLayout();
  auto* image = w.Make<TImage>(w.book->Page(0), "image");
  image->SetBounds(10, 10, 50, 20);
  std::string events;
  image->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState, int, int) {
    events += b == TMouseButton::mbLeft ? "dL" : "dR";
  };
  image->OnMouseUp = [&](TObject*, TMouseButton b, TShiftState, int, int) {
    events += b == TMouseButton::mbLeft ? "uL" : "uR";
  };
  image->OnClick = [&](TObject*) { events += "c"; };
  w.Show();
  QWidget* widget = image->Impl().widget;

  QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(events, "dLcuL");
  events.clear();
  QTest::mouseClick(widget, Qt::RightButton, {}, QPoint(5, 5));
  EXPECT_EQ(events, "dRuR");
  events.clear();
  QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(80, 5));  // released outside
  EXPECT_EQ(events, "dLuL");
}

// The system sends a double click's second press as a double click: it presses, and its release clicks nothing.
TEST(Image, ADoubleClickIsOneClickOnPicturesAndLabels) {
  Window w;
  w.FinishLayout();
  auto* image = w.Make<TImage>(w.book->Page(0), "image");
  image->SetBounds(10, 10, 50, 20);
  auto* label = w.Make<TLabel>(w.book->Page(0), "label");
  label->SetBounds(10, 40, 50, 20);
  label->SetCaption("anterior");
  w.Show();
  QWidget* window = w.Impl().widget;
  for (TControl* control : std::initializer_list<TControl*>{image, label}) {
    std::string events;
    control->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { events += "d"; };
    control->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { events += "u"; };
    control->OnClick = [&](TObject*) { events += "c"; };
    const QPoint at = control->Impl().widget->mapTo(window, QPoint(5, 5));
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_EQ(events, "dcudu") << control->Name();
    events.clear();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);  // the next click is a click again
    EXPECT_EQ(events, "dcu") << control->Name();
  }
}

TEST(Guard, AnEscapedErrorIsShownAndTheWindowGoesOn) {
  Window w;
  w.FinishLayout();
  auto* image = w.Make<TImage>(w.book->Page(0), "image");
  image->SetBounds(0, 0, 50, 20);
  int clicks = 0;
  image->OnClick = [&](TObject*) {
    ++clicks;
    throw EConvertError("'x' is not a valid integer value");
  };
  w.Show();
  MessageBoxRecorder::Take();
  QTest::mouseClick(image->Impl().widget, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseClick(image->Impl().widget, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(MessageBoxRecorder::Take(),
            (std::vector<AnsiString>{"'x' is not a valid integer value", "'x' is not a valid integer value"}));
}

TEST(Label, ARightAlignedLabelSizedToItsTextKeepsItsRightEdge) {
  Window w;
  auto* label = w.Make<TLabel>(w.book->Page(0), "label");
  label->SetBounds(152, 90, 0, 0);
  label->SetAlignment(TAlignment::taRightJustify);
  label->SetCaption("Seu nome:");
  EXPECT_GT(label->Width(), 0);
  EXPECT_EQ(label->Left() + label->Width(), 152);
}

TEST(Application, TakesItsTitleFromTheProgramFileAndLeavesTheRunningApplicationInPlace) {
  const QString before = QApplication::applicationName();
  QCoreApplication* running = QCoreApplication::instance();
  {
    int argc = 0;
    TApplication app(argc, nullptr);
    EXPECT_EQ(QCoreApplication::instance(), running);
    EXPECT_EQ(QApplication::applicationName(), "platform_tests");
  }
  QApplication::setApplicationName(before);
}

namespace {

// As the window system hands over a close request (the task bar, a window manager's close).
void RequestClose(TForm& form) {
  QCloseEvent close;
  QCoreApplication::sendEvent(form.Impl().widget->windowHandle(), &close);
}

}  // namespace

TEST(Form, ACloseRequestEndsTheProgramFromTheMainWindowAndHidesAnyOther) {
  {
    Window alone;  // no application: the window is only hidden
    alone.Show();
    RequestClose(alone);
    EXPECT_FALSE(alone.Visible());
  }
  int argc = 0;
  TApplication app(argc, nullptr);
  auto* main = app.CreateForm<Window>();
  Window other;
  main->Show();
  other.Show();
  RequestClose(other);
  EXPECT_FALSE(other.Visible());
  EXPECT_FALSE(app.Terminated());
  RequestClose(*main);
  EXPECT_TRUE(app.Terminated());
  EXPECT_TRUE(main->Visible());  // it stays until the program ends
  RequestClose(*main);           // as the ending program closes its windows
  EXPECT_FALSE(main->Visible());
}

TEST(Gauge, KeepsItsProgressWithinItsRange) {
  Window w;
  auto* g = w.Make<TGauge>(&w, "g");
  g->SetBounds(0, 0, 80, 8);
  g->SetMaxValue(8);
  for (auto [set, expect] : {std::pair{1, 1}, {9, 8}, {-3, 0}}) {
    g->SetProgress(set);
    EXPECT_EQ(g->Progress(), expect);
  }
  g->SetProgress(4);
  TBitmap b;
  b.SetSize(80, 8);
  g->Paint(*b.Canvas());
  EXPECT_EQ(b.Canvas()->Pixel(39, 4), clBlue);
  EXPECT_EQ(b.Canvas()->Pixel(40, 4), RGB(255, 128, 0));
}

TEST(Fonts, TheWindowsFontsResolveToInstalledFacesOfTheirKind) {
  // Without fonts Qt draws no text and says nothing. A face the machine lacks must not become whatever fontconfig
  // makes of its name: where only monospace faces answer for "sans-serif", the whole window would be monospace.
  const struct {
    const char* name;
    const char* standIn;  // installed by scripts/install-deps.sh
    bool fixedPitch;
  } faces[] = {
      {"MS Sans Serif", "Liberation Sans", false},
      {"Arial", "Liberation Sans", false},
      {"Courier New", "Liberation Mono", true},
  };
  for (const auto& face : faces) {
    TFont f;
    f.Name = face.name;
    f.Height = 16;
    const QFont font = ToQFont(f);
    const QString family = QFontInfo(font).family();
    EXPECT_TRUE(family == face.name || family == face.standIn) << face.name << ": " << family.toStdString();
    const QFontMetrics metrics(font);
    EXPECT_EQ(metrics.horizontalAdvance("iiiiiiiiii") == metrics.horizontalAdvance("MMMMMMMMMM"), face.fixedPitch)
        << face.name;
  }
  TBitmap b;
  b.SetSize(60, 20);
  b.Canvas()->Font.Name = "Arial";
  b.Canvas()->Font.Height = 16;
  EXPECT_GT(b.Canvas()->TextWidth("selecionar"), 20);
}

namespace {

struct MemoWindow : Window {
  MemoWindow() {
    FinishLayout();
    memo = Make<TMemo>(book->Page(0), "memo");
    memo->SetBounds(0, 0, 300, 200);
    memo->SetWordWrap(true);
    Show();
    box = static_cast<QPlainTextEdit*>(memo->Impl().widget.data());
  }
  // The first screen line of the paragraph, as laid out for the memo's width.
  AnsiString FirstLine(int paragraph = 0) const { return ScreenLines(memo)[static_cast<size_t>(paragraph)][0]; }
  // Puts the cursor after the paragraph's first n characters.
  void PlaceCursor(int paragraph, int n) {
    QTextCursor c(box->document()->findBlockByNumber(paragraph));
    c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, n);
    box->setTextCursor(c);
  }
  TMemo* memo;
  QPlainTextEdit* box;
};

bool EndsInBlank(const AnsiString& line) {
  return !line.empty() && line.back() == ' ';
}

bool HasBlank(const AnsiString& line) {
  return line.find(' ') != AnsiString::npos;
}

std::string Letters(size_t n, char c = 'x') {
  return std::string(n, c);
}

// Words of one to eleven letters in no repeating pattern, so that no font, proportional or monospace, has every line
// of them end at a blank unless lines wrap at blanks.
std::string Words(int count) {
  std::string words;
  uint32_t random = 1;
  for (int i = 0; i < count; ++i) {
    random = random * 1103515245u + 12345u;
    words += std::string((random >> 16) % 11 + 1, static_cast<char>('a' + i % 26)) + ' ';
  }
  return words;
}

}  // namespace

TEST(Memo, EachParagraphWrapsAtBlanksAndOnlyARunLongerThanALineBreaksInside) {
  MemoWindow w;
  const std::string words = Words(60);
  enum Wrap {
    AtBlanks,         // every line but the last ends in a blank
    RunsBrokenAlone,  // as AtBlanks, but for lines that are pieces of a run without a blank
    Anywhere,         // the run starts on the paragraph's first line, after its first word
  };
  const struct {
    const char* name;
    std::string text;
    std::vector<Wrap> paragraphs;
  } cases[] = {
      {"words", words, {AtBlanks}},
      {"words after a long run", Letters(5000) + "\r\n" + words, {RunsBrokenAlone, AtBlanks}},
      {"words before a long run",
       words + "\r\n" + Letters(5000) + "\r\n" + words,
       {AtBlanks, RunsBrokenAlone, AtBlanks}},
      {"a run longer than a line amid words", words + Letters(300) + " " + words, {RunsBrokenAlone}},
      {"a run of 4096 after a word", "um " + Letters(4096) + " fim", {RunsBrokenAlone}},
      {"a run of 4097 after a word", "um " + Letters(4097), {Anywhere}},
      {"runs joined by a no-break space", "um " + Letters(3000) + "\xA0" + Letters(3000), {Anywhere}},
  };
  for (const auto& c : cases) {
    w.memo->SetText(c.text);
    EXPECT_EQ(w.memo->Text(), c.text) << c.name;
    ASSERT_EQ(w.memo->ParagraphCount(), static_cast<int>(c.paragraphs.size())) << c.name;
    const auto paragraphs = ScreenLines(w.memo);
    for (size_t p = 0; p < c.paragraphs.size(); ++p) {
      const auto& lines = paragraphs[p];
      const std::string where = std::string(c.name) + ", paragraph " + std::to_string(p);
      ASSERT_GT(lines.size(), 2u) << where;  // wider than the memo, so that the wrap shows
      if (c.paragraphs[p] == Anywhere) {
        EXPECT_TRUE(HasBlank(lines[0]) && !EndsInBlank(lines[0])) << where << ": " << lines[0];
        continue;
      }
      for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const bool pieceOfRun = c.paragraphs[p] == RunsBrokenAlone && !HasBlank(lines[i]);
        EXPECT_TRUE(EndsInBlank(lines[i]) || pieceOfRun) << where << ", line " << i << ": " << lines[i];
      }
    }
  }
}

TEST(Memo, EditsThatMakeOrEndALongRunChangeTheWrap) {
  MemoWindow w;
  const std::string half = Letters(3000);
  w.memo->SetText("um " + half + "\r\n" + half + " fim");
  EXPECT_EQ(w.FirstLine(), "um ");

  // Deleting the line break joins two runs into one of 6000.
  w.PlaceCursor(1, 0);
  QTest::keyClick(w.box, Qt::Key_Backspace);
  EXPECT_FALSE(EndsInBlank(w.FirstLine()));
  EXPECT_EQ(w.memo->Text(), "um " + half + half + " fim");

  // A blank typed in the middle leaves two runs of 3000.
  w.PlaceCursor(0, 3 + 3000);
  QTest::keyClick(w.box, Qt::Key_Space);
  EXPECT_EQ(w.FirstLine(), "um ");

  // Ending one long run leaves the other paragraph's.
  w.memo->SetText(Letters(5000) + "\r\num " + Letters(5000));
  w.PlaceCursor(0, 2500);
  QTest::keyClick(w.box, Qt::Key_Space);
  EXPECT_FALSE(EndsInBlank(w.FirstLine(1)));

  // A long run pasted into a paragraph that held none makes one of 5004 with the word around it.
  w.memo->SetText("um dois\r\num tr\xEAs");
  w.PlaceCursor(1, 4);
  w.box->insertPlainText(QString(5000, u'y'));
  EXPECT_FALSE(EndsInBlank(w.FirstLine(1)));
  EXPECT_EQ(w.memo->Text(), "um dois\r\num t" + Letters(5000, 'y') + "r\xEAs");

  // Cut down to the bound, lines wrap at blanks again.
  QTextCursor c = w.box->textCursor();
  c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 5004 - 4097);
  w.box->setTextCursor(c);
  QTest::keyClick(w.box, Qt::Key_Backspace);
  EXPECT_FALSE(EndsInBlank(w.FirstLine(1)));
  QTest::keyClick(w.box, Qt::Key_Backspace);
  EXPECT_EQ(w.FirstLine(1), "um ");
  EXPECT_EQ(w.memo->Text(), "um dois\r\num t" + Letters(4096 - 4, 'y') + "r\xEAs");
}

TEST(Memo, ALongParagraphKeepsItsShapedTextAndIsLaidOutOnceForEachWrapSwitch) {
  MemoWindow w;
  const auto& layout = dynamic_cast<const MemoLayout&>(*w.box->document()->documentLayout());
  const struct {
    const char* name;
    std::string text;
    bool keepsShapedText;  // between layouts, so that drawing it (each blink of the caret) does not shape it again
  } cases[] = {
      {"short words", Words(60), false},
      {"long words", Words(4000), true},
      {"long run", Letters(100000), true},
  };
  for (const auto& c : cases) {
    w.memo->SetText(c.text);
    ProcessPendingMessages();
    EXPECT_EQ(w.box->document()->firstBlock().layout()->cacheEnabled(), c.keepsShapedText) << c.name;

    // The report's save: wrap off, the window drawn, wrap on, drawn again.
    const long before = layout.LayoutsDone();
    w.memo->SetWordWrap(false);
    ProcessPendingMessages();
    w.memo->SetWordWrap(true);
    ProcessPendingMessages();
    EXPECT_EQ(layout.LayoutsDone() - before, 2) << c.name;
    EXPECT_EQ(w.memo->Text(), c.text) << c.name;
  }
}
