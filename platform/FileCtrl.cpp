/*
 * Reads a folder's entries with the POSIX directory calls and keeps the subfolders or regular
 * files whose names have an Ansi form. ListEntries does the reading and filtering for both kinds.
 * ListFiles then drops names that no pattern of the semicolon-separated mask matches,
 * case-insensitively, with * and ?. Each list box's Update replaces its items with the sorted
 * list; the file list first checks that the folder exists.
 */
#include "FileCtrl.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace {

enum class Kind { Folder, File };

// Lets unique_ptr close the directory stream on every return path.
struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

std::vector<AnsiString> ListEntries(const AnsiString& folder, Kind kind) {
  std::vector<AnsiString> names;
  const std::string path = FileSystemName(folder);
  // An empty folder name stands for the current folder.
  const std::unique_ptr<DIR, DirCloser> dir(::opendir(path.empty() ? "." : path.c_str()));
  if (!dir) return names;
  while (dirent* e = ::readdir(dir.get())) {
    const std::string name = e->d_name;
    if (name.empty() || name[0] == '.') continue;  // ".", ".." and hidden names
    struct stat st;
    // For example "pics" and "a.jpg" give "pics/a.jpg"; an empty folder or a trailing slash adds
    // no separator.
    const std::string full = path + (path.empty() || path.back() == '/' ? "" : "/") + name;
    // stat follows links, so a link counts as the kind it points to; an entry that cannot be
    // examined is skipped.
    if (::stat(full.c_str(), &st) != 0) continue;
    if (!(kind == Kind::Folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode))) continue;
    // A name without a faithful Windows-1252 form would be listed as one that exists nowhere; a file name with a
    // separator in it would be refused where it is used.
    AnsiString ansi;
    if (AnsiFileName(name, ansi) && (kind == Kind::Folder || PlainFileName(ansi))) names.push_back(std::move(ansi));
  }
  return names;
}

// Matches a whole name against one pattern: * takes any run of characters, found by trying each
// possible end for the rest of the pattern, and ? any single character; "*.jpg" matches "A.JPG".
bool MatchPattern(const char* p, const char* s) {
  for (; *p; ++p, ++s) {
    if (*p == '*') {
      for (const char* t = s;; ++t) {
        if (MatchPattern(p + 1, t)) return true;
        if (!*t) return false;
      }
    }
    if (!*s) return false;
    const char a = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    const char b = static_cast<char>(std::tolower(static_cast<unsigned char>(*s)));
    if (*p != '?' && a != b) return false;
  }
  return !*s;
}

}  // namespace

bool MatchesMask(const AnsiString& name, const AnsiString& mask) {
  size_t start = 0;
  // The <= visits the piece after a final ';'; empty pieces are skipped, so "*.jpg;" tests only
  // "*.jpg" and an empty mask matches nothing.
  while (start <= mask.size()) {
    size_t end = mask.find(';', start);
    if (end == AnsiString::npos) end = mask.size();
    const AnsiString pattern = mask.substr(start, end - start);
    if (!pattern.empty() && MatchPattern(pattern.c_str(), name.c_str())) return true;
    start = end + 1;
  }
  return false;
}

std::vector<AnsiString> ListSubfolders(const AnsiString& folder) {
  std::vector<AnsiString> names = ListEntries(folder, Kind::Folder);
  // Names the locale order treats as equal keep their directory order.
  std::stable_sort(names.begin(), names.end(), LocaleLessIgnoreCase);
  return names;
}

std::vector<AnsiString> ListFiles(const AnsiString& folder, const AnsiString& mask) {
  std::vector<AnsiString> names = ListEntries(folder, Kind::File);
  std::erase_if(names, [&](const AnsiString& n) { return !MatchesMask(n, mask); });
  std::stable_sort(names.begin(), names.end(), LocaleLessIgnoreCase);
  return names;
}

void TDirectoryListBox::Update() {
  Items().Clear();
  for (const AnsiString& name : ListSubfolders(Directory)) Items().Add(name);
}

void TFileListBox::Update() {
  // A folder that is gone is an error of the run-time's in/out layer, "path not found".
  if (!DirectoryExists(Directory)) throw EInOutError("I/O error 3");
  Items().Clear();
  for (const AnsiString& name : ListFiles(Directory, Mask)) Items().Add(name);
}

AnsiString TFileListBox::FileName() const {
  const int i = ItemIndex();
  // No selection (-1) gives an empty name.
  return i < 0 ? AnsiString() : Items().Get(i);
}
