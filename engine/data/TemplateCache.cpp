/*
 * Hands out checked templates by path, remembering failed checks as well as good ones. Acquire
 * validates the path, answers from the cache where it can and otherwise runs Check, which parses
 * the file and may lead back into Acquire for templates named inside it. The loading_ and reading_
 * stacks are pushed and popped together, one entry per check under way, so that loops can be seen
 * and each check collects the files it looked at.
 */
#include "engine/data/TemplateCache.h"

#include <algorithm>

#include "engine/data/DataLoader.h"
#include "engine/data/DataMessages.h"
#include "engine/data/DataPaths.h"
#include "engine/data/DataTemplate.h"
#include "engine/data/FileChecker.h"
#include "engine/data/Suggest.h"

namespace eng {
namespace fs = std::filesystem;

// An outer check rests on whatever its nested ones read, so the file goes on every open list, not
// just the innermost. With no check under way this does nothing.
void TemplateCache::Note(const Dependency& d) {
  for (auto& reads : reading_) reads.push_back(d);
}

void TemplateCache::DependsOn(const std::string& assetPath) {
  if (!reading_.empty()) Note({assetPath, StampOf(loader_.assetsRoot() / assetPath)});
}

bool TemplateCache::Unchanged(const Entry& e) const {
  return std::all_of(e.reads.begin(), e.reads.end(),
                     [&](const Dependency& d) { return StampOf(loader_.assetsRoot() / d.path) == d.stamp; });
}

std::shared_ptr<const DataTemplate> TemplateCache::Acquire(const std::string& path, bool inlined,
                                                           const std::string& fromFile, const std::string& fromPointer,
                                                           std::vector<std::string>& errors) {
  // Messages go where the template is named; a template checked on its own names itself.
  auto fail = [&](const std::string& what) -> std::shared_ptr<const DataTemplate> {
    if (fromFile.empty())
      errors.push_back(PrintableText(path) + ": " + what);
    else
      errors.push_back(AtPointer(fromFile, fromPointer, what));
    return nullptr;
  };
  const std::string shown = PrintableText(path);
  if (std::string problem = AssetPathProblem(path); !problem.empty())
    return fail("bad template path \"" + shown + "\": " + problem);
  if (fs::path(path).extension() != ".json")
    return fail("bad template path \"" + shown + "\": a template is a .json file");
  if (auto it = cache_.find(path); it != cache_.end()) {
    Entry& e = it->second;
    switch (e.state) {
      case State::Ready:
        // A ready template is served without comparing stamps, but its files are passed on, since
        // the checks under way now depend on them too.
        for (const Dependency& d : e.reads) Note(d);
        return e.templ;
      case State::Failed:
        // Erasing the entry ends the use of `e` and `it`; the break then leads to a fresh check
        // below.
        if (!Unchanged(e)) {
          cache_.erase(it);
          break;
        }
        for (const Dependency& d : e.reads) Note(d);
        errors.insert(errors.end(), e.messages.begin(), e.messages.end());
        if (fromFile.empty()) return nullptr;
        return fail("template \"" + shown + "\" has errors (reported above)");
      case State::Loading:
        if (!inlined) return e.templ;  // filled in when its check ends
        {
          // With a, b and c being checked and c placing b, the chain reads "b -> c -> b": it
          // starts at the repeated path, not at the outermost template.
          std::string chain;
          auto from = std::find(loading_.begin(), loading_.end(), path);
          for (auto k = from; k != loading_.end(); ++k) chain += *k + " -> ";
          return fail("template \"" + shown + "\" contains itself (" + chain + path +
                      "); a template cannot be placed inside itself");
        }
    }
  }
  bool missing = false;
  if (std::string problem = RegularFileProblem(loader_.assetsRoot() / path, &missing); !problem.empty()) {
    // No cache entry is made for a file that fails here, but the checks under way record its
    // stamp, so a failure caused by its absence is tried again once the file appears.
    Note({path, StampOf(loader_.assetsRoot() / path)});
    if (!missing) return fail("template \"" + shown + "\" cannot be read: " + problem);
    std::vector<std::string> siblings;
    std::error_code ec;
    const fs::path folder = (loader_.assetsRoot() / path).parent_path();
    for (fs::directory_iterator d(folder, ec), end; !ec && d != end; d.increment(ec))
      if (d->path().extension() == ".json")
        siblings.push_back((fs::path(path).parent_path() / d->path().filename()).generic_string());
    return fail("missing template \"" + shown + "\": there is no such file in assets/" + DidYouMean(path, siblings));
  }
  if (std::shared_ptr<const DataTemplate> t = Check(path, errors); t->ready()) return t;
  if (fromFile.empty()) return nullptr;
  return fail("template \"" + shown + "\" has errors (reported above)");
}

std::shared_ptr<const DataTemplate> TemplateCache::Check(const std::string& path, std::vector<std::string>& errors) {
  ++filesChecked_;
  auto shell = std::make_shared<DataTemplate>(path, loader_.registry());
  // The entry has to exist before the file is parsed: a reference back to this path then meets
  // Loading instead of starting a second check without end.
  cache_[path] = Entry{shell, State::Loading, {}, {}};
  const std::size_t mark = added_.size();
  const std::size_t errorsBefore = errors.size();
  added_.push_back(path);
  loading_.push_back(path);
  reading_.emplace_back();
  FileStamp stamp;
  std::string readError;
  std::optional<Json> doc;
  if (std::optional<std::string> bytes =
          ReadWholeFile(loader_.assetsRoot() / path, path, kTemplateFileCap, readError, &stamp)) {
    // This stamp was filled in by the read itself, so it goes with the bytes parsed here.
    Note({path, stamp});
    doc = ParseJsonText(*bytes, path, readError);
  } else {
    Note({path, StampOf(loader_.assetsRoot() / path)});
  }
  bool good = false;
  if (!doc) {
    errors.push_back(readError);
  } else {
    FileChecker checker(loader_, path, errors);
    if (checker.ReadTemplate(*doc)) {
      shell->Finish(std::move(checker.plan()), std::move(checker.scope()), std::move(checker.sources()));
      good = true;
    }
  }
  loading_.pop_back();
  Entry& e = cache_[path];
  e.reads = std::move(reading_.back());
  reading_.pop_back();
  if (good) {
    e.state = State::Ready;
  } else {
    e.state = State::Failed;
    // Keeps only what was added since this check began, messages of templates checked inside it
    // included, to be repeated by later calls.
    e.messages.assign(errors.begin() + static_cast<std::ptrdiff_t>(errorsBefore), errors.end());
    // Templates checked inside this one may hold it, still unfinished, in a field: they go
    // too, and are checked again when next named.
    for (std::size_t k = mark + 1; k < added_.size(); ++k)
      if (auto it = cache_.find(added_[k]); it != cache_.end() && it->second.state == State::Ready) cache_.erase(it);
    added_.resize(mark + 1);
  }
  // Once the outermost check is over no shell is still waiting to be finished, so the list has
  // nothing left to guard.
  if (loading_.empty()) added_.clear();
  return shell;
}

}  // namespace eng
