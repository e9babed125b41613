#include "engine/data/DataLoader.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <sstream>
#include <system_error>

#include "engine/data/DataPaths.h"
#include "engine/data/DataTemplate.h"
#include "engine/data/Fields.h"
#include "engine/data/Suggest.h"

namespace eng {
namespace fs = std::filesystem;

struct DataLoader::CacheEntry {
  enum class State { Loading, Ready, Failed };
  std::shared_ptr<DataTemplate> templ;
  State state = State::Loading;
};

struct DataLoader::TypeInfo {
  std::unique_ptr<Component> prototype;
  std::vector<std::pair<std::string, FieldInfo>> fields;
};

namespace {

class CollectFields final : public FieldVisitor {
 public:
  explicit CollectFields(std::vector<std::pair<std::string, FieldInfo>>& out) : out_(out) {}
  void Visit(const char* name, const FieldInfo& field) override { out_.emplace_back(name, field); }

 private:
  std::vector<std::pair<std::string, FieldInfo>>& out_;
};

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

std::vector<std::string> EnumNames(const FieldInfo& f) {
  std::vector<std::string> out;
  for (const EnumName& e : f.enumNames) out.emplace_back(e.name);
  return out;
}

// The element of a list field (the list grows to one element to describe it).
FieldInfo ElementOf(const FieldInfo& list) {
  if (list.size() == 0) list.resize(1);
  return list.element(0);
}

// Shows a component's C++ type by the name data files use.
using TypeNamer = std::function<std::string(const std::string&)>;

std::string Noun(const FieldInfo& f, const TypeNamer& typeName);

// " from 1 to 179", " of at least 0.01", or nothing for an open range.
std::string RangeText(const FieldRange& r) {
  auto show = [](double x) {
    std::ostringstream os;
    os << x;
    return os.str();
  };
  const bool low = std::isfinite(r.min), high = std::isfinite(r.max);
  if (low && high) return " from " + show(r.min) + " to " + show(r.max);
  if (low) return " of at least " + show(r.min);
  if (high) return " of at most " + show(r.max);
  return "";
}

// What a field takes, for "expects ..." messages.
std::string Expects(const FieldInfo& f, const TypeNamer& typeName) {
  switch (f.kind) {
    case FieldKind::Bool: return "true or false";
    case FieldKind::Int: return "a whole number" + RangeText(f.range);
    case FieldKind::Float: return "a number" + RangeText(f.range);
    case FieldKind::String: return "a string";
    case FieldKind::Vec2: return "a list of 2 numbers [x, y]";
    case FieldKind::Vec3: return "a list of 3 numbers [x, y, z]";
    case FieldKind::Vec4: return "a list of 4 numbers [x, y, z, w]";
    case FieldKind::Color: return "a colour: \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] from 0 to 1";
    case FieldKind::Rotation: return "Euler angles in degrees [x, y, z]";
    case FieldKind::Enum: return "one of " + JoinNames(EnumNames(f), 64) + " (names are case-sensitive)";
    case FieldKind::ObjectRef:
    case FieldKind::TransformRef: return "an object id (a string) or null";
    case FieldKind::ComponentRef: return "the id of an object with a " + typeName(f.componentType) + " component, or null";
    case FieldKind::Template: return "a template path such as \"templates/name.json\", or null";
    case FieldKind::Curve: return "a curve: a list of keys {\"time\": t, \"value\": v, \"in\": slope, \"out\": slope}";
    case FieldKind::Picture: return "a picture path such as \"pictures/name.png\", or null";
    case FieldKind::Action: return "an action {\"target\": object id, \"action\": \"Name\"}, or null";
    case FieldKind::List: return "a list of " + Noun(ElementOf(f), typeName);
  }
  return "a value";
}

// The same as a plural noun, for "a list of ...".
std::string Noun(const FieldInfo& f, const TypeNamer& typeName) {
  switch (f.kind) {
    case FieldKind::Bool: return "true/false values";
    case FieldKind::Int: return "whole numbers";
    case FieldKind::Float: return "numbers";
    case FieldKind::String: return "strings";
    case FieldKind::Vec2: return "[x, y] pairs";
    case FieldKind::Vec3: return "[x, y, z] vectors";
    case FieldKind::Vec4: return "[x, y, z, w] vectors";
    case FieldKind::Color: return "colours (\"#RRGGBB\" or [r, g, b, a])";
    case FieldKind::Rotation: return "rotations [x, y, z] in degrees";
    case FieldKind::Enum: return "names (" + JoinNames(EnumNames(f), 64) + ")";
    case FieldKind::ObjectRef:
    case FieldKind::TransformRef: return "object ids";
    case FieldKind::ComponentRef: return "ids of objects with a " + typeName(f.componentType) + " component";
    case FieldKind::Template: return "template paths";
    case FieldKind::Curve: return "curves";
    case FieldKind::Picture: return "picture paths";
    case FieldKind::Action: return "actions {\"target\": id, \"action\": \"Name\"}";
    case FieldKind::List: return "lists of " + Noun(ElementOf(f), typeName);
  }
  return "values";
}

bool ParseHexColor(const std::string& s, Vec4& out) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  float c[4] = {0, 0, 0, 1};
  for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
    int v = 0;
    for (std::size_t k = 1; k <= 2; ++k) {
      const char ch = s[i + k];
      int d;
      if (ch >= '0' && ch <= '9') d = ch - '0';
      else if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
      else if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
      else return false;
      v = v * 16 + d;
    }
    c[i / 2] = static_cast<float>(v) / 255.0f;
  }
  out = Vec4(c[0], c[1], c[2], c[3]);
  return true;
}

std::optional<int> AsInt(const Json& v) {
  if (v.is_number_unsigned()) {
    if (v.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(v.get<unsigned long long>());
  }
  if (v.is_number_integer()) {
    const long long x = v.get<long long>();
    if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(x);
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    if (d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(d);
  }
  return std::nullopt;
}

std::string FileStem(const std::string& path) {
  return fs::path(path).stem().string();
}

// Reading, building and taking down an object tree recurse once per level, so a deeper
// tree is refused rather than left to run out of stack.
constexpr int kMaxLevels = 256;

// How many levels of objects a plan has (a lone root is one).
int Levels(const Blueprint& plan) {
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

// Reads one scene or template file into a blueprint: pass one lays out the objects (inlining
// templates) and their ids, pass two reads the component fields, when every id is known.
class FileChecker {
 public:
  FileChecker(DataLoader& loader, std::string file, std::vector<std::string>& errors)
      : loader_(loader), file_(std::move(file)), errors_(errors), errorsBefore_(errors.size()) {}

  bool ReadScene(const Json& doc, std::string& sceneName) {
    if (!doc.is_object()) {
      Error("", "a scene file holds {\"objects\": [...]}, got " + DescribeJson(doc));
      return false;
    }
    CheckKeys(doc, "", {"objects", "name"}, "a scene file");
    sceneName = FileStem(file_);
    if (auto it = doc.find("name"); it != doc.end()) {
      if (it->is_string()) sceneName = it->get<std::string>();
      else Error("/name", "expects the scene's name as a string, got " + DescribeJson(*it));
    }
    auto objects = doc.find("objects");
    if (objects == doc.end()) {
      Error("", "a scene file needs \"objects\": [...], the list of its root objects");
    } else if (!objects->is_array()) {
      Error("/objects", "expects a list of objects, got " + DescribeJson(*objects));
    } else {
      for (std::size_t i = 0; i < objects->size(); ++i) ReadNode((*objects)[i], JsonPointerIndex("/objects", i), -1, 1);
    }
    ReadAllFields();
    return ok();
  }

  bool ReadTemplate(const Json& doc) {
    ReadNode(doc, "", -1, 1);
    ReadAllFields();
    return ok();
  }

  bool ok() const { return errors_.size() == errorsBefore_; }
  Blueprint& plan() { return plan_; }
  IdScope& scope() { return scope_; }

 private:
  struct Pending {
    int node;
    std::size_t component;
    const Json* entry;
    std::string pointer;
  };

  void Error(const std::string& pointer, const std::string& what) {
    errors_.push_back(file_ + ": " + (pointer.empty() ? "/" : pointer) + ": " + what);
  }

  void CheckKeys(const Json& obj, const std::string& ptr, std::initializer_list<const char*> allowed, const char* what) {
    std::vector<std::string> names(allowed.begin(), allowed.end());
    for (auto& [key, value] : obj.items()) {
      if (std::find(names.begin(), names.end(), key) != names.end()) continue;
      Error(JsonPointerKey(ptr, key), "unknown key " + Quoted(key) + DidYouMean(key, names) + "; " + what +
                                          " takes: " + JoinNames(names));
    }
  }

  // ---- numbers

  // Every number a file gives becomes a float here and nowhere else. One beyond a float's
  // range would turn into infinity (converting it is not even defined) and spread through
  // physics and drawing, so it is refused with its own message and `reported` is set.
  // Anything that is not a number gives nullopt unreported, for the caller's "expects ...".
  std::optional<float> Float(const Json& v, const std::string& ptr, bool& reported) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) {
      Error(ptr, "the number " + v.dump() + " is out of range: numbers go from about -3.4e38 to 3.4e38");
      reported = true;
      return std::nullopt;
    }
    return static_cast<float>(d);
  }

  // The numbers of a list of `minCount` to `maxCount` of them; as Float for the rest.
  std::optional<std::vector<float>> Numbers(const Json& v, const std::string& ptr, std::size_t minCount,
                                            std::size_t maxCount, bool& reported) {
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) return std::nullopt;
    std::vector<float> out;
    for (std::size_t i = 0; i < v.size(); ++i) {
      const std::optional<float> x = Float(v[i], JsonPointerIndex(ptr, i), reported);
      if (!x) return std::nullopt;
      out.push_back(*x);
    }
    return out;
  }

  // ---- pass one: objects, templates, ids

  // `level` counts from 1 at the file's roots.
  void ReadNode(const Json& j, const std::string& ptr, int parent, int level) {
    if (!j.is_object()) {
      Error(ptr, "expects an object {\"name\": ..., \"components\": [...]}, got " + DescribeJson(j));
      return;
    }
    if (level > kMaxLevels) {
      Error(ptr, "objects nest more than " + std::to_string(kMaxLevels) + " levels deep here; keep object trees shallower");
      return;
    }
    if (j.contains("template")) {
      ReadInstance(j, ptr, parent, level);
      return;
    }
    CheckKeys(j, ptr, {"name", "id", "active", "layer", "transform", "components", "children"}, "an object");
    NodePlan n;
    n.parent = parent;
    if (auto it = j.find("name"); it == j.end()) {
      Error(ptr, "an object needs a \"name\"");
    } else if (!it->is_string()) {
      Error(JsonPointerKey(ptr, "name"), "expects a string, got " + DescribeJson(*it));
    } else {
      n.name = it->get<std::string>();
    }
    ReadCommon(j, ptr, n);
    const int index = static_cast<int>(plan_.nodes.size());
    plan_.nodes.push_back(std::move(n));
    ReadId(j, ptr, index);
    if (auto it = j.find("components"); it != j.end()) QueueComponents(*it, JsonPointerKey(ptr, "components"), index, nullptr);
    ReadChildren(j, ptr, index, level);
  }

  void ReadInstance(const Json& j, const std::string& ptr, int parent, int level) {
    CheckKeys(j, ptr, {"template", "name", "id", "active", "layer", "transform", "components", "children"},
              "a template entry");
    const Json& pathValue = j["template"];
    const std::string pathPtr = JsonPointerKey(ptr, "template");
    std::shared_ptr<const DataTemplate> t;
    if (!pathValue.is_string()) {
      Error(pathPtr, "expects a template path such as \"templates/name.json\", got " + DescribeJson(pathValue));
    } else {
      t = loader_.Acquire(pathValue.get<std::string>(), /*inlined=*/true, file_, pathPtr, errors_);
    }
    if (t) {
      if (const int levels = Levels(t->blueprint()); level + levels - 1 > kMaxLevels) {
        Error(pathPtr, "template '" + t->path() + "' is " + std::to_string(levels) + " levels deep, so here, at level " +
                           std::to_string(level) + ", its objects would nest more than " + std::to_string(kMaxLevels) +
                           " levels deep; keep object trees shallower");
        t = nullptr;
      }
    }
    if (!t) {
      // Keep a stand-in so that ids and children still line up; the file has failed already.
      NodePlan stand;
      stand.parent = parent;
      const int index = static_cast<int>(plan_.nodes.size());
      plan_.nodes.push_back(stand);
      broken_.insert(index);
      ReadId(j, ptr, index);
      ReadChildren(j, ptr, index, level);
      return;
    }
    const int base = AppendBlueprint(plan_, t->blueprint(), parent);
    scope_.instances[base] = t;
    NodePlan& root = plan_.nodes[static_cast<std::size_t>(base)];
    if (auto it = j.find("name"); it != j.end()) {
      if (it->is_string()) root.name = it->get<std::string>();
      else Error(JsonPointerKey(ptr, "name"), "expects a string, got " + DescribeJson(*it));
    }
    ReadCommon(j, ptr, plan_.nodes[static_cast<std::size_t>(base)]);
    ReadId(j, ptr, base);
    if (auto it = j.find("components"); it != j.end())
      QueueComponents(*it, JsonPointerKey(ptr, "components"), base, t.get());
    ReadChildren(j, ptr, base, level);
  }

  // active, layer and transform; what is not given stays as it is.
  void ReadCommon(const Json& j, const std::string& ptr, NodePlan& n) {
    if (auto it = j.find("active"); it != j.end()) {
      if (it->is_boolean()) n.active = it->get<bool>();
      else Error(JsonPointerKey(ptr, "active"), "expects true or false, got " + DescribeJson(*it));
    }
    if (auto it = j.find("layer"); it != j.end()) {
      const std::optional<int> layer = AsInt(*it);
      if (layer && *layer >= 0 && *layer <= 31) n.layer = *layer;
      else Error(JsonPointerKey(ptr, "layer"), "expects a layer number from 0 to 31, got " + DescribeJson(*it));
    }
    if (auto it = j.find("transform"); it != j.end()) ReadTransform(*it, JsonPointerKey(ptr, "transform"), n);
  }

  void ReadTransform(const Json& t, const std::string& ptr, NodePlan& n) {
    if (!t.is_object()) {
      Error(ptr, "expects {\"position\": [x, y, z], \"rotation\": [x, y, z], \"scale\": [x, y, z]}, got " + DescribeJson(t));
      return;
    }
    CheckKeys(t, ptr, {"position", "rotation", "scale"}, "a transform");
    if (auto it = t.find("position"); it != t.end()) {
      const std::string p = JsonPointerKey(ptr, "position");
      bool reported = false;
      if (auto v = Numbers(*it, p, 3, 3, reported)) n.position = Vec3((*v)[0], (*v)[1], (*v)[2]);
      else if (!reported) Error(p, "expects a list of 3 numbers [x, y, z], got " + DescribeJson(*it));
    }
    if (auto it = t.find("rotation"); it != t.end()) {
      const std::string p = JsonPointerKey(ptr, "rotation");
      bool reported = false;
      if (auto v = Numbers(*it, p, 3, 3, reported)) n.rotation = Euler((*v)[0], (*v)[1], (*v)[2]);
      else if (!reported) Error(p, "expects Euler angles in degrees [x, y, z], got " + DescribeJson(*it));
    }
    if (auto it = t.find("scale"); it != t.end()) {
      const std::string p = JsonPointerKey(ptr, "scale");
      bool reported = false;
      if (it->is_number()) {
        if (auto one = Float(*it, p, reported)) n.scale = Vec3(*one);
      } else if (auto v = Numbers(*it, p, 3, 3, reported)) {
        n.scale = Vec3((*v)[0], (*v)[1], (*v)[2]);
      } else if (!reported) {
        Error(p, "expects a list of 3 numbers [x, y, z] (or one number for all three), got " + DescribeJson(*it));
      }
    }
  }

  void ReadId(const Json& j, const std::string& ptr, int index) {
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
    auto [where, fresh] = idPointers_.emplace(id, idPtr);
    if (!fresh) {
      Error(idPtr, "duplicate id " + Quoted(id) + ": it is already used at " + where->second + "; ids must be unique in a file");
      return;
    }
    scope_.ids[id] = index;
  }

  // Children of the object at `level` (the root of a template instance: they go under it).
  void ReadChildren(const Json& j, const std::string& ptr, int index, int level) {
    auto it = j.find("children");
    if (it == j.end()) return;
    const std::string childPtr = JsonPointerKey(ptr, "children");
    if (!it->is_array()) {
      Error(childPtr, "expects a list of objects, got " + DescribeJson(*it));
      return;
    }
    for (std::size_t i = 0; i < it->size(); ++i) ReadNode((*it)[i], JsonPointerIndex(childPtr, i), index, level + 1);
  }

  // Components of a plain object are added; those of a template entry (`overrides` set)
  // change the fields of the template root's components, matched by type in order.
  void QueueComponents(const Json& list, const std::string& ptr, int node, const DataTemplate* overrides) {
    if (!list.is_array()) {
      Error(ptr, "expects a list of components [{\"type\": \"Name\", ...}], got " + DescribeJson(list));
      return;
    }
    std::map<std::string, int> seen;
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
      if (!loader_.registry().Has(type)) {
        const std::vector<std::string> close = CloseNames(type, loader_.registry().Names());
        Error(JsonPointerKey(p, "type"),
              "unknown component type " + Quoted(type) +
                  (close.empty() ? "; no registered type has a similar name (is its library's Register...Components() called?)"
                                 : "; close names: " + JoinNames(close)));
        continue;
      }
      auto& comps = plan_.nodes[static_cast<std::size_t>(node)].components;
      std::size_t index = comps.size();
      if (overrides) {
        const int wanted = seen[type]++;
        int found = 0;
        for (std::size_t c = 0; c < comps.size(); ++c)
          if (comps[c].type == type && found++ == wanted) {
            index = c;
            break;
          }
        if (index == comps.size()) {
          std::vector<std::string> has;
          for (auto& c : comps) has.push_back(c.type);
          Error(JsonPointerKey(p, "type"), "the root of template '" + overrides->path() + "' has " +
                                               (wanted ? "no further " : "no ") + type +
                                               " component to change (it has: " + JoinNames(has) +
                                               "); a template entry only changes fields of its root's components");
          continue;
        }
      } else {
        comps.push_back(ComponentPlan{type, {}});
        ++plan_.componentCount;
      }
      pending_.push_back({node, index, &entry, p});
    }
  }

  // ---- pass two: field values

  void ReadAllFields() {
    for (const Pending& p : pending_) {
      const std::string type = plan_.nodes[static_cast<std::size_t>(p.node)].components[p.component].type;
      const auto& fields = loader_.FieldsOf(type);
      for (auto& [key, value] : p.entry->items()) {
        if (key == "type") continue;
        const std::string fieldPtr = JsonPointerKey(p.pointer, key);
        auto f = std::find_if(fields.begin(), fields.end(), [&](auto& e) { return e.first == key; });
        if (f == fields.end()) {
          std::vector<std::string> names;
          for (auto& e : fields) names.push_back(e.first);
          Error(fieldPtr, "unknown field " + Quoted(key) + " on " + type + DidYouMean(key, names) +
                              "; its fields are: " + JoinNames(names, 64));
          continue;
        }
        std::optional<FieldValue> v = Convert(f->second, value, fieldPtr);
        if (!v) continue;
        auto& set = plan_.nodes[static_cast<std::size_t>(p.node)].components[p.component].fields;
        auto old = std::find_if(set.begin(), set.end(), [&](auto& e) { return e.first == key; });
        if (old != set.end()) old->second = std::move(*v);
        else set.emplace_back(key, std::move(*v));
      }
    }
  }

  std::optional<FieldValue> Convert(const FieldInfo& f, const Json& v, const std::string& ptr) {
    FieldValue out;
    out.kind = f.kind;
    bool reported = false;  // by the number reader: then the value's own message is enough
    auto fail = [&]() -> std::optional<FieldValue> {
      if (!reported) Error(ptr, "expects " + Expects(f, typeName_) + ", got " + DescribeJson(v));
      return std::nullopt;
    };
    switch (f.kind) {
      case FieldKind::Bool:
        if (!v.is_boolean()) return fail();
        out.boolean = v.get<bool>();
        return out;
      case FieldKind::Int: {
        const std::optional<int> i = AsInt(v);
        if (!i || !f.range.Holds(*i)) return fail();
        out.integer = *i;
        return out;
      }
      case FieldKind::Float: {
        const std::optional<float> x = Float(v, ptr, reported);
        if (!x || !f.range.Holds(*x)) return fail();
        out.number = *x;
        return out;
      }
      case FieldKind::String:
        if (!v.is_string()) return fail();
        out.text = v.get<std::string>();
        return out;
      case FieldKind::Vec2:
      case FieldKind::Vec3:
      case FieldKind::Vec4: {
        const std::size_t n = f.kind == FieldKind::Vec2 ? 2 : f.kind == FieldKind::Vec3 ? 3 : 4;
        auto nums = Numbers(v, ptr, n, n, reported);
        if (!nums) return fail();
        for (std::size_t i = 0; i < n; ++i) out.vec[static_cast<int>(i)] = (*nums)[i];
        return out;
      }
      case FieldKind::Color: {
        if (v.is_string()) {
          if (!ParseHexColor(v.get<std::string>(), out.vec)) return fail();
          return out;
        }
        auto nums = Numbers(v, ptr, 3, 4, reported);
        if (!nums) return fail();
        out.vec = Vec4((*nums)[0], (*nums)[1], (*nums)[2], nums->size() == 4 ? (*nums)[3] : 1.0f);
        for (float c : *nums)
          if (c < 0.0f || c > 1.0f) {
            Error(ptr, "colour components go from 0 to 1, got " + v.dump() + "; for 0-255 values write \"#RRGGBB\"");
            return std::nullopt;
          }
        return out;
      }
      case FieldKind::Rotation: {
        auto nums = Numbers(v, ptr, 3, 3, reported);
        if (!nums) return fail();
        out.rotation = Euler((*nums)[0], (*nums)[1], (*nums)[2]);
        return out;
      }
      case FieldKind::Enum: {
        if (!v.is_string()) return fail();
        const std::string name = v.get<std::string>();
        for (const EnumName& e : f.enumNames)
          if (name == e.name) {
            out.integer = e.value;
            return out;
          }
        Error(ptr, "expects " + Expects(f, typeName_) + ", got " + DescribeJson(v) + DidYouMean(name, EnumNames(f)));
        return std::nullopt;
      }
      case FieldKind::ObjectRef:
      case FieldKind::TransformRef: {
        if (v.is_null()) return out;
        if (!v.is_string()) return fail();
        const std::optional<int> node = Resolve(v.get<std::string>(), ptr);
        if (!node) return std::nullopt;
        out.node = *node;
        return out;
      }
      case FieldKind::ComponentRef: {
        if (v.is_null()) return out;
        if (!v.is_string()) return fail();
        const std::string id = v.get<std::string>();
        const std::optional<int> node = Resolve(id, ptr);
        if (!node) return std::nullopt;
        if (broken_.count(*node)) return std::nullopt;
        const auto& comps = plan_.nodes[static_cast<std::size_t>(*node)].components;
        for (std::size_t c = 0; c < comps.size(); ++c)
          if (f.setComponent(loader_.Prototype(comps[c].type))) {
            out.node = *node;
            out.component = static_cast<int>(c);
            return out;
          }
        std::vector<std::string> has;
        for (auto& c : comps) has.push_back(c.type);
        Error(ptr, "object " + Quoted(id) + " has no " + typeName_(f.componentType) + " component (it has: " + JoinNames(has) + ")");
        return std::nullopt;
      }
      case FieldKind::Template: {
        if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) return out;
        if (!v.is_string()) return fail();
        std::shared_ptr<const DataTemplate> t = loader_.Acquire(v.get<std::string>(), /*inlined=*/false, file_, ptr, errors_);
        if (!t) return std::nullopt;
        if (t->ready()) out.templ = std::move(t);
        else out.pendingTempl = t;
        return out;
      }
      case FieldKind::Curve: return ConvertCurve(f, v, ptr);
      case FieldKind::Picture: {
        if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) return out;
        if (!v.is_string()) return fail();
        out.text = v.get<std::string>();
        if (std::string problem = AssetPathProblem(out.text); !problem.empty()) {
          Error(ptr, "bad picture path \"" + out.text + "\": " + problem);
          return std::nullopt;
        }
        std::error_code ec;
        if (!fs::is_regular_file(loader_.assetsRoot() / out.text, ec)) {
          Error(ptr, "missing picture \"" + out.text + "\": there is no such file in assets/");
          return std::nullopt;
        }
        return out;
      }
      case FieldKind::Action: return ConvertAction(f, v, ptr);
      case FieldKind::List: {
        if (!v.is_array()) return fail();
        const FieldInfo element = ElementOf(f);
        bool good = true;
        for (std::size_t i = 0; i < v.size(); ++i) {
          std::optional<FieldValue> e = Convert(element, v[i], JsonPointerIndex(ptr, i));
          if (e) out.list.push_back(std::move(*e));
          else good = false;
        }
        if (!good) return std::nullopt;
        return out;
      }
    }
    return fail();
  }

  std::optional<FieldValue> ConvertCurve(const FieldInfo& f, const Json& v, const std::string& ptr) {
    FieldValue out;
    out.kind = f.kind;
    if (!v.is_array()) {
      Error(ptr, "expects " + Expects(f, typeName_) + ", got " + DescribeJson(v));
      return std::nullopt;
    }
    const std::size_t before = errors_.size();
    bool good = true;
    for (std::size_t i = 0; i < v.size(); ++i) {
      const Json& k = v[i];
      const std::string kp = JsonPointerIndex(ptr, i);
      if (!k.is_object()) {
        Error(kp, "expects a key {\"time\": t, \"value\": v, \"in\": slope, \"out\": slope}, got " + DescribeJson(k));
        good = false;
        continue;
      }
      CheckKeys(k, kp, {"time", "value", "in", "out"}, "a curve key");
      Keyframe key;
      auto number = [&](const char* name, float& into, bool required) {
        auto it = k.find(name);
        if (it == k.end()) {
          if (required) {
            Error(kp, std::string("a curve key needs \"") + name + "\"");
            good = false;
          }
          return;
        }
        const std::string p = JsonPointerKey(kp, name);
        bool reported = false;
        const std::optional<float> x = Float(*it, p, reported);
        if (!x) {
          if (!reported) Error(p, "expects a number, got " + DescribeJson(*it));
          good = false;
          return;
        }
        into = *x;
      };
      number("time", key.time, true);
      number("value", key.value, true);
      number("in", key.inTangent, false);
      number("out", key.outTangent, false);
      out.keys.push_back(key);
    }
    if (!good || errors_.size() != before) return std::nullopt;
    return out;
  }

  std::optional<FieldValue> ConvertAction(const FieldInfo& f, const Json& v, const std::string& ptr) {
    FieldValue out;
    out.kind = f.kind;
    if (v.is_null()) return out;
    if (!v.is_object() || !v.contains("target") || !v.contains("action")) {
      Error(ptr, "expects " + Expects(f, typeName_) + ", got " + DescribeJson(v));
      return std::nullopt;
    }
    const std::size_t before = errors_.size();
    CheckKeys(v, ptr, {"target", "action"}, "an action");
    const Json& target = v["target"];
    const Json& action = v["action"];
    if (!target.is_string()) Error(JsonPointerKey(ptr, "target"), "expects an object id, got " + DescribeJson(target));
    if (!action.is_string()) Error(JsonPointerKey(ptr, "action"), "expects an action name, got " + DescribeJson(action));
    if (errors_.size() != before) return std::nullopt;
    const std::string id = target.get<std::string>();
    const std::optional<int> node = Resolve(id, JsonPointerKey(ptr, "target"));
    if (!node || broken_.count(*node)) return std::nullopt;
    out.text = action.get<std::string>();
    const auto& comps = plan_.nodes[static_cast<std::size_t>(*node)].components;
    std::set<std::string> offered;
    for (std::size_t c = 0; c < comps.size(); ++c) {
      Component* proto = loader_.Prototype(comps[c].type);
      if (loader_.registry().HasAction(*proto, out.text)) {
        out.node = *node;
        out.component = static_cast<int>(c);
        return out;
      }
      for (auto& name : loader_.registry().ActionNames(*proto)) offered.insert(name);
    }
    const std::vector<std::string> names(offered.begin(), offered.end());
    Error(JsonPointerKey(ptr, "action"), "unknown action " + Quoted(out.text) + " on object " + Quoted(id) +
                                             DidYouMean(out.text, names) +
                                             (names.empty() ? "; its components have no actions"
                                                            : "; its components' actions are: " + JoinNames(names)));
    return std::nullopt;
  }

  // "gate" or "car/wheel" (an id inside a template instance) -> node index.
  std::optional<int> Resolve(const std::string& ref, const std::string& ptr) {
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
      const std::size_t slash = ref.find('/', start);
      parts.push_back(ref.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    const IdScope* scope = &scope_;
    const std::string* scopeName = nullptr;  // the template reached into, for messages
    int base = 0;
    int node = -1;
    for (std::size_t k = 0; k < parts.size(); ++k) {
      auto it = scope->ids.find(parts[k]);
      if (it == scope->ids.end()) {
        std::vector<std::string> known;
        for (auto& [id, n] : scope->ids) known.push_back(id);
        if (!scopeName)
          Error(ptr, "no object has the id " + Quoted(parts[k]) + " in this file" + DidYouMean(parts[k], known) +
                         "; give the object \"id\": \"" + parts[k] + "\" or fix the reference");
        else
          Error(ptr, "template '" + *scopeName + "' has no id " + Quoted(parts[k]) + DidYouMean(parts[k], known) +
                         "; its ids are: " + JoinNames(known));
        return std::nullopt;
      }
      node = base + it->second;
      if (k + 1 == parts.size()) break;
      if (scope == &scope_ && broken_.count(node)) return std::nullopt;
      auto inst = scope->instances.find(it->second);
      if (inst == scope->instances.end()) {
        Error(ptr, Quoted(parts[k]) + " is not a template instance, so \"" + ref + "\" cannot reach into it");
        return std::nullopt;
      }
      scope = &inst->second->ids();
      scopeName = &inst->second->path();
      base = node;
    }
    return node;
  }

  DataLoader& loader_;
  TypeNamer typeName_ = [this](const std::string& cppName) { return loader_.RegisteredName(cppName); };
  std::string file_;
  std::vector<std::string>& errors_;
  std::size_t errorsBefore_;
  Blueprint plan_;
  IdScope scope_;
  std::map<std::string, std::string> idPointers_;
  std::set<int> broken_;
  std::vector<Pending> pending_;
};

// ---------------------------------------------------------------------------

DataLoader::DataLoader(fs::path assetsRoot, const ComponentRegistry& registry)
    : root_(std::move(assetsRoot)), registry_(registry) {}

DataLoader::~DataLoader() = default;

Component* DataLoader::Prototype(const std::string& type) {
  auto it = types_.find(type);
  if (it == types_.end()) {
    auto info = std::make_unique<TypeInfo>();
    info->prototype = registry_.Create(type);
    if (info->prototype) {
      CollectFields collect(info->fields);
      info->prototype->Fields(collect);
    }
    it = types_.emplace(type, std::move(info)).first;
  }
  return it->second->prototype.get();
}

std::string DataLoader::RegisteredName(const std::string& cppName) {
  for (const std::string& name : registry_.Names())
    if (Component* p = Prototype(name); p && Demangle(typeid(*p)) == cppName) return name;
  return cppName;
}

const std::vector<std::pair<std::string, FieldInfo>>& DataLoader::FieldsOf(const std::string& type) {
  Prototype(type);
  return types_.at(type)->fields;
}

template <class F>
auto DataLoader::TopLevel(std::vector<std::string>& errors, F&& f) {
  const std::size_t before = errors.size();
  if (depth_++ == 0) addedThisLoad_.clear();
  auto result = f();
  if (--depth_ == 0 && errors.size() != before) {
    // Templates checked during a failed load may hold a stand-in for one that failed.
    for (const std::string& path : addedThisLoad_) cache_.erase(path);
    addedThisLoad_.clear();
  }
  return result;
}

std::shared_ptr<const DataTemplate> DataLoader::Acquire(const std::string& path, bool inlined, const std::string& fromFile,
                                                        const std::string& fromPointer, std::vector<std::string>& errors) {
  // Messages go where the template is named; a template checked on its own names itself.
  auto fail = [&](const std::string& what) -> std::shared_ptr<const DataTemplate> {
    if (fromFile.empty()) errors.push_back(path + ": " + what);
    else errors.push_back(fromFile + ": " + (fromPointer.empty() ? "/" : fromPointer) + ": " + what);
    return nullptr;
  };
  if (std::string problem = AssetPathProblem(path); !problem.empty()) return fail("bad template path \"" + path + "\": " + problem);
  if (fs::path(path).extension() != ".json") return fail("bad template path \"" + path + "\": a template is a .json file");
  if (auto it = cache_.find(path); it != cache_.end()) {
    switch (it->second.state) {
      case CacheEntry::State::Ready: return it->second.templ;
      case CacheEntry::State::Failed:
        if (fromFile.empty()) return nullptr;
        return fail("template \"" + path + "\" has errors (reported above)");
      case CacheEntry::State::Loading:
        if (!inlined) return it->second.templ;  // filled in when its check ends
        {
          std::string chain;
          auto from = std::find(loading_.begin(), loading_.end(), path);
          for (auto k = from; k != loading_.end(); ++k) chain += *k + " -> ";
          return fail("template \"" + path + "\" contains itself (" + chain + path + "); a template cannot be placed inside itself");
        }
    }
  }
  std::error_code ec;
  if (!fs::is_regular_file(root_ / path, ec)) {
    std::vector<std::string> siblings;
    const fs::path folder = (root_ / path).parent_path();
    for (fs::directory_iterator d(folder, ec), end; !ec && d != end; d.increment(ec))
      if (d->path().extension() == ".json") siblings.push_back((fs::path(path).parent_path() / d->path().filename()).generic_string());
    return fail("missing template \"" + path + "\": there is no such file in assets/" + DidYouMean(path, siblings));
  }
  return TopLevel(errors, [&]() -> std::shared_ptr<const DataTemplate> {
    auto shell = std::make_shared<DataTemplate>(path, registry_);
    cache_[path] = CacheEntry{shell, CacheEntry::State::Loading};
    addedThisLoad_.push_back(path);
    loading_.push_back(path);
    std::string readError;
    std::optional<Json> doc = ReadJsonFile(root_ / path, path, readError);
    bool good = false;
    if (!doc) {
      errors.push_back(readError);
    } else {
      FileChecker checker(*this, path, errors);
      if (checker.ReadTemplate(*doc)) {
        shell->Finish(std::move(checker.plan()), std::move(checker.scope()));
        good = true;
      }
    }
    loading_.pop_back();
    cache_[path].state = good ? CacheEntry::State::Ready : CacheEntry::State::Failed;
    if (good) return shell;
    if (fromFile.empty()) return nullptr;
    return fail("template \"" + path + "\" has errors (reported above)");
  });
}

TemplateRef DataLoader::LoadTemplate(std::string_view path, std::vector<std::string>& errors) {
  return TopLevel(errors, [&]() -> TemplateRef {
    const std::string p(path);
    return Acquire(p, /*inlined=*/true, "", "", errors);
  });
}

std::optional<SceneRecipe> DataLoader::CheckScene(const Json& doc, const std::string& shownName,
                                                  std::vector<std::string>& errors) {
  return TopLevel(errors, [&]() -> std::optional<SceneRecipe> {
    FileChecker checker(*this, shownName, errors);
    std::string name;
    if (!checker.ReadScene(doc, name)) return std::nullopt;
    auto plan = std::make_shared<const Blueprint>(std::move(checker.plan()));
    const ComponentRegistry* registry = &registry_;
    return SceneRecipe{name, [plan, registry](Scene& scene) { BuildBlueprint(*plan, *registry, scene, nullptr); }};
  });
}

std::optional<SceneRecipe> DataLoader::LoadScene(std::string_view path, std::vector<std::string>& errors) {
  const std::string p(path);
  if (std::string problem = AssetPathProblem(p); !problem.empty()) {
    errors.push_back(p + ": bad scene path: " + problem);
    return std::nullopt;
  }
  std::string readError;
  std::optional<Json> doc = ReadJsonFile(root_ / p, p, readError);
  if (!doc) {
    errors.push_back(readError);
    return std::nullopt;
  }
  return CheckScene(*doc, p, errors);
}

std::optional<SceneRecipe> DataLoader::LoadSceneText(std::string_view text, std::string_view shownName,
                                                     std::vector<std::string>& errors) {
  std::string readError;
  std::optional<Json> doc = ParseJsonText(text, shownName, readError);
  if (!doc) {
    errors.push_back(readError);
    return std::nullopt;
  }
  return CheckScene(*doc, std::string(shownName), errors);
}

std::optional<std::vector<std::string>> DataLoader::LoadBuildList(std::vector<std::string>& errors) {
  if (buildList_) return buildList_;
  const std::string shown = "build.json";
  std::string readError;
  std::optional<Json> doc = ReadJsonFile(root_ / shown, shown, readError);
  if (!doc) {
    errors.push_back(readError);
    return std::nullopt;
  }
  const std::size_t before = errors.size();
  auto error = [&](const std::string& ptr, const std::string& what) {
    errors.push_back(shown + ": " + (ptr.empty() ? "/" : ptr) + ": " + what);
  };
  std::vector<std::string> scenes;
  auto list = doc->is_object() ? doc->find("scenes") : doc->end();
  if (!doc->is_object() || list == doc->end()) {
    error("", "the build list holds {\"scenes\": [\"scenes/boot.json\", \"scenes/level01.json\", ...]}");
    return std::nullopt;
  }
  for (auto& [key, value] : doc->items())
    if (key != "scenes") error(JsonPointerKey("", key), "unknown key " + Quoted(key) + "; the build list takes: scenes");
  if (!list->is_array() || list->empty()) {
    error("/scenes", "expects a list of scene paths (index 0 is the boot scene), got " + DescribeJson(*list));
    return std::nullopt;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Json& e = (*list)[i];
    const std::string ptr = JsonPointerIndex("/scenes", i);
    if (!e.is_string()) {
      error(ptr, "expects a scene path such as \"scenes/level01.json\", got " + DescribeJson(e));
      continue;
    }
    const std::string path = e.get<std::string>();
    std::error_code ec;
    if (std::string problem = AssetPathProblem(path); !problem.empty()) error(ptr, "bad scene path \"" + path + "\": " + problem);
    else if (!fs::is_regular_file(root_ / path, ec)) error(ptr, "missing scene \"" + path + "\": there is no such file in assets/");
    scenes.push_back(path);
  }
  if (errors.size() != before) return std::nullopt;
  buildList_ = std::move(scenes);
  return buildList_;
}

std::optional<SceneRecipe> DataLoader::LoadSceneByIndex(int buildIndex, std::vector<std::string>& errors) {
  std::optional<std::vector<std::string>> list = LoadBuildList(errors);
  if (!list) return std::nullopt;
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list->size())) {
    errors.push_back("build.json: /scenes: there is no scene with build index " + std::to_string(buildIndex) +
                     "; the list has scenes 0 to " + std::to_string(list->size() - 1));
    return std::nullopt;
  }
  return LoadScene((*list)[static_cast<std::size_t>(buildIndex)], errors);
}

SceneProvider MakeSceneProvider(const fs::path& assetsRoot, const ComponentRegistry& registry) {
  auto loader = std::make_shared<DataLoader>(assetsRoot, registry);
  return [loader](int buildIndex, std::string& error) -> std::optional<SceneRecipe> {
    std::vector<std::string> errors;
    std::optional<SceneRecipe> recipe = loader->LoadSceneByIndex(buildIndex, errors);
    if (!recipe) {
      error.clear();
      for (const std::string& e : errors) error += (error.empty() ? "" : "\n") + e;
    }
    return recipe;
  };
}

std::vector<std::string> ValidateData(const fs::path& assetsRoot, const std::vector<std::string>& paths,
                                      const ComponentRegistry& registry, const GameDataChecks& game) {
  DataLoader loader(assetsRoot, registry);
  std::vector<std::string> errors;
  auto buildList = [&] {
    auto list = loader.LoadBuildList(errors);
    if (list && game.buildList) game.buildList(*list, errors);
    return list;
  };
  auto checkFile = [&](const std::string& rel) {
    if (rel == "build.json") {
      buildList();
      return;
    }
    for (const DataFileCheck& other : game.otherFiles)
      if (rel == other.file) {
        other.check(assetsRoot / rel, rel, errors);
        return;
      }
    if (fs::path(rel).extension() != ".json") {
      errors.push_back(rel + ": is not a scene, template, build list or settings file");
      return;
    }
    std::string readError;
    std::optional<Json> doc = ReadJsonFile(assetsRoot / rel, rel, readError);
    if (!doc) errors.push_back(readError);
    else if (doc->is_object() && doc->contains("objects")) loader.LoadScene(rel, errors);
    else loader.LoadTemplate(rel, errors);
  };
  if (paths.empty()) {
    if (auto list = buildList())
      for (const std::string& scene : *list) loader.LoadScene(scene, errors);
    std::vector<std::string> templates;
    std::error_code ec;
    const fs::path dir = assetsRoot / "templates";
    if (fs::is_directory(dir, ec))
      for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
          templates.push_back(it->path().lexically_relative(assetsRoot).generic_string());
    std::sort(templates.begin(), templates.end());
    for (const std::string& t : templates) loader.LoadTemplate(t, errors);
    for (const DataFileCheck& other : game.otherFiles) other.check(assetsRoot / other.file, other.file, errors);
  } else {
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(assetsRoot, ec);
    for (const std::string& given : paths) {
      // A path as typed on the command line, or one relative to assets/.
      std::string rel;
      if (fs::exists(given, ec)) {
        const fs::path inside = fs::weakly_canonical(given, ec).lexically_relative(root);
        if (inside.empty() || *inside.begin() == "..") {
          errors.push_back(given + ": is not inside the assets folder " + assetsRoot.string());
          continue;
        }
        rel = inside.generic_string();
      } else if (fs::exists(assetsRoot / given, ec)) {
        rel = given;
      } else {
        errors.push_back(given + ": no such file (looked in the working folder and in " + assetsRoot.string() + ")");
        continue;
      }
      checkFile(rel);
    }
  }
  // A bad template used by several scenes is one problem, not several.
  std::vector<std::string> unique;
  std::set<std::string> seen;
  for (std::string& e : errors)
    if (seen.insert(e).second) unique.push_back(std::move(e));
  return unique;
}

}  // namespace eng
