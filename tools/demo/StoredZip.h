#pragma once

#include <string>
#include <vector>

// A zip archive whose entries are stored uncompressed: the smallest archive that every unzip tool reads. Entries
// carry one fixed date so that the same entries always give the same bytes.
class StoredZip {
 public:
  // The name is UTF-8 and uses "/" between folders.
  void add(std::string name, std::string data);
  std::string archive() const;

 private:
  struct Entry {
    std::string name;
    std::string data;
  };
  std::vector<Entry> entries_;
};
