// Entering the pages that show the title, the description and the report when one of them is very long: the time
// from the page change to the window painted, as the author waits for it. Then the same long report pasted into the
// empty report box, one key typed at the end of it, "gravar" clicked, and the window left idle with the caret in it.
//
//   text_page_bench [--rounds N] [--sizes KiB,KiB,...]
//
// Each row holds one long value, either one unbroken run of letters or words of nine letters and a blank, in a game's
// publication file or report file. Rows with a goal run N rounds (3 when none is given) and their median is held
// against it; the others are shown for comparison and run once. The program exits with 1 when a row misses its goal.
// The product folder lives in a private folder under $TMPDIR (or /tmp) and is removed at the end.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>

#include "Application.h"
#include "Unit1pub.h"
#include "WindowBench.h"
#include "qt/ControlImpl.h"

namespace {

constexpr double kTextoGoalSeconds = 0.1;  // entering page "Texto", whatever the file holds
// A key typed and a save, against the toolkit's own layout of as much text in ordinary paragraphs. A key may cost
// about one such layout. A save switches the wrap off, lets the window paint and switches the wrap on again: two
// layouts of the report and one drawing of its unwrapped line, where one paragraph of a mebibyte takes up to about
// 1.5 times as long to lay out as the same text in ordinary paragraphs.
constexpr double kKeyGoalRatio = 1.5;
constexpr double kSaveGoalRatio = 3.5;
// The share of a core the window takes while it only blinks its caret, over a few seconds of process CPU time; the
// caret must have been drawn at least kIdleMinPaints times for the figure to count.
constexpr double kIdleGoalPercent = 0.5;
constexpr int kIdleMilliseconds = 3000;
constexpr int kIdleMinPaints = 2;

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

enum class Timed { Entering, Pasting, Typing, Saving, Idling };

struct Case {
  const char* name;
  int page;
  int line;    // the publication file's line that holds the long value, or -1 for the report file
  bool words;  // words and blanks instead of one unbroken run
  Timed timed = Timed::Entering;
};

constexpr Case kCases[] = {
    {"description, Texto", PageTexto, DescriptionLine, false},
    {"description in words, Texto", PageTexto, DescriptionLine, true},
    {"title, Texto", PageTexto, TitleLine, false},
    {"description, preview", PageDefs, DescriptionLine, false},
    {"title, preview", PageDefs, TitleLine, false},
    {"report, Relator", PageRelator, -1, false},
    {"report in words, Relator", PageRelator, -1, true},
    {"report pasted, Relator", PageRelator, -1, false, Timed::Pasting},
    {"report in words pasted", PageRelator, -1, true, Timed::Pasting},
    {"key typed after report", PageRelator, -1, false, Timed::Typing},
    {"key typed after words", PageRelator, -1, true, Timed::Typing},
    {"gravar, report", PageRelator, -1, false, Timed::Saving},
    {"gravar, words", PageRelator, -1, true, Timed::Saving},
    {"idle CPU %, caret in report", PageRelator, -1, false, Timed::Idling},
    {"idle CPU %, caret in words", PageRelator, -1, true, Timed::Idling},
};

double CpuSeconds() {
  return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// Counts the report box's paints, so that an idle row shows that the caret blinked.
struct PaintCounter : QObject {
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// The share of a core the process takes while the window sits idle with the caret in the report.
double IdlePercent(QPlainTextEdit* memo, int* blinks) {
  memo->window()->activateWindow();
  memo->setFocus();
  ProcessPendingMessages();
  PaintCounter counter;
  memo->viewport()->installEventFilter(&counter);
  QEventLoop idle;
  QTimer::singleShot(kIdleMilliseconds, &idle, &QEventLoop::quit);
  const double cpu = CpuSeconds();
  const double start = Now();
  idle.exec();
  const double percent = 100 * (CpuSeconds() - cpu) / (Now() - start);
  memo->viewport()->removeEventFilter(&counter);
  *blinks = counter.paints;
  return percent;
}

// The toolkit's own plain-text box, as large and in the same font as the report box, laying out the same amount of
// text as paragraphs of a hundred words: the median time of a whole layout.
double OrdinaryLayoutSeconds(const QPlainTextEdit* like, size_t bytes, int rounds) {
  std::string text;
  for (size_t i = 0; text.size() < bytes; ++i) text += (i % 100 == 99 ? "abcdefghi\n" : "abcdefghi ");
  text.resize(bytes);
  QPlainTextEdit box;
  box.setFont(like->font());
  box.resize(like->size());
  box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box.setPlainText(QString::fromLatin1(text));
  box.show();
  ProcessPendingMessages();
  auto* layout = static_cast<QPlainTextDocumentLayout*>(box.document()->documentLayout());
  std::vector<double> times;
  for (int r = 0; r < rounds; ++r) {
    box.document()->markContentsDirty(0, box.document()->characterCount());  // drops every paragraph's lines
    const double start = Now();
    for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next()) layout->blockBoundingRect(b);
    times.push_back(Now() - start);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// What the author does on the entered page, the report box holding the file's report.
void Act(TForm1& form, QPlainTextEdit* memo, Timed timed) {
  if (timed == Timed::Pasting) {
    memo->paste();
  } else if (timed == Timed::Saving) {
    form.lbGrvClick(nullptr);
  } else {
    memo->moveCursor(QTextCursor::End);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(memo, &press);
  }
  ProcessPendingMessages();
}

// A new game's file with one line replaced.
std::string PublicationText(int longLine, const std::string& text) {
  const char* lines[] = {"1.0", "",       "",       "",       "",       "",
                         "",    "000000", "202020", "C0C0C0", "808080", "Este \xE9 o seu jogo...",
                         "0",   "",       "",       ""};
  std::string out;
  for (int i = 0; i < 16; ++i) out += (i == longLine ? text : std::string(lines[i])) + "\r\n";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const WindowBenchOptions options = ParseWindowBenchOptions(argc, argv, {3, {128, 1024}});
  const int rounds = options.rounds;
  const std::vector<long>& sizesKiB = options.sizesKiB;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const std::filesystem::path product = MakeProductWithOneGame("textbench");
  if (product.empty()) return 1;

  TApplication app(argc, argv);
  TForm1 form;
  ExeDir = product.string() + "/";
  form.Show();
  ProcessPendingMessages();
  auto* reportBox = static_cast<QPlainTextEdit*>(form.Memo3->Impl().widget.data());

  bool allOk = true;
  std::printf("%-30s %6s %10s %10s %12s\n", "long value, page", "KiB", "median s", "max s", "goal");
  for (long kib : sizesKiB) {
    const std::string run(static_cast<size_t>(kib) * 1024, 'x');
    std::string words = run;
    for (size_t i = 9; i < words.size(); i += 10) words[i] = ' ';
    const double ordinary = OrdinaryLayoutSeconds(reportBox, run.size(), rounds);
    std::printf("%-30s %6ld %10.3f %10s %12s\n", "toolkit, ordinary paragraphs", kib, ordinary, "", "-");
    for (const Case& c : kCases) {
      const std::string& text = c.words ? words : run;
      WriteFile(product / "Alfa/Alfa.pub", PublicationText(c.line, c.line < 0 ? "" : text));
      const bool pasting = c.timed == Timed::Pasting;
      WriteFile(product / "Alfa/Alfa.rel", c.line < 0 && !pasting ? text : "");
      if (pasting) QApplication::clipboard()->setText(QString::fromLatin1(text));
      form.Games->Items().Clear();
      form.Games->Items().Add("Alfa");
      form.Games->SetItemIndex(0);
      form.GamesClick(nullptr);  // loads the file

      // The goal, as a limit on the row's median; none for the rows shown for comparison.
      double limit = 0;
      char goal[32] = "-";
      if (c.page == PageTexto) limit = kTextoGoalSeconds;
      if (c.timed == Timed::Typing) limit = kKeyGoalRatio * ordinary;
      if (c.timed == Timed::Saving) limit = kSaveGoalRatio * ordinary;
      if (c.timed == Timed::Idling) limit = kIdleGoalPercent;
      const bool hasGoal = limit > 0;
      if (hasGoal) std::snprintf(goal, sizeof goal, "<= %.3f", limit);

      std::vector<double> times;
      int blinks = 0;
      for (int r = 0; r < (hasGoal && c.timed != Timed::Idling ? rounds : 1); ++r) {
        form.Abok1->SetPageIndex(PageAdvents);
        ProcessPendingMessages();
        double start = Now();
        form.Abok1->SetPageIndex(c.page);
        ProcessPendingMessages();
        if (c.timed == Timed::Idling) {
          reportBox->moveCursor(QTextCursor::End);
          times.push_back(IdlePercent(reportBox, &blinks));
          continue;
        }
        if (c.timed != Timed::Entering) {
          start = Now();
          Act(form, reportBox, c.timed);
        }
        times.push_back(Now() - start);
      }
      std::sort(times.begin(), times.end());
      const double median = times[times.size() / 2];
      const bool blinked = c.timed != Timed::Idling || blinks >= kIdleMinPaints;
      const bool ok = !hasGoal || (median <= limit && blinked);
      allOk = allOk && ok;
      std::printf("%-30s %6ld %10.3f %10.3f %12s %s", c.name, kib, median, times.back(), goal,
                  !hasGoal   ? ""
                  : !blinked ? "NO BLINK"
                  : ok       ? "ok"
                             : "OVER");
      if (c.timed == Timed::Idling) std::printf(" (%d paints in %d ms)", blinks, kIdleMilliseconds);
      std::printf("\n");
      std::fflush(stdout);
    }
  }
  std::filesystem::remove_all(product);
  return allOk ? 0 : 1;
}
