// Entering the pages that show the title, the description and the report when one of them is very long: the time
// from the page change to the window painted, as the author waits for it. Then the same long report pasted into the
// empty report box, and one key typed at the end of it.
//
//   text_page_bench [--rounds N] [--sizes KiB,KiB,...]
//
// Each row holds one long value, either one unbroken run of letters or words of nine letters and a blank, in a game's
// publication file or report file. The rows of page "Texto" have a goal and run N rounds (3 when none is given); the
// others are shown for comparison and run once. The product folder lives in a private folder under $TMPDIR (or /tmp)
// and is removed at the end.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include "Application.h"
#include "Unit1pub.h"
#include "qt/ControlImpl.h"

namespace {

constexpr double kTextoGoalSeconds = 0.1;  // entering page "Texto", whatever the file holds

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

enum class Timed { Entering, Pasting, Typing };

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
};

// What the author does on the entered page, the report box holding the file's report.
void Act(QPlainTextEdit* memo, Timed timed) {
  if (timed == Timed::Pasting) {
    memo->paste();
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

std::vector<long> ParseSizes(const char* list) {
  std::vector<long> sizes;
  for (char* p = const_cast<char*>(list); *p;) {
    sizes.push_back(std::strtol(p, &p, 10));
    if (*p != ',') break;
    ++p;
  }
  return sizes;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 3;
  std::vector<long> sizesKiB = {128, 1024};
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--sizes") == 0) sizesKiB = ParseSizes(argv[i + 1]);
  }
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/textbench.XXXXXX";
  if (!::mkdtemp(folder.data())) return 1;
  const std::filesystem::path product = folder;
  std::filesystem::create_directory(product / "Alfa");
  for (const char* ext : {".ini", ".rgs", ".obx", ".obz"})
    WriteFile(product / "Alfa" / (std::string("Alfa") + ext), "x");

  TApplication app(argc, argv);
  TForm1 form;
  ExeDir = product.string() + "/";
  form.Show();
  ProcessPendingMessages();
  auto* reportBox = static_cast<QPlainTextEdit*>(form.Memo3->Impl().widget.data());

  bool allOk = true;
  std::printf("%-30s %6s %10s %10s %8s\n", "long value, page", "KiB", "median s", "max s", "goal");
  for (long kib : sizesKiB) {
    const std::string run(static_cast<size_t>(kib) * 1024, 'x');
    std::string words = run;
    for (size_t i = 9; i < words.size(); i += 10) words[i] = ' ';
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

      const bool hasGoal = c.page == PageTexto;
      std::vector<double> times;
      for (int r = 0; r < (hasGoal ? rounds : 1); ++r) {
        form.Abok1->SetPageIndex(PageAdvents);
        ProcessPendingMessages();
        double start = Now();
        form.Abok1->SetPageIndex(c.page);
        ProcessPendingMessages();
        if (c.timed != Timed::Entering) {
          start = Now();
          Act(reportBox, c.timed);
        }
        times.push_back(Now() - start);
      }
      std::sort(times.begin(), times.end());
      const double median = times[times.size() / 2];
      const bool ok = !hasGoal || median <= kTextoGoalSeconds;
      allOk = allOk && ok;
      std::printf("%-30s %6ld %10.3f %10.3f %8s\n", c.name, kib, median, times.back(),
                  !hasGoal ? "-"
                  : ok     ? "ok"
                           : "OVER");
      std::fflush(stdout);
    }
  }
  std::filesystem::remove_all(product);
  return allOk ? 0 : 1;
}
