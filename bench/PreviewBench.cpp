// The preview card (step 7) with a long description: how long a repaint of the card takes, and a change of the text's
// colour as the author makes it (a pick on the palette, a press on the text's swatch, the window painted).
//
//   preview_bench [--rounds N] [--sizes KiB,KiB,...]
//
// Each size is tried with words of nine letters and a blank and with one unbroken run of letters, as the game's
// publication file holds it. Every row is the median of N rounds (5 when none is given). The repaint and the colour
// change must stay within their goals, whatever the description: those rows end in "ok" or "OVER", and the program
// exits with 1 when one is over. Entering the page is shown beside them, without a goal. The product folder lives in a
// private folder under $TMPDIR (or /tmp) and is removed at the end.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <QWidget>

#include "Application.h"
#include "Unit1pub.h"
#include "WindowBench.h"
#include "qt/ControlImpl.h"

namespace {

// A repaint and a colour change take milliseconds, whatever the description. The colour change also saves the
// publication file, which holds the whole description: its goal leaves room for writing a megabyte.
constexpr double kRepaintGoalSeconds = 0.01;
constexpr double kColourChangeGoalSeconds = 0.05;

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const WindowBenchOptions options = ParseWindowBenchOptions(argc, argv, {5, {1, 128, 1024}});
  const int rounds = options.rounds;
  const std::vector<long>& sizesKiB = options.sizesKiB;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const std::filesystem::path product = MakeProductWithOneGame("previewbench");
  if (product.empty()) return 1;

  TApplication app(argc, argv);
  TForm1 form;
  ExeDir = product.string() + "/";
  form.Show();
  form.btAdvsClick(nullptr);
  form.Games->SetItemIndex(0);
  form.GamesClick(nullptr);  // a new publication file
  QWidget* card = form.Abok1->Page(PageDefs)->Impl().widget;

  bool allOk = true;
  std::printf("%-32s %6s %10s %10s %6s\n", "description, action", "KiB", "median s", "max s", "goal");
  for (long kib : sizesKiB) {
    const std::string run(static_cast<size_t>(kib) * 1024, 'x');
    std::string words = run;
    for (size_t i = 9; i < words.size(); i += 10) words[i] = ' ';
    for (const bool inWords : {true, false}) {
      // As a file written elsewhere may hold it: the description box would cut it when confirmed.
      form.Publication().SetDescription(inWords ? words : run);
      form.SavePublication();

      std::vector<double> entries, repaints, colourChanges;
      for (int r = 0; r < rounds; ++r) {
        form.Abok1->SetPageIndex(PageAdvents);
        ProcessPendingMessages();
        double start = Now();
        form.Abok1->SetPageIndex(PageDefs);
        ProcessPendingMessages();
        entries.push_back(Now() - start);

        start = Now();
        card->repaint();
        repaints.push_back(Now() - start);

        // Two far corners of the palette, so that every round changes the colour.
        const int corner = r % 2 == 0 ? 2 : form.Cores->Width() - 3;
        start = Now();
        form.CoresMouseDown(form.Cores, TMouseButton::mbLeft, {}, corner, corner);
        form.ShTxtMouseDown(form.ShTxt, TMouseButton::mbLeft, {}, 1, 1);
        ProcessPendingMessages();
        colourChanges.push_back(Now() - start);
      }
      const struct {
        const char* action;
        std::vector<double>& times;
        double goal;  // 0: none
      } rows[] = {{"entering", entries, 0},
                  {"repaint", repaints, kRepaintGoalSeconds},
                  {"colour change", colourChanges, kColourChangeGoalSeconds}};
      for (const auto& row : rows) {
        const double median = Median(row.times);
        const bool ok = row.goal == 0 || median <= row.goal;
        allOk = allOk && ok;
        const std::string name = std::string(inWords ? "in words, " : "unbroken, ") + row.action;
        std::printf("%-32s %6ld %10.4f %10.4f %6s\n", name.c_str(), kib, median,
                    *std::max_element(row.times.begin(), row.times.end()),
                    row.goal == 0 ? "-"
                    : ok          ? "ok"
                                  : "OVER");
        std::fflush(stdout);
      }
    }
  }
  std::filesystem::remove_all(product);
  return allOk ? 0 : 1;
}
