// The window's lists of games, pictures and zips under the keyboard and the mouse, each time they are filled anew.
#include <QImage>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <functional>

#include "Application.h"
#include "PublisherFixture.h"
#include "qt/ControlImpl.h"

namespace {

// More entries than any of the lists shows at once, so that the last one scrolls the list.
constexpr int kEntries = 60;

// "g07", "p07.png": two digits keep the names in the lists' order.
std::string Numbered(const char* prefix, int i, const char* suffix = "") {
  return prefix + std::string(i < 10 ? "0" : "") + std::to_string(i) + suffix;
}

QListWidget* Widget(TListBox* list) {
  return static_cast<QListWidget*>(list->Impl().widget.data());
}

}  // namespace

class ListsTest : public PublisherTest {
 protected:
  void SetUp() override {
    PublisherTest::SetUp();
    for (int i = 0; i < kEntries; ++i) {
      MakeGame(Numbered("g", i));
      QImage picture(QSize(2, 2), QImage::Format_RGB32);
      picture.fill(Qt::red);
      ASSERT_TRUE(picture.save(QString::fromStdString(product / ("g00/" + Numbered("p", i, ".png"))), "PNG"));
      WriteFile(product / ("g00/" + Numbered("z", i, ".zip")), "PK");
    }
    ClickOn(form->btAdvs);
    ChooseGame("g00");
  }

  // A list as the user meets it, filled again the way a user fills it. The game list comes last: choosing another
  // game changes the folder the other lists show.
  struct Row {
    const char* name;
    std::function<TListBox*(TForm1&)> list;
    std::function<void(ListsTest&)> fill;
    std::function<AnsiString(TForm1&)> chosen;  // what the window shows as chosen
    const char* first;
  };
  static std::vector<Row> Rows() {
    auto enter = [](int page) { return [page](ListsTest& t) { t.GoTo(page); }; };
    return {
        {"the banner's pictures", [](TForm1& f) -> TListBox* { return f.ImgFig1; }, enter(PageBanAux),
         [](TForm1& f) { return f.lbImg1->Caption(); }, "p00.png"},
        {"the zips", [](TForm1& f) -> TListBox* { return f.Zips; }, enter(PageUpload),
         [](TForm1& f) { return f.lbZip->Caption(); }, "z00.zip"},
        {"the games", [](TForm1& f) -> TListBox* { return f.Games; }, [](ListsTest& t) { t.ClickOn(t.form->btAdvs); },
         [](TForm1& f) { return f.Lb1->Caption(); }, "g00"},
    };
  }

  // The user drags the list's scroll bar to its end, clicks the last entry, and the list is filled again.
  void ChooseLastAndFillAgain(const Row& row) {
    row.fill(*this);
    ProcessPendingMessages();
    QListWidget* w = Widget(row.list(*form));
    for (QScrollBar* bar : {w->horizontalScrollBar(), w->verticalScrollBar()}) bar->setValue(bar->maximum());
    ASSERT_GT(w->horizontalScrollBar()->value() + w->verticalScrollBar()->value(), 0) << row.name;
    QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, w->visualItemRect(w->item(kEntries - 1)).center());
    ASSERT_EQ(row.chosen(*form), row.list(*form)->Items()[kEntries - 1]) << row.name;
    row.fill(*this);
    ProcessPendingMessages();
  }
};

TEST_F(ListsTest, TheFirstDownInAListFilledAgainChoosesTheFirstEntry) {
  for (const Row& row : Rows()) {
    ChooseLastAndFillAgain(row);
    TListBox* list = row.list(*form);
    ASSERT_EQ(list->ItemIndex(), -1) << row.name;
    // The user comes back to the list with Tab.
    Widget(list)->clearFocus();
    Widget(list)->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(Widget(list)->currentRow(), 0) << row.name;  // the first entry is current, and not selected
    PressKey(list, Qt::Key_Down);
    EXPECT_EQ(list->ItemIndex(), 0) << row.name;
    EXPECT_EQ(row.chosen(*form), row.first) << row.name;
    PressKey(list, Qt::Key_Down);
    EXPECT_EQ(list->ItemIndex(), 1) << row.name;
    EXPECT_EQ(row.chosen(*form), list->Items()[1]) << row.name;
  }
}

TEST_F(ListsTest, AListFilledAgainShowsItsStart) {
  for (const Row& row : Rows()) {
    ChooseLastAndFillAgain(row);
    QListWidget* w = Widget(row.list(*form));
    EXPECT_EQ(w->horizontalScrollBar()->value(), 0) << row.name;
    EXPECT_EQ(w->verticalScrollBar()->value(), 0) << row.name;
    // A click on the top left row chooses the first entry.
    QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_EQ(row.chosen(*form), row.first) << row.name;
  }
}

// In a list filled again, with no entry chosen, the keys start from the top: Home, Up and Down choose the first entry
// and End the last, whether the user came back to the list with Tab or it kept the focus while it was filled.
TEST_F(ListsTest, TheKeysOfAListFilledAgainStartFromItsTop) {
  struct Key {
    const char* name;
    int key;
    int chosen;
  };
  const Key keys[] = {
      {"Home", Qt::Key_Home, 0}, {"Up", Qt::Key_Up, 0}, {"Down", Qt::Key_Down, 0}, {"End", Qt::Key_End, kEntries - 1}};
  for (const Row& row : Rows()) {  // the games last: choosing the last game empties the other lists
    for (const Key& key : keys) {
      for (const bool tabbedBackIn : {true, false}) {
        ChooseLastAndFillAgain(row);
        TListBox* list = row.list(*form);
        if (tabbedBackIn) {
          Widget(list)->clearFocus();
          Widget(list)->setFocus(Qt::TabFocusReason);
        }
        PressKey(list, key.key);
        const std::string what =
            std::string(row.name) + ", " + key.name + (tabbedBackIn ? ", after Tab" : ", kept the focus");
        EXPECT_EQ(list->ItemIndex(), key.chosen) << what;
        EXPECT_EQ(row.chosen(*form), list->Items()[key.chosen]) << what;
      }
    }
  }
}
