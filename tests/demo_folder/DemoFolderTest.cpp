/*
 * Checks what writeDemoFolder puts on disk: each demo game's marker files, its Windows-1252
 * report, its pictures and its stored zip, plus a draft folder that lacks one marker. Pictures are
 * decoded with libpng, libjpeg and giflib, and the zip is parsed by hand from its end record, with
 * zlib's crc32 checking each entry. The fixture writes a fresh folder into a temporary directory
 * before each test. Two tests write the folder again or under a fixed umask, to check that the
 * output repeats byte for byte and takes its file modes from the mask.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <sys/stat.h>
#include <zlib.h>

#include "DemoFolder.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

// The four files each game folder holds, named after the folder. The zip test also relies on this
// order, the order of the package's entries.
const char* const kMarkerExtensions[] = {".ini", ".rgs", ".obx", ".obz"};

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string rather
// than an error.
std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An all-zero value means the decode failed. Every size check then fails against the expected
// width and height.
struct Decoded {
  int width = 0;
  int height = 0;
  int transparentPixels = 0;  // alpha 0
  int opaquePixels = 0;       // alpha 255
};

Decoded decodePng(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // Any failure to open or parse the header returns an all-zero Decoded.
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  // The format must be set before PNG_IMAGE_SIZE below, which sizes the buffer from it: four bytes
  // per pixel.
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  // A row stride of 0 asks libpng for tightly packed rows, so pixel i's alpha sits at byte 4*i+3.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  Decoded d{static_cast<int>(image.width), static_cast<int>(image.height)};
  // Visits only the alpha byte of each RGBA pixel. For example, a 200x100 picture has 80000 bytes
  // and 20000 alpha values.
  for (std::size_t i = 3; i < pixels.size(); i += 4) {
    d.transparentPixels += pixels[i] == 0;
    d.opaquePixels += pixels[i] == 255;
  }
  return d;
}

// Decodes the whole picture, so a truncated file fails here; libjpeg's default handler would end the test program
// on a broken file, which fails the test just as well.
Decoded decodeJpeg(const fs::path& path) {
  // The unique_ptr closes the file on every return path, including the early one below.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) return {};
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file.get());
  jpeg_read_header(&info, TRUE);
  jpeg_start_decompress(&info);
  // One scanline's worth of samples is enough, because the rows are only read to force a full
  // decode and are then discarded.
  std::vector<JSAMPLE> row(static_cast<std::size_t>(info.output_width) * info.output_components);
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[] = {row.data()};
    jpeg_read_scanlines(&info, rows, 1);
  }
  Decoded d{static_cast<int>(info.output_width), static_cast<int>(info.output_height)};
  // JPEG has no alpha, so every pixel counts as opaque.
  d.opaquePixels = d.width * d.height;
  // The warning count is read before finish_decompress and destroy. Any warning, such as libjpeg's
  // for data that ends early, turns the result into an empty Decoded.
  const bool warned = errors.num_warnings != 0;
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return warned ? Decoded{} : d;
}

Decoded decodeGif(const fs::path& path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) return {};
  Decoded d;
  // Only a picture that reads fully and holds exactly one frame gets its screen size. Otherwise d
  // stays all zero.
  if (DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1) {
    d = {gif->SWidth, gif->SHeight};
    d.opaquePixels = d.width * d.height;
  }
  DGifCloseFile(gif, &error);
  return d;
}

// Uses at(), so reading past the end throws std::out_of_range instead of reading stray bytes. The
// high byte is shifted after integer promotion.
std::uint32_t le16(const std::string& s, std::size_t at) {
  return static_cast<std::uint8_t>(s.at(at)) | static_cast<std::uint8_t>(s.at(at + 1)) << 8;
}
std::uint32_t le32(const std::string& s, std::size_t at) {
  return le16(s, at) | le16(s, at + 2) << 16;
}

// Any byte of 0x80 or above counts as non-ASCII, which is what decides the zip's UTF-8 name flag.
bool isAscii(const std::string& s) {
  return std::none_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

struct ZipEntry {
  std::string name;
  std::string data;
  std::uint16_t flags = 0;
};

// Reads a stored zip the way an unzip tool does: from the end record through the central directory to each local
// header, checking that the two headers agree and that every checksum holds.
std::vector<ZipEntry> readStoredZip(const std::string& zip) {
  std::vector<ZipEntry> entries;
  // Assumes the zip has no archive comment, so the 22-byte end record is the last thing in the
  // file.
  const std::size_t end = zip.size() - 22;
  EXPECT_EQ(le32(zip, end), 0x06054B50u);
  // Offsets into the end record: +10 is the total entry count, +12 the central directory's size
  // and +16 its start.
  const std::uint32_t count = le16(zip, end + 10);
  std::size_t at = le32(zip, end + 16);
  EXPECT_EQ(at + le32(zip, end + 12), end) << "central directory must end where the end record begins";
  for (std::uint32_t i = 0; i < count; ++i) {
    EXPECT_EQ(le32(zip, at), 0x02014B50u);
    // Offsets into a central header: +28 is the name length, +42 the local header's offset and +46
    // the start of the name.
    const std::uint32_t nameLength = le16(zip, at + 28);
    const std::string name = zip.substr(at + 46, nameLength);
    const std::size_t local = le32(zip, at + 42);
    EXPECT_EQ(le32(zip, local), 0x04034B50u) << name;
    // The compression method at local +8 must be 0, which means the entry is stored.
    EXPECT_EQ(le16(zip, local + 8), 0u) << name << " must be stored";
    // Compares the local header's CRC and the two sizes (+14, 12 bytes) with the central header's
    // copy of the same fields (+16).
    EXPECT_EQ(zip.compare(local + 14, 12, zip, at + 16, 12), 0) << name << ": checksum and sizes differ";
    EXPECT_EQ(zip.substr(local + 30, le16(zip, local + 26)), name);
    // The data begins after the 30-byte local header, the name and the local extra field (+28).
    // Its length is the central header's uncompressed size at +24, which for a stored entry equals
    // the compressed size.
    const std::string data = zip.substr(local + 30 + nameLength + le16(zip, local + 28), le32(zip, at + 24));
    const auto crc = crc32(0L, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
    EXPECT_EQ(crc, le32(zip, at + 16)) << name;
    // The flags are the general-purpose bit field at central offset +8.
    entries.push_back({name, data, static_cast<std::uint16_t>(le16(zip, at + 8))});
    // Steps to the next central header: 46 fixed bytes plus the name, the extra field (+30) and
    // the comment (+32).
    at += 46 + nameLength + le16(zip, at + 30) + le16(zip, at + 32);
  }
  return entries;
}

class DemoFolderTest : public ::testing::Test {
 protected:
  // Runs before each test, so every test starts from a freshly written folder.
  void SetUp() override { writeDemoFolder(root_); }

  TempDir temp_;
  // Declared after temp_, so it is initialised only once the temporary directory exists.
  const fs::path root_{temp_.Path()};
};

TEST_F(DemoFolderTest, GamesHoldTheirMarkerFilesAndTheDraftLacksOne) {
  // Exactly three games are expected.
  ASSERT_EQ(demoGames().size(), 3u);
  for (const DemoGame& game : demoGames()) {
    for (const char* extension : kMarkerExtensions)
      EXPECT_TRUE(fs::is_regular_file(root_ / game.folder / (game.folder + extension))) << game.folder << extension;
    // The program creates the presentation when a game is chosen.
    EXPECT_FALSE(fs::exists(root_ / game.folder / (game.folder + ".pub"))) << game.folder;
  }
  const std::string draft = demoDraftFolder();
  int present = 0;
  // The draft must hold three of the four markers. The check below shows that .obz is the one it
  // lacks.
  for (const char* extension : kMarkerExtensions) present += fs::exists(root_ / draft / (draft + extension));
  EXPECT_EQ(present, 3);
  EXPECT_FALSE(fs::exists(root_ / draft / (draft + ".obz")));
}

// A publication sends the report after the pictures: without one, a newcomer's first publication stops there.
TEST_F(DemoFolderTest, GamesShipAReportInWindows1252) {
  for (const DemoGame& game : demoGames()) {
    SCOPED_TRACE(game.folder);
    const std::string report = readBytes(root_ / game.folder / (game.folder + ".rel"));
    ASSERT_FALSE(report.empty());
    // The program's own texts are Windows-1252: an accented letter is one byte, never a UTF-8 pair.
    EXPECT_NE(report.find("Relat\xF3rio de desenvolvimento\r\n"), std::string::npos);
    // This byte opens every two-byte UTF-8 sequence for the Latin-1 letters. Its absence shows the
    // report was not written as UTF-8.
    EXPECT_EQ(report.find('\xC3'), std::string::npos);
    // Every line feed must follow a carriage return, so no line ends in a bare LF.
    for (std::size_t at = report.find('\n'); at != std::string::npos; at = report.find('\n', at + 1))
      EXPECT_EQ(report[at - 1], '\r') << "line end at " << at;
    EXPECT_EQ(report.substr(report.size() - 2), "\r\n");
  }
}

TEST_F(DemoFolderTest, PicturesDecodeAtTheirSizes) {
  struct Case {
    const char* name;
    Decoded (*decode)(const fs::path&);
    int width, height;
    bool partlyTransparent;
  };
  // The order of these entries must match demoPictures(), since the two lists are compared as
  // vectors.
  const Case cases[] = {
      {"capa.jpg", decodeJpeg, 300, 400, false},   {"faixa1.png", decodePng, 200, 100, false},
      {"faixa2.png", decodePng, 200, 100, true},   {"faixa3.gif", decodeGif, 200, 100, false},
      {"faixa4.jpg", decodeJpeg, 200, 100, false},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) expected.push_back(c.name);
  // Fails if a picture is added to or dropped from the demo without updating this table.
  EXPECT_EQ(demoPictures(), expected);

  for (const DemoGame& game : demoGames()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(game.folder + "/" + c.name);
      const Decoded d = c.decode(root_ / game.folder / c.name);
      EXPECT_EQ(d.width, c.width);
      EXPECT_EQ(d.height, c.height);
      // The alpha picture has cut-out corners and a solid middle; the others are solid throughout.
      EXPECT_EQ(d.transparentPixels > 0, c.partlyTransparent);
      // JPEG and GIF count every pixel as opaque, so this bound only constrains the PNGs. For
      // example, at 200x100 more than 10000 pixels must be fully opaque.
      EXPECT_GT(d.opaquePixels, d.width * d.height / 2);
    }
  }
}

TEST_F(DemoFolderTest, ZipPackagesHoldTheGameFilesUncompressed) {
  for (const DemoGame& game : demoGames()) {
    SCOPED_TRACE(game.folder);
    const std::vector<ZipEntry> entries = readStoredZip(readBytes(root_ / game.folder / demoZipName(game)));
    // One entry for each marker file, in the order of kMarkerExtensions.
    ASSERT_EQ(entries.size(), std::size(kMarkerExtensions));
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const std::string file = game.folder + kMarkerExtensions[i];
      EXPECT_EQ(entries[i].name, game.folder + "/" + file);
      EXPECT_EQ(entries[i].data, readBytes(root_ / game.folder / file));
      // Bit 11 (0x800) is the zip flag for UTF-8 names. It must be set exactly when the folder
      // name has a non-ASCII byte.
      EXPECT_EQ((entries[i].flags & 0x800) != 0, !isAscii(game.folder)) << "UTF-8 name flag";
    }
  }
}

// The demo's pictures are published as they are, and a copy keeps its source's mode: a file only its owner may read
// would make the published copy one too.
TEST(DemoFolder, EveryFileHasTheModeTheUsersMaskLeaves) {
  TempDir temp;
  // With mask 022, a file created as 0666 ends up 0644. The old mask is restored right after
  // writing, so other tests are not affected.
  const mode_t mask = ::umask(022);
  writeDemoFolder(temp.Path());
  ::umask(mask);
  std::size_t seen = 0;
  for (const auto& entry : fs::recursive_directory_iterator(temp.Path())) {
    if (!entry.is_regular_file()) continue;
    ++seen;
    EXPECT_EQ(entry.status().permissions(), fs::perms(0644)) << entry.path();
  }
  // Guards against a pass that sees nothing and so checks nothing.
  EXPECT_GT(seen, 20u);
}

// Writing over an existing folder must leave every file's bytes unchanged.
TEST_F(DemoFolderTest, WritingAgainGivesTheSameBytes) {
  std::map<fs::path, std::string> first;
  for (const auto& entry : fs::recursive_directory_iterator(root_))
    if (entry.is_regular_file()) first[entry.path()] = readBytes(entry.path());
  writeDemoFolder(root_);
  std::size_t seen = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root_)) {
    if (!entry.is_regular_file()) continue;
    ++seen;
    // A path missing from the first pass is added by operator[] as an empty string, so a new
    // non-empty file fails here.
    EXPECT_EQ(readBytes(entry.path()), first[entry.path()]) << entry.path();
  }
  // Catches a file that the second write removed.
  EXPECT_EQ(seen, first.size());
}

}  // namespace
