#include "DemoFolder.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <stdexcept>

#include "Canvas.h"
#include "PictureFiles.h"
#include "StoredZip.h"

namespace {

struct Theme {
  Rgba skyTop, skyBottom, light, farHills, nearHills, accent;
  bool stars;
};

// One theme per game, in the order of demoGames().
constexpr std::array<Theme, 3> kThemes = {{
    // A crystal cave: deep teal with a cold glow.
    {{18, 32, 58}, {46, 98, 120}, {170, 240, 235}, {30, 60, 78}, {14, 28, 40}, {120, 220, 210}, true},
    // An island at dawn: blue into peach, a warm sun, green hills over the sea.
    {{92, 150, 210}, {250, 206, 160}, {255, 236, 170}, {64, 150, 120}, {28, 104, 74}, {255, 250, 235}, false},
    // A manor on a hill by night: navy into plum, a pale moon.
    {{16, 18, 52}, {96, 52, 102}, {240, 236, 210}, {52, 36, 76}, {24, 16, 36}, {214, 180, 120}, true},
}};

// Each game's development report, as the program saves one: Windows-1252 text with CRLF line ends, a paragraph a
// line, which the report box wraps. It ships with the game so that a first publication, which sends the report, finds
// one without a visit to the report step.
constexpr std::array<const char*, 3> kReports = {{
    "Relat\xF3rio de desenvolvimento\r\n"
    "\r\n"
    "A Caverna de Cristal come\xE7ou como um teste do editor de regras. Os cristais que acendem a lanterna foram a "
    "\xFAltima parte feita; a chave do por\xE3o ainda pode ficar mais dif\xED"
    "cil de achar.\r\n",
    "Relat\xF3rio de desenvolvimento\r\n"
    "\r\n"
    "Ilha Esmeralda foi escrita em tr\xEAs semanas. O mapa da praia mudou duas vezes depois dos testes com os amigos, "
    "e a vers\xE3o 1.0 corrige o barco que n\xE3o partia.\r\n",
    "Relat\xF3rio de desenvolvimento\r\n"
    "\r\n"
    "A Mans\xE3o da Colina \xE9 uma hist\xF3ria de mist\xE9rio \xE0 noite. As portas trancadas e a escada do "
    "s\xF3t\xE3o vieram por \xFAltimo; os enigmas do por\xE3o ficaram mais f\xE1"
    "ceis nesta vers\xE3o.\r\n",
}};

struct Marker {
  const char* extension;
  const char* text;  // %s is the game's title
};
constexpr std::array<Marker, 4> kMarkers = {{
    {".ini", "[Jogo]\r\nTitulo=%s\r\nVersao=1.0\r\n"},
    {".rgs", "; Regras de %s\r\ninicio=entrada\r\n"},
    {".obx", "; Objetos de %s\r\nlanterna=entrada\r\nchave=porao\r\n"},
    {".obz", "OBZ 1\r\n%s\r\n"},
}};

std::string markerText(const Marker& marker, const std::string& title) {
  std::string text = marker.text;
  text.replace(text.find("%s"), 2, title);
  return text;
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// A landscape in the theme's colours; variant moves the light and the hills so that each picture differs.
void paintScene(Canvas& canvas, const Theme& theme, int variant) {
  const double w = canvas.width(), h = canvas.height();
  canvas.fillVertical(theme.skyTop, theme.skyBottom);
  if (theme.stars) {
    unsigned seed = 12345u + static_cast<unsigned>(variant) * 977u;
    for (int i = 0; i < 40; ++i) {
      seed = seed * 1103515245u + 12345u;
      const double x = (seed >> 8) % 1000 / 1000.0 * w;
      seed = seed * 1103515245u + 12345u;
      const double y = (seed >> 8) % 1000 / 1000.0 * h * 0.55;
      canvas.disc(x, y, 0.6 + (seed >> 4) % 3 * 0.3, {255, 255, 255, 200});
    }
  }
  const double radius = std::min(w, h) * 0.11;
  const double lightX = w * (0.25 + 0.5 * ((variant * 3) % 5) / 4.0);
  const double lightY = h * 0.3;
  Rgba halo = theme.light;
  halo.a = 120;
  canvas.glow(lightX, lightY, radius * 3.2, halo);
  canvas.disc(lightX, lightY, radius, theme.light);
  canvas.hills(h * 0.62, h * 0.05, 1.5, variant * 1.3, theme.farHills);
  canvas.hills(h * 0.76, h * 0.06, 2.5, variant * 0.7 + 1.0, theme.nearHills);
}

void writePictures(const std::filesystem::path& folder, const Theme& theme) {
  Canvas cover(300, 400);
  paintScene(cover, theme, 0);
  Rgba edge = theme.accent;
  edge.a = 170;
  cover.frame(10, 2, edge);
  writeJpeg(folder / "capa.jpg", cover);

  Canvas banner(200, 100);
  paintScene(banner, theme, 1);
  writePng(folder / "faixa1.png", banner, false);

  paintScene(banner, theme, 2);
  banner.roundCorners(14);
  banner.fadeRight(48);
  writePng(folder / "faixa2.png", banner, true);

  paintScene(banner, theme, 3);
  writeGif(folder / "faixa3.gif", banner);

  paintScene(banner, theme, 4);
  Rgba stripe = theme.accent;
  stripe.a = 90;
  banner.band(82, 90, stripe);
  writeJpeg(folder / "faixa4.jpg", banner);
}

}  // namespace

const std::vector<DemoGame>& demoGames() {
  static const std::vector<DemoGame> games = {
      {"Caverna", "A Caverna de Cristal"},
      {"Ilha Esmeralda", "Ilha Esmeralda"},
      {"Mans\xC3\xA3o", "A Mans\xE3o da Colina"},
  };
  return games;
}

std::string demoDraftFolder() {
  return "Rascunho";
}

const std::vector<std::string>& demoPictures() {
  static const std::vector<std::string> names = {"capa.jpg", "faixa1.png", "faixa2.png", "faixa3.gif", "faixa4.jpg"};
  return names;
}

std::string demoZipName(const DemoGame& game) {
  return game.folder + "-pacote.zip";
}

void writeDemoFolder(const std::filesystem::path& root) {
  const auto& games = demoGames();
  for (std::size_t i = 0; i < games.size(); ++i) {
    const DemoGame& game = games[i];
    const std::filesystem::path folder = root / game.folder;
    std::filesystem::create_directories(folder);
    StoredZip package;
    for (const Marker& marker : kMarkers) {
      const std::string name = game.folder + marker.extension;
      const std::string text = markerText(marker, game.title);
      writeBytes(folder / name, text);
      package.add(game.folder + "/" + name, text);
    }
    writeBytes(folder / (game.folder + ".rel"), kReports[i]);
    writePictures(folder, kThemes[i]);
    writeBytes(folder / demoZipName(game), package.archive());
  }

  // Three of the four marker files and some notes: a game still being written.
  const std::string draft = demoDraftFolder();
  const std::filesystem::path folder = root / draft;
  std::filesystem::create_directories(folder);
  for (std::size_t m = 0; m + 1 < kMarkers.size(); ++m)
    writeBytes(folder / (draft + kMarkers[m].extension), markerText(kMarkers[m], "Rascunho"));
  writeBytes(folder / "notas.txt", "Falta compilar os objetos.\r\n");
}
