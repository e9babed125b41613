/*
 * Turns one parsed JSON document into a blueprint, appending problems to the caller's error list
 * and mostly carrying on, so one run can report many. ReadScene and ReadTemplate walk the tree
 * through ReadNode, which hands template entries to ReadInstance; both add nodes to plan_, ids to
 * scope_ and component entries to pending_. Only after the walk does ReadAllFields turn the queued
 * entries into values, so a field may refer to an object further down the file. Nothing resets
 * this state, so a checker serves one document, which must stay alive and unmoved until the read
 * returns.
 */
#include "engine/data/FileChecker.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "engine/data/DataLoader.h"
#include "engine/data/FieldKinds.h"
#include "engine/data/Fields.h"
#include "engine/data/Suggest.h"
#include "engine/data/TemplateCache.h"
#include "engine/data/TypeCatalog.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

// Reading, building and taking down an object tree recurse once per level, so a deeper
// tree is refused rather than left to run out of stack.
constexpr int kMaxLevels = 256;

// A component finds its neighbours by looking through its object's list every frame, so the
// cost of an object grows with the square of its components; no object needs more than a
// handful.
constexpr std::size_t kMaxComponents = 32;

// What a level can use of a transform. Past the engine's lengths (kOffsetRange) physics and
// drawing lose their precision, and a part or a robot's limb set that far off is never
// reached; a turn of more than one revolution either way is a typing slip; a scale past 100
// swallows the level, and 0 (a panel that grows in) is the least.
constexpr FieldRange kRotationRange{-360.0, 360.0};
constexpr FieldRange kScaleRange{0.0, 100.0};

// How many levels of objects a plan has (a lone root is one).
int Levels(const Blueprint& plan) {
  // One forward pass is enough because a parent comes before its children in a plan. Parents -1,
  // 0, 1, 0 give levels 1, 2, 3, 2 and a result of 3; an empty plan gives 0.
  std::vector<int> level(plan.nodes.size(), 1);
  int deepest = 0;
  for (std::size_t i = 0; i < plan.nodes.size(); ++i) {
    const int parent = plan.nodes[i].parent;
    if (parent >= 0) level[i] = level[static_cast<std::size_t>(parent)] + 1;
    deepest = std::max(deepest, level[i]);
  }
  return deepest;
}

}  // namespace

// The error list is the caller's and may already hold messages, so its size is kept here and ok()
// looks only at what was added since. Both the loader and the list are held by reference and must
// outlive the checker.
FileChecker::FileChecker(DataLoader& loader, std::string file, std::vector<std::string>& errors)
    : loader_(loader),
      typeName_([&types = loader.types()](const std::type_info& t) { return types.RegisteredName(t); }),
      file_(std::move(file)),
      errors_(errors),
      errorsBefore_(errors.size()) {}

// These forward from here rather than from the header, which only declares DataLoader and cannot
// call into it.
TypeCatalog& FileChecker::types() { return loader_.types(); }
const ComponentRegistry& FileChecker::registry() const { return loader_.registry(); }
const fs::path& FileChecker::assetsRoot() const { return loader_.assetsRoot(); }

// Passes inlined as false because the field merely names the template: its objects are not copied
// into this plan, as they are in ReadInstance.
std::shared_ptr<const DataTemplate> FileChecker::FieldTemplate(const std::string& path, const std::string& pointer) {
  return loader_.templates().Acquire(path, /*inlined=*/false, file_, pointer, errors_);
}

void FileChecker::DependsOn(const std::string& assetPath) { loader_.templates().DependsOn(assetPath); }

// Gives up early only when the document is not an object, and then leaves sceneName untouched.
// Other problems are reported and reading goes on; the result is false if anything was added to
// the error list.
bool FileChecker::ReadScene(const Json& doc, std::string& sceneName) {
  // ResolveFrom looks at this flag: node 0 of a scene is just its first object, while node 0 of a
  // template stands for the whole file.
  sources_.sceneFile = true;
  if (!doc.is_object()) {
    Error("", "a scene file holds {\"objects\": [...]}, got " + DescribeJson(doc));
    return false;
  }
  CheckKeys(doc, "", {"objects", "name"}, "a scene file");
  // The fallback is set first, so a missing or refused "name" leaves the file's own name:
  // "levels/town.json" gives "town".
  sceneName = fs::path(file_).stem().string();
  if (auto it = doc.find("name"); it != doc.end()) {
    if (it->is_string())
      sceneName = it->get<std::string>();
    else
      Error("/name", "expects the scene's name as a string, got " + DescribeJson(*it));
  }
  auto objects = doc.find("objects");
  if (objects == doc.end()) {
    Error("", "a scene file needs \"objects\": [...], the list of its root objects");
  } else if (!objects->is_array()) {
    Error("/objects", "expects a list of objects, got " + DescribeJson(*objects));
  } else {
    for (std::size_t i = 0; i < objects->size(); ++i)
      ReadNode((*objects)[i], JsonPointerIndex("/objects", i), -1, 1, static_cast<int>(i));
  }
  // Must follow the whole loop: a field of the first object may name the id of the last one, which
  // is in scope_ only by now.
  ReadAllFields();
  return ok();
}

// The document itself is the single root, hence the empty pointer and level 1. It becomes node 0,
// the index ResolveFrom looks up to see whether the template is a variant of another.
bool FileChecker::ReadTemplate(const Json& doc) {
  ReadNode(doc, "", -1, 1, 0);
  ReadAllFields();
  return ok();
}

void FileChecker::Error(const std::string& pointer, const std::string& what) {
  errors_.push_back(AtPointer(file_, pointer, what));
}

// The nullopt result converts to any std::optional, so a reader can report and fail in a single
// return statement.
std::nullopt_t FileChecker::Expected(const FieldInfo& field, const Json& value, const std::string& pointer,
                                     const std::string& extra) {
  Error(pointer, "expects " + Expects(field, typeName_) + ", got " + DescribeJson(value) + extra);
  return std::nullopt;
}

void FileChecker::CheckKeys(const Json& obj, const std::string& ptr, std::initializer_list<const char*> allowed,
                            const char* what) {
  for (auto& [key, value] : obj.items()) {
    // The key is a std::string, so this compares text and not the addresses of the literals. The
    // list of names is built below only once a key has failed.
    if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
    const std::vector<std::string> names(allowed.begin(), allowed.end());
    Error(JsonPointerKey(ptr, key),
          "unknown key " + Quoted(key) + DidYouMean(key, names) + "; " + what + " takes: " + JoinNames(names));
  }
}

// ---- numbers

std::optional<float> FileChecker::Number(const Json& v, const std::string& ptr, bool& reported) {
  if (!v.is_number()) return std::nullopt;
  // Read as a double first so the range can be tested before narrowing: 1e39 is finite here but
  // beyond the largest float, about 3.4e38.
  const double d = v.get<double>();
  // Has to be tested apart from the range below, since a NaN compares false with everything and
  // would pass that check.
  if (!std::isfinite(d)) {
    Error(ptr, "not a finite number");
    reported = true;
    return std::nullopt;
  }
  // One beyond a float's range would turn into infinity (converting it is not even
  // defined) and spread through physics and drawing.
  if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
    Error(ptr, "the number " + v.dump() + " is out of range: numbers go from about -3.4e38 to 3.4e38");
    reported = true;
    return std::nullopt;
  }
  return static_cast<float>(d);
}

std::optional<std::vector<float>> FileChecker::Numbers(const Json& v, const std::string& ptr, std::size_t minCount,
                                                       std::size_t maxCount, bool& reported) {
  // A wrong type or count leaves `reported` alone, so the caller words the message. So does a
  // non-number inside: [1, "a", 3] fails unreported, while [1, 1e39, 3] fails with its own error
  // at index 1. Reading stops at the first bad element.
  if (!v.is_array() || v.size() < minCount || v.size() > maxCount) return std::nullopt;
  std::vector<float> out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const std::optional<float> x = Number(v[i], JsonPointerIndex(ptr, i), reported);
    if (!x) return std::nullopt;
    out.push_back(*x);
  }
  return out;
}

// ---- pass one: objects, templates, ids

// `level` counts from 1 at the file's roots; `position` is the place in the list it sits in.
void FileChecker::ReadNode(const Json& j, const std::string& ptr, int parent, int level, int position) {
  if (!j.is_object()) {
    Error(ptr, "expects an object {\"name\": ..., \"components\": [...]}, got " + DescribeJson(j));
    return;
  }
  // Level 256 is still accepted and 257 refused. The test comes before any child is visited, so it
  // also bounds this function's own recursion.
  if (level > kMaxLevels) {
    Error(ptr,
          "objects nest more than " + std::to_string(kMaxLevels) + " levels deep here; keep object trees shallower");
    return;
  }
  // Asks for one object. A template entry is asked about again in ReadInstance, with the size of
  // the whole copy.
  if (TooManyObjects(ptr, 1)) return;
  // The key's presence alone decides, whatever its value, so a "template" that is not a string is
  // reported there and not treated as a plain object.
  if (j.contains("template")) {
    ReadInstance(j, ptr, parent, level, position);
    return;
  }
  CheckKeys(j, ptr, {"name", "id", "active", "layer", "transform", "components", "children"}, "an object");
  NodePlan n;
  n.parent = parent;
  // An object without a usable name is still added to the plan, so that its id, components and
  // children get checked in the same run.
  if (auto it = j.find("name"); it == j.end()) {
    Error(ptr, "an object needs a \"name\"");
  } else if (!it->is_string()) {
    Error(JsonPointerKey(ptr, "name"), "expects a string, got " + DescribeJson(*it));
  } else {
    n.name = it->get<std::string>();
  }
  ReadCommon(j, ptr, n);
  // The index is taken before the push, and the node goes in before its children are read. That
  // keeps parents ahead of children, which Levels relies on, and lets QueueComponents find the
  // node.
  const int index = static_cast<int>(plan_.nodes.size());
  plan_.nodes.push_back(std::move(n));
  sources_.AddNode(position, -1);
  ReadId(j, ptr, index);
  if (auto it = j.find("components"); it != j.end())
    QueueComponents(*it, JsonPointerKey(ptr, "components"), index, nullptr);
  ReadChildren(j, ptr, index, level);
}

// Reported once, where the file passes the limit; what follows is not read, so a list
// copied ten thousand times is refused as quickly as it is parsed.
bool FileChecker::TooManyObjects(const std::string& ptr, std::size_t adding) {
  // Once the limit is passed, further calls answer true without another message, which makes the
  // rest of the walk add nothing.
  if (tooMany_) return true;
  const std::size_t most = registry().fileLimits().objects;
  // A limit of 0 means none. The count is tested before anything is added, and reaching the limit
  // exactly is fine: with a limit of 100 and 98 nodes, a template of 2 fits and one of 3 does not.
  if (most == 0 || plan_.nodes.size() + adding <= most) return false;
  tooMany_ = true;
  Error(ptr, "here the file passes " + std::to_string(most) +
                 " objects, its templates' objects counted: a scene or a template holds at most " +
                 std::to_string(most) + "; split it, or place fewer copies");
  return true;
}

void FileChecker::ReadInstance(const Json& j, const std::string& ptr, int parent, int level, int position) {
  CheckKeys(j, ptr, {"template", "name", "id", "active", "layer", "transform", "components", "objects", "children"},
            "a template entry");
  // operator[] on a const Json needs the key to exist; ReadNode has checked that with contains
  // before calling.
  const Json& pathValue = j["template"];
  const std::string pathPtr = JsonPointerKey(ptr, "template");
  std::shared_ptr<const DataTemplate> t;
  if (!pathValue.is_string()) {
    Error(pathPtr, "expects a template path such as \"templates/name.json\", got " + DescribeJson(pathValue));
  } else {
    t = loader_.templates().Acquire(pathValue.get<std::string>(), /*inlined=*/true, file_, pathPtr, errors_);
  }
  if (t) {
    // The template's root takes the entry's own level, hence the minus 1: at level 250 a template
    // 7 levels deep ends at 256 and fits, one of 8 would end at 257.
    if (const int levels = Levels(t->blueprint()); level + levels - 1 > kMaxLevels) {
      Error(pathPtr, "template '" + t->path() + "' is " + std::to_string(levels) + " levels deep, so here, at level " +
                         std::to_string(level) + ", its objects would nest more than " + std::to_string(kMaxLevels) +
                         " levels deep; keep object trees shallower");
      t = nullptr;
    } else if (TooManyObjects(ptr, t->blueprint().nodes.size())) {
      return;
    }
  }
  if (!t) {
    // Keep a stand-in so that ids and children still line up; the file has failed already.
    NodePlan stand;
    stand.parent = parent;
    const int index = static_cast<int>(plan_.nodes.size());
    plan_.nodes.push_back(stand);
    sources_.AddNode(position, -1);
    // ResolveFrom checks this set so that a reference reaching into the failed template does not
    // produce a second error for the same cause.
    standIns_.insert(index);
    ReadId(j, ptr, index);
    ReadChildren(j, ptr, index, level);
    return;
  }
  // `base` is where the copy's root landed; an object with index n in the template is node base +
  // n here. ResolveFrom depends on this offset.
  const int base = AppendBlueprint(plan_, t->blueprint(), parent);
  // Only the copy's root sits in a list of this file and has a position; the objects inside get
  // -1. All of them carry `base`, where nodes written out in the file pass -1.
  for (std::size_t i = 0; i < t->blueprint().nodes.size(); ++i) sources_.AddNode(i == 0 ? position : -1, base);
  scope_.instances[base] = t;
  // Adding nodes can move the plan's storage, so this reference must not be used once ReadChildren
  // has run.
  NodePlan& root = plan_.nodes[static_cast<std::size_t>(base)];
  ReadNewName(j, ptr, root);
  ReadCommon(j, ptr, root);
  ReadId(j, ptr, base);
  if (auto it = j.find("components"); it != j.end()) {
    // Serves as wording for errors, and its being non-null is what makes QueueComponents change
    // existing components instead of adding new ones.
    const std::string changed = "the root of template '" + t->path() + "'";
    QueueComponents(*it, JsonPointerKey(ptr, "components"), base, &changed);
  }
  if (auto it = j.find("objects"); it != j.end())
    ReadInnerOverrides(*it, JsonPointerKey(ptr, "objects"), base, level, *t);
  ReadChildren(j, ptr, base, level);
}

void FileChecker::ReadNewName(const Json& j, const std::string& ptr, NodePlan& n) {
  if (auto it = j.find("name"); it != j.end()) {
    if (it->is_string())
      n.name = it->get<std::string>();
    else
      Error(JsonPointerKey(ptr, "name"), "expects a string, got " + DescribeJson(*it));
  }
}

// active, layer and transform; what is not given stays as it is.
void FileChecker::ReadCommon(const Json& j, const std::string& ptr, NodePlan& n) {
  // `n` is either a fresh node with its defaults or a template root with the template's values. A
  // refused value is reported and leaves the field as it was.
  if (auto it = j.find("active"); it != j.end()) {
    if (it->is_boolean())
      n.active = it->get<bool>();
    else
      Error(JsonPointerKey(ptr, "active"), "expects true or false, got " + DescribeJson(*it));
  }
  if (auto it = j.find("layer"); it != j.end()) {
    const std::optional<int> layer = JsonInt(*it);
    if (layer && *layer >= 0 && *layer <= 31)
      n.layer = *layer;
    else
      Error(JsonPointerKey(ptr, "layer"), "expects a layer number from 0 to 31, got " + DescribeJson(*it));
  }
  if (auto it = j.find("transform"); it != j.end()) ReadTransform(*it, JsonPointerKey(ptr, "transform"), n);
}

void FileChecker::ReadTransform(const Json& t, const std::string& ptr, NodePlan& n) {
  if (!t.is_object()) {
    Error(ptr,
          "expects {\"position\": [x, y, z], \"rotation\": [x, y, z], \"scale\": [x, y, z]}, got " + DescribeJson(t));
    return;
  }
  CheckKeys(t, ptr, {"position", "rotation", "scale"}, "a transform");
  // Each number within its range, or one error for each that is not.
  auto within = [&](const std::vector<float>& v, const Json& list, const std::string& p, const FieldRange& range,
                    const char* why) {
    // Goes through all the numbers instead of stopping at the first: a rotation of [400, 0, -400]
    // gives two errors, at indexes 0 and 2.
    bool good = true;
    for (std::size_t i = 0; i < v.size(); ++i)
      if (!range.Holds(v[i])) {
        // A scale may be one plain number, which has no index to point at, so the error then names
        // the scale itself.
        Error(list.is_array() ? JsonPointerIndex(p, i) : p, "expects a number" + RangeText(range) + ", got " +
                                                                DescribeJson(list.is_array() ? list[i] : list) + ": " +
                                                                why);
        good = false;
      }
    return good;
  };
  if (auto it = t.find("position"); it != t.end()) {
    const std::string p = JsonPointerKey(ptr, "position");
    // Separates two failures: a number refused by Number already has its message, while a wrong
    // shape still needs the one below. Without the flag, [0, 1e39, 0] would be reported twice.
    bool reported = false;
    if (auto v = Numbers(*it, p, 3, 3, reported)) {
      if (within(*v, *it, p, kOffsetRange, "a level lies within 10000 units of its origin; move the object in"))
        n.position = Vec3((*v)[0], (*v)[1], (*v)[2]);
    } else if (!reported) {
      Error(p, "expects a list of 3 numbers [x, y, z], got " + DescribeJson(*it));
    }
  }
  if (auto it = t.find("rotation"); it != t.end()) {
    const std::string p = JsonPointerKey(ptr, "rotation");
    bool reported = false;
    if (auto v = Numbers(*it, p, 3, 3, reported)) {
      if (within(*v, *it, p, kRotationRange, "write the turn in degrees, at most one revolution either way"))
        n.rotation = Euler((*v)[0], (*v)[1], (*v)[2]);
    } else if (!reported) {
      Error(p, "expects Euler angles in degrees [x, y, z], got " + DescribeJson(*it));
    }
  }
  if (auto it = t.find("scale"); it != t.end()) {
    const std::string p = JsonPointerKey(ptr, "scale");
    const char* why = "1 is the model's own size";
    bool reported = false;
    if (it->is_number()) {
      // The single number is wrapped in a one-element list so that it passes the same range check
      // as the three-number form.
      if (auto one = Number(*it, p, reported); one && within({*one}, *it, p, kScaleRange, why)) n.scale = Vec3(*one);
    } else if (auto v = Numbers(*it, p, 3, 3, reported)) {
      if (within(*v, *it, p, kScaleRange, why)) n.scale = Vec3((*v)[0], (*v)[1], (*v)[2]);
    } else if (!reported) {
      Error(p, "expects a list of 3 numbers [x, y, z] (or one number for all three), got " + DescribeJson(*it));
    }
  }
}

void FileChecker::ReadId(const Json& j, const std::string& ptr, int index) {
  auto it = j.find("id");
  if (it == j.end()) return;
  const std::string idPtr = JsonPointerKey(ptr, "id");
  if (!it->is_string() || it->get<std::string>().empty()) {
    Error(idPtr, "expects a non-empty string, got " + DescribeJson(*it));
    return;
  }
  const std::string id = it->get<std::string>();
  if (id.find('/') != std::string::npos) {
    Error(idPtr, "an id cannot contain '/' (it separates a template instance's id from an id inside it)");
    return;
  }
  // emplace leaves an existing entry alone and returns it, so the first object keeps the id and
  // the message can say where that was. Ids inside templates are not entered here: two copies may
  // both hold a "wheel", reached as "car1/wheel" and "car2/wheel".
  auto [where, fresh] = idPointers_.emplace(id, idPtr);
  if (!fresh) {
    Error(idPtr,
          "duplicate id " + Quoted(id) + ": it is already used at " + where->second + "; ids must be unique in a file");
    return;
  }
  scope_.ids[id] = index;
}

// Children of the object at `level` (the root of a template instance: they go under it).
void FileChecker::ReadChildren(const Json& j, const std::string& ptr, int index, int level) {
  auto it = j.find("children");
  if (it == j.end()) return;
  const std::string childPtr = JsonPointerKey(ptr, "children");
  if (!it->is_array()) {
    Error(childPtr, "expects a list of objects, got " + DescribeJson(*it));
    return;
  }
  // A limit of 0 means none. A list over the limit is skipped whole, so none of its children are
  // read or checked.
  if (const std::size_t most = registry().fileLimits().children; most > 0 && it->size() > most) {
    Error(childPtr, "holds " + std::to_string(it->size()) + " children, an object takes at most " +
                        std::to_string(most) + ": group them under child objects of their own");
    return;
  }
  for (std::size_t i = 0; i < it->size(); ++i)
    ReadNode((*it)[i], JsonPointerIndex(childPtr, i), index, level + 1, static_cast<int>(i));
}

// Components of a plain object are added; those of a template entry or an override of an
// object inside one (`changed` set) change the fields of that object's components, matched by
// type in order.
void FileChecker::QueueComponents(const Json& list, const std::string& ptr, int node, const std::string* changed) {
  if (!list.is_array()) {
    Error(ptr, "expects a list of components [{\"type\": \"Name\", ...}], got " + DescribeJson(list));
    return;
  }
  if (list.size() > kMaxComponents) {
    Error(ptr, "holds " + std::to_string(list.size()) + " components, an object takes at most " +
                   std::to_string(kMaxComponents) + ": put the rest on child objects");
    return;
  }
  auto& comps = plan_.nodes[static_cast<std::size_t>(node)].components;
  // Changes: the object's components of each type, in order, and how many entries took one.
  std::map<std::string, std::vector<std::size_t>> ofType;
  // For an object with components of types A, B, A, `ofType` holds A: 0, 2 and B: 1. The first A
  // entry in the list then changes component 0, the second changes component 2, and a third is an
  // error.
  std::map<std::string, std::size_t> taken;
  if (changed)
    for (std::size_t c = 0; c < comps.size(); ++c) ofType[comps[c].type].push_back(c);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& entry = list[i];
    const std::string p = JsonPointerIndex(ptr, i);
    if (!entry.is_object()) {
      Error(p, "expects a component {\"type\": \"Name\", ...fields}, got " + DescribeJson(entry));
      continue;
    }
    auto typeIt = entry.find("type");
    if (typeIt == entry.end() || !typeIt->is_string()) {
      Error(p, "a component needs \"type\": its registered name, e.g. {\"type\": \"MeshRenderer\"}");
      continue;
    }
    const std::string type = typeIt->get<std::string>();
    // Entries with unknown types stop here, so pass two only asks for the fields of registered
    // types.
    if (!registry().Has(type)) {
      const std::vector<std::string> close = CloseNames(type, registry().Names());
      Error(JsonPointerKey(p, "type"),
            "unknown component type " + Quoted(type) +
                (close.empty()
                     ? "; no registered type has a similar name (is its library's Register...Components() called?)"
                     : "; close names: " + JoinNames(close)));
      continue;
    }
    // For a plain object this is the slot the new component is about to take; a change replaces it
    // with the matched one.
    std::size_t index = comps.size();
    if (changed) {
      // The count before the increment is the number of earlier entries of this type. It picks the
      // candidate and also the wording below: "no" at 0, "no further" after that.
      const std::size_t wanted = taken[type]++;
      const std::vector<std::size_t>& candidates = ofType[type];
      if (wanted >= candidates.size()) {
        std::vector<std::string> has;
        for (auto& c : comps) has.push_back(c.type);
        Error(JsonPointerKey(p, "type"),
              *changed + " has " + (wanted ? "no further " : "no ") + type + " component to change (it has: " +
                  JoinNames(has) + "); a template entry only changes fields of components the template gives");
        continue;
      }
      index = candidates[wanted];
    } else {
      comps.push_back(ComponentPlan{type, {}});
      ++plan_.componentCount;
    }
    // A later entry that changes the same component overwrites this record, so the last one
    // stands.
    sources_.componentEntry[FileSources::Key(node, index)] = static_cast<int>(i);
    // Stores a pointer into the document, not a copy, but indexes into the plan, because the
    // plan's lists can still grow before pass two.
    pending_.push_back({node, index, &entry, p});
  }
}

// ---- pass two: field values

void FileChecker::ReadAllFields() {
  // Entries are handled in the order they were queued, so where two set the same field of a
  // component, the later one wins.
  for (const Pending& p : pending_) {
    const std::string type = plan_.nodes[static_cast<std::size_t>(p.node)].components[p.component].type;
    const auto& fields = types().FieldsOf(type);
    for (auto& [key, value] : p.entry->items()) {
      if (key == "type") continue;
      const std::string fieldPtr = JsonPointerKey(p.pointer, key);
      if (key == "enabled") {
        // Not a field: whether the component starts switched on (a collider kept for later).
        if (!value.is_boolean())
          Error(fieldPtr, "expects true or false, got " + DescribeJson(value));
        else
          plan_.nodes[static_cast<std::size_t>(p.node)].components[p.component].enabled = value.get<bool>();
        continue;
      }
      auto f = std::find_if(fields.begin(), fields.end(), [&key = key](auto& e) { return e.first == key; });
      if (f == fields.end()) {
        std::vector<std::string> names;
        for (auto& e : fields) names.push_back(e.first);
        Error(fieldPtr, "unknown field " + Quoted(key) + " on " + type + DidYouMean(key, names) +
                            "; its fields are: " + JoinNames(names, 64));
        continue;
      }
      std::optional<FieldValue> v = Read(f->second, value, fieldPtr);
      // The problem has been reported by then; the entry's other fields are still read.
      if (!v) continue;
      auto& set = plan_.nodes[static_cast<std::size_t>(p.node)].components[p.component].fields;
      // A component copied from a template may already have this field. Its value is then
      // replaced, and fields the entry does not mention keep the template's values.
      auto old = std::find_if(set.begin(), set.end(), [&key = key](auto& e) { return e.first == key; });
      if (old != set.end())
        old->second = std::move(*v);
      else
        set.emplace_back(key, std::move(*v));
    }
  }
}

std::optional<FieldValue> FileChecker::Read(const FieldInfo& field, const Json& value, const std::string& pointer) {
  return RulesOf(field.kind).read(field, value, pointer, *this);
}

// Ids of this file are already plan indexes, so the base is 0; the null name selects the "in this
// file" wording. Useful only in pass two, when scope_ is complete.
std::optional<int> FileChecker::Resolve(const std::string& ref, const std::string& ptr) {
  return ResolveFrom(scope_, 0, nullptr, ref, ptr);
}

std::optional<int> FileChecker::ResolveInside(const DataTemplate& templ, int base, const std::string& ref,
                                              const std::string& ptr) {
  // A template's ids count from its own root, so `base` shifts them to where this copy lies in the
  // plan.
  return ResolveFrom(templ.ids(), base, &templ.path(), ref, ptr);
}

// Walks "a/b/c" from the ids of `from`, whose node indexes count from `base` in this file's plan.
std::optional<int> FileChecker::ResolveFrom(const IdScope& from, int base, const std::string* scopeName,
                                            const std::string& ref, const std::string& ptr) {
  // Empty pieces are kept: "" gives one part and "a//b" gives three. They then fail the lookup, as
  // ReadId refuses empty ids.
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const std::size_t slash = ref.find('/', start);
    parts.push_back(ref.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  // Say "car" is node 5 here and "wheel" is node 3 in its template. For "car/wheel" the first
  // round gives node 0 + 5 = 5 and moves to the template's ids with base 5; the second gives 5 + 3
  // = 8.
  const IdScope* scope = &from;
  int node = -1;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    // A file whose root is a template entry (a variant of that template) answers for that
    // template's ids too, its own first: from outside, the variant is the template.
    auto it = scope->ids.find(parts[k]);
    std::vector<std::string> known;
    while (it == scope->ids.end()) {
      for (auto& [id, n] : scope->ids) known.push_back(id);
      // In a scene this would let the ids inside its first object be used without their path, so
      // only templates fall through to the template at their root.
      const bool canBeVariant = scope != &scope_ || !sources_.sceneFile;
      auto root = canBeVariant ? scope->instances.find(0) : scope->instances.end();
      if (root == scope->instances.end()) break;
      // `base` stays as it is: the inner template was copied starting at index 0 of the variant,
      // so both count from the same node.
      scope = &root->second->ids();
      it = scope->ids.find(parts[k]);
    }
    if (it == scope->ids.end()) {
      // A variant and its template may share ids, and `known` has gathered those of both.
      std::sort(known.begin(), known.end());
      known.erase(std::unique(known.begin(), known.end()), known.end());
      if (!scopeName)
        Error(ptr, "no object has the id " + Quoted(parts[k]) + " in this file" + DidYouMean(parts[k], known) +
                       "; give the object \"id\": \"" + PrintableText(parts[k]) + "\" or fix the reference");
      else
        Error(ptr, "template '" + *scopeName + "' has no id " + Quoted(parts[k]) + DidYouMean(parts[k], known) +
                       "; its ids are: " + JoinNames(known));
      return std::nullopt;
    }
    node = base + it->second;
    if (k + 1 == parts.size()) break;
    if (scope == &scope_ && IsStandIn(node)) return std::nullopt;
    // Instances are keyed by the index within their own scope, so this uses it->second and not
    // `node`, which has the base added.
    auto inst = scope->instances.find(it->second);
    if (inst == scope->instances.end()) {
      Error(ptr,
            Quoted(parts[k]) + " is not a template instance, so \"" + PrintableText(ref) + "\" cannot reach into it");
      return std::nullopt;
    }
    scope = &inst->second->ids();
    scopeName = &inst->second->path();
    // The instance's root is `node`, so the next part's index counts from there.
    base = node;
  }
  return node;
}

}  // namespace eng
