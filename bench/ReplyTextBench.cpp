// How long the window takes to show a reply's text where such text can land: the account counts label on the
// sign-in page (the counts lines as received) and the default error box (a count that is no integer value; a reply's
// status line). Each text is one run of digits without a blank, the hardest case for the toolkit's line breaking.
// A reply can put there at most the client's bound (the counts) or libcurl's longest header line (a status line);
// each of these must show within kGoalSeconds. The longer texts, which no reply can bring, show how the time grows.
//
//   reply_text_bench [rounds]    (median of the rounds, 5 when none is given; run it on the display to measure)
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Application.h"
#include "Dialogs.h"
#include "IdHTTP.h"
#include "Unit1pub.h"

namespace {

// A pause the user sees, not a window that stops.
constexpr double kGoalSeconds = 1.0;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The counts label set and the page painted.
double ShowCounts(TForm1& form, const std::string& digits) {
  const auto start = std::chrono::steady_clock::now();
  form.Lbx2->SetCaption("Você pode publicar " + digits + " jogo(s). Já publicou 1 jogo(s).");
  form.Lbx2->Show();
  form.Repaint();
  ProcessPendingMessages();
  return Seconds(start);
}

// The error box shown, painted and closed.
double ShowErrorBox(const std::string& digits) {
  QTimer::singleShot(0, [] {
    if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      box->repaint();
      box->done(0);
    }
  });
  const auto start = std::chrono::steady_clock::now();
  ShowExceptionMessage("'" + digits + "' is not a valid integer value");
  return Seconds(start);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  TApplication app(argc, argv);
  TForm1* form = app.CreateForm<TForm1>();
  form->Show();
  form->Abok1->SetPageIndex(PageLogin);
  ProcessPendingMessages();

  std::printf("%-28s %12s %12s  goal %.1f s\n", "text", "label (s)", "box (s)", kGoalSeconds);
  const struct {
    const char* name;
    size_t length;
    bool reachable;  // a reply can bring a text this long
  } sizes[] = {
      {"4 KiB", 4 << 10, true},
      {"the reply bound", TIdHTTP::MaxReplyBytes, true},
      {"longest status line", 100 << 10, true},
      {"256 KiB", 256 << 10, false},
      {"1 MiB", 1 << 20, false},
  };
  bool over = false;
  for (const auto& s : sizes) {
    const std::string digits(s.length, '7');
    std::vector<double> label, box;
    for (int r = 0; r < rounds; ++r) {
      label.push_back(ShowCounts(*form, digits));
      box.push_back(ShowErrorBox(digits));
      ShowCounts(*form, "3");
    }
    const std::string name = std::string(s.name) + " (" + std::to_string(s.length) + ")";
    const double slowest = std::max(Median(label), Median(box));
    over |= s.reachable && slowest > kGoalSeconds;
    std::printf("%-28s %12.3f %12.3f  %s\n", name.c_str(), Median(label), Median(box),
                !s.reachable              ? "-"
                : slowest <= kGoalSeconds ? "ok"
                                          : "OVER");
    std::fflush(stdout);
  }
  return over ? 1 : 0;
}
