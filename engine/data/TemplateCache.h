#pragma once
// Templates by path, each read and checked once per loader, good or bad: a broken template
// named by many scenes is parsed once and its messages told again wherever it is named. A
// failure is checked again once the template, or any file its check looked at, changes.
// Here too the loops are caught: a template placed inside itself.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/JsonFile.h"

namespace eng {

class DataLoader;
class DataTemplate;

class TemplateCache {
 public:
  explicit TemplateCache(DataLoader& loader) : loader_(loader) {}
  TemplateCache(const TemplateCache&) = delete;
  TemplateCache& operator=(const TemplateCache&) = delete;

  // A template for a reference in `fromFile` at `fromPointer` (both empty for a template
  // asked for on its own). Inlined ones ("template" entries) must be complete; a field may
  // hold one still being checked (a spawner of itself). nullptr when bad, with messages.
  std::shared_ptr<const DataTemplate> Acquire(const std::string& path, bool inlined, const std::string& fromFile,
                                              const std::string& fromPointer, std::vector<std::string>& errors);
  // Notes a file (relative to assets/) that the templates being checked now depend on.
  void DependsOn(const std::string& assetPath);
  // How many template files this cache has read and checked, good or bad.
  std::size_t filesChecked() const { return filesChecked_; }

 private:
  enum class State { Loading, Ready, Failed };
  struct Dependency {
    std::string path;
    std::optional<FileStamp> stamp;  // nullopt: it was not there
  };
  struct Entry {
    std::shared_ptr<DataTemplate> templ;
    State state = State::Loading;
    std::vector<std::string> messages;  // a failed check's own
    std::vector<Dependency> reads;      // every file its check looked at
  };
  // Tells every check in progress that it depends on `d`.
  void Note(const Dependency& d);
  bool Unchanged(const Entry& e) const;
  std::shared_ptr<const DataTemplate> Check(const std::string& path, std::vector<std::string>& errors);

  DataLoader& loader_;
  std::map<std::string, Entry> cache_;
  std::vector<std::string> loading_;              // templates being checked, outermost first
  std::vector<std::vector<Dependency>> reading_;  // per template being checked: what it looked at
  std::vector<std::string> added_;                // checked since the outermost check began, in order
  std::size_t filesChecked_ = 0;
};

}  // namespace eng
