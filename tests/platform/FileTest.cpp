// Files: existence tests, whole reads, and the write that never leaves a file half written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include "FileCtrl.h"
#include "GIFImage.h"
#include "IdMultiPartFormDataStream.h"
#include "JPEGImage.h"
#include "PictureFile.h"
#include "Strings.h"
#include "TestSupport.h"

TEST(Files, ExistenceTellsFilesFromFolders) {
  TempDir dir;
  WriteFile(dir / "a.ini", "x");
  MakeDir(dir / "b.ini");
  EXPECT_TRUE(FileExists(dir / "a.ini"));
  EXPECT_FALSE(FileExists(dir / "b.ini"));
  EXPECT_FALSE(FileExists(dir / "c.ini"));
  EXPECT_TRUE(DirectoryExists(dir / "b.ini"));
}

TEST(Files, AccentedNamesAreWindowsTextInsideAndUtf8OnDisk) {
  TempDir dir;
  WriteFile(dir / U8(u8"ca\u00E7a.pub"), "x");
  // The literal is split because a hex escape takes every hex digit after it: written as one
  // piece, "\xE7a" would be a single escape, not the byte 0xE7 followed by "a".
  EXPECT_TRUE(FileExists(dir.Path() + "/ca\xE7"
                                      "a.pub"));
  EXPECT_EQ(ListFiles(dir.Path(), "*.pub"), std::vector<AnsiString>{"ca\xE7"
                                                                    "a.pub"});
}

TEST(Files, AStreamOpensByTheConvertedName) {
  TempDir dir;
  WriteFile(dir / U8(u8"capa-a\u00E7\u00E3o.png"), "bytes");
  FILE* file = OpenFileStream(dir.Path() + "/capa-a\xE7\xE3o.png", "rb");
  ASSERT_NE(file, nullptr);
  char buffer[8] = {};
  // fread asks for 8 bytes but the file holds 5; the buffer starts zeroed, so std::string(buffer)
  // stops at the sixth byte and reads "bytes".
  EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, file), 5u);
  std::fclose(file);
  EXPECT_EQ(std::string(buffer), "bytes");
  // The same converted name with another extension has no file behind it, so the result is nullptr
  // rather than an exception.
  EXPECT_EQ(OpenFileStream(dir.Path() + "/capa-a\xE7\xE3o.jpg", "rb"), nullptr);
}

TEST(Files, OnlyNamesWithAFaithfulWindowsFormAreListed) {
  const struct {
    std::string onDisk;
    const char* listed;  // nullptr: left out
    bool asFile = true;  // false: listed as a folder only
  } cases[] = {
      {U8(u8"a\u00E7\u00E3o"), "a\xE7\xE3o"},
      {U8(u8"\u20ACuro\u0081"), "\x80uro\x81"},
      {"tab\there", "tab\there"},
      {"com?pergunta", "com?pergunta"},
      {"p\xE9_latin1", nullptr},
      {U8(u8"\u4E2D"), nullptr},
      {"x\xC0\xAFy", nullptr},
      {"x\xE0\x80\x8Ay", nullptr},
      {"linha\nquebrada", nullptr},
      {"retorno\rfinal", nullptr},
      // A path separator where the files came from: such a name would be refused where a file of the list is used.
      {"barra\\invertida", "barra\\invertida", false},
  };
  TempDir dir;
  std::vector<AnsiString> files, folders;
  // Each case gets both a file (the name plus ".jpg") and a folder of the same name. Only the
  // cases with a listed form add to the expected lists.
  for (const auto& c : cases) {
    WriteFile(dir / c.onDisk + ".jpg", "x");
    MakeDir(dir / c.onDisk);
    // The backslash case has asFile false, so it is expected among the folders but never among the
    // files.
    if (c.listed && c.asFile) files.push_back(AnsiString(c.listed) + ".jpg");
    if (c.listed) folders.push_back(c.listed);
  }
  std::vector<AnsiString> listedFiles = ListFiles(dir.Path(), "*.jpg");
  std::vector<AnsiString> listedFolders = ListSubfolders(dir.Path());
  // All four lists are sorted, so the comparisons do not depend on the order in which the listing
  // functions return names.
  for (auto* names : {&files, &folders, &listedFiles, &listedFolders}) std::sort(names->begin(), names->end());
  EXPECT_EQ(listedFiles, files);
  EXPECT_EQ(listedFolders, folders);
}

TEST(Files, SaveReplacesTheFileAndLoadRaisesForAFileThatCannotBeRead) {
  TempDir dir;
  TStringList list;
  list.Add("um");
  list.SaveToFile(dir / "f.txt");
  // SaveToFile ends every line with CR LF, the last one included.
  EXPECT_EQ(ReadFile(dir / "f.txt"), "um\r\n");
  list.Add("dois");
  list.SaveToFile(dir / "f.txt");
  EXPECT_EQ(ReadFile(dir / "f.txt"), "um\r\ndois\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);  // no temporary left

  try {
    list.LoadFromFile(dir / "missing.txt");
    // This line is reached only when LoadFromFile returns without throwing.
    FAIL();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message, "Cannot open file " + (dir / "missing.txt"));
  }
  // The failed load leaves both strings the list already held.
  EXPECT_EQ(list.Count(), 2);
}

TEST(Files, AFailedWriteLeavesTheOldFileWhole) {
  TempDir dir;
  const std::string path = dir / "f.txt";
  WriteFile(path, "old contents\r\n");
  // Files may not grow past 8 bytes for this process: the write of the new text fails part way.
  bool raised = false;
  {
    // The limit lives inside the braces, so it ends before ReadFile and the directory count below
    // run.
    const FileSizeLimit limit(8);
    try {
      // The text is 100 bytes against a limit of 8, so the write cannot complete.
      WriteFileBytes(path, std::string(100, 'n'));
    } catch (const EFCreateError& e) {
      raised = true;
      EXPECT_EQ(e.Message, "Cannot create file " + path);
    }
  }
  EXPECT_TRUE(raised);
  EXPECT_EQ(ReadFile(path), "old contents\r\n");
  // One entry, f.txt, means the failed write left no partial file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(Files, AFolderWhereTheFileShouldBeCannotBeCreated) {
  TempDir dir;
  MakeDir(dir / "x.pub");
  // A folder standing at the target name makes the save throw EFCreateError instead of writing.
  EXPECT_THROW(WriteFileBytes(dir / "x.pub", "a"), EFCreateError);
}

// A named pipe or a device where a file should be would hold a read, copy or save until another program acted, or
// forever; each is refused at once with the error of a file that cannot be opened, copied or created.
TEST(Files, EveryReadCopyAndSaveTakesOnlyARegularFileAndNeverWaits) {
  TempDir dir;
  // More than a pipe holds: a copy or save that went into a pipe whose reader never reads would wait for good.
  const std::string big(1 << 20, 'Z');
  WriteFile(dir / "meujogo.zip", big);
  // open builds the "Cannot open file" message shared by every operation that only reads.
  const auto open = [](const std::string& p) { return "Cannot open file " + p; };
  const struct {
    const char* name;
    const char* ext;
    std::function<void(const std::string&)> run;
    std::function<std::string(const std::string&)> error;
  } operations[] = {
      {"a whole read", "rel", [](const std::string& p) { ReadFileBytes(p); }, open},
      {"a string list's load", "rel", [](const std::string& p) { TStringList().LoadFromFile(p); }, open},
      {"a stream for reading", "png",
       [](const std::string& p) {
         // A stream reports failure only through nullptr. Turning nullptr into an exception with a
         // fixed message lets this case use the same outcome comparison as the others.
         if (FILE* f = OpenFileStream(p, "rb")) {
           std::fclose(f);
           return;
         }
         throw Exception("no stream");
       },
       [](const std::string&) { return std::string("no stream"); }},
      {"a form's file part", "zip",
       [](const std::string& p) { TIdMultiPartFormDataStream().AddFile("Img", p, "image/jpg"); }, open},
      {"a BMP picture", "bmp", [](const std::string& p) { LoadGraphicFile(p); }, open},
      {"an icon", "ico", [](const std::string& p) { LoadGraphicFile(p); }, open},
      {"a JPEG picture", "jpg", [](const std::string& p) { TJPEGImage().LoadFromFile(p); }, open},
      {"a GIF picture", "gif", [](const std::string& p) { TGIFImage().LoadFromFile(p); }, open},
      {"a copy from it", "zip", [&](const std::string& p) { CopyFileOverwrite(p, dir / "Quest.zip"); },
       [&](const std::string& p) { return "Cannot copy file " + p + " to " + (dir / "Quest.zip"); }},
      {"a copy onto it", "zip", [&](const std::string& p) { CopyFileOverwrite(dir / "meujogo.zip", p); },
       [&](const std::string& p) { return "Cannot copy file " + (dir / "meujogo.zip") + " to " + p; }},
      {"a save onto it", "pub", [&](const std::string& p) { WriteFileBytes(p, big); },
       [](const std::string& p) { return "Cannot create file " + p; }},
  };
  // Pipe is a plain named pipe; ReadPipe is one that NamedPipe is told to hold open; Device is a
  // symlink to /dev/null.
  enum class Kind { Pipe, ReadPipe, Device };
  const struct {
    const char* name;
    Kind kind;
  } kinds[] = {{"a named pipe", Kind::Pipe},
               {"a named pipe that another program holds open and never reads", Kind::ReadPipe},
               {"a device, through a link", Kind::Device}};
  int index = 0;
  for (const auto& k : kinds) {
    for (const auto& op : operations) {
      SCOPED_TRACE(std::string(op.name) + " of " + k.name);
      // index gives every pairing its own name: 3 kinds times 11 operations gives special0 to
      // special32, each with its operation's extension.
      const std::string path = dir / ("special" + std::to_string(index++) + "." + op.ext);
      // pipe stays empty for the device case, so the check after the run is skipped there.
      std::unique_ptr<NamedPipe> pipe;
      if (k.kind == Kind::Device)
        std::filesystem::create_symlink("/dev/null", path);
      else
        pipe = std::make_unique<NamedPipe>(path, k.kind == Kind::ReadPipe);
      // "done" stays only if the operation returned; it is the expected outcome just for the copy
      // onto a device link.
      std::string outcome = "done";
      try {
        op.run(path);
      } catch (const std::exception& e) {
        outcome = e.what();
      }
      // A copy replaces a link at its name with the file, whatever the link leads to.
      const bool replacesTheLink = k.kind == Kind::Device && std::string(op.name) == "a copy onto it";
      EXPECT_EQ(outcome, replacesTheLink ? "done" : op.error(path));
      if (replacesTheLink) {
        // EXPECT_TRUE on == instead of EXPECT_EQ keeps a failure from printing both megabyte
        // strings.
        EXPECT_TRUE(ReadFile(path) == big);
      }
      if (pipe) {
        EXPECT_FALSE(pipe->Released()) << "it waited on the pipe";
      }
    }
  }
  // No "a copy from it" run, for any kind, may leave the destination behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "Quest.zip"));
}

TEST(Files, SubfoldersInCaseInsensitiveOrderWithoutHiddenOnes) {
  TempDir dir;
  // ".eps" begins with a dot, making it hidden, and "zeta.ini" is a file; the listing must leave
  // both out.
  for (const char* name : {"beta", "Alfa", "gama", ".eps"}) MakeDir(dir / name);
  WriteFile(dir / "zeta.ini", "");
  EXPECT_EQ(ListSubfolders(dir.Path()), (std::vector<AnsiString>{"Alfa", "beta", "gama"}));
}

TEST(Files, MasksMatchWithoutRegardToCase) {
  const struct {
    const char* name;
    bool match;
  } cases[] = {{"a.jpg", true},   {"A.JPG", true},  {"agif", true}, {"b.png", true},
               {"c.jpeg", false}, {"d.bmp", false}, {"png", true},  {"x.png.txt", false}};
  // The mask holds three patterns separated by ';'. "agif" matches "*gif" with * standing for "a",
  // and "png" matches "*png" with * empty. "c.jpeg" fails "*.jpg", and "x.png.txt" fails every
  // pattern, since a match must reach the end of the name.
  for (const auto& c : cases) EXPECT_EQ(MatchesMask(c.name, "*.jpg;*gif;*png"), c.match) << c.name;
}
