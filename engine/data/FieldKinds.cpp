/*
 * Reads, stores, dumps and describes component fields, with one struct of static functions for
 * each sort of field. Reading turns JSON into a FieldValue that names objects by node number,
 * reporting through the FileChecker and returning nothing when the value is bad. Storing later
 * puts that value into a live component, looking nodes up among the built objects, and dumping
 * goes from the live field back to JSON. The structs are gathered in kRules, which RulesOf indexes
 * by the kind's number, so lists can handle their elements through the same table, nested lists
 * included.
 */
#include "engine/data/FieldKinds.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/data/DataPaths.h"
#include "engine/data/DataTemplate.h"
#include "engine/data/FileChecker.h"
#include "engine/data/Registry.h"
#include "engine/data/Suggest.h"
#include "engine/data/TypeCatalog.h"

namespace eng {

namespace {

using Read = std::optional<FieldValue>;

// f.ptr carries no type and nothing here checks the cast: T has to be the very type that the
// field's kind stands for, as each struct below picks it.
template <class T>
T& Member(const FieldInfo& f) {
  return *static_cast<T*>(f.ptr);
}

// Values start here: the kind is set and the rest stays at FieldValue's defaults, which is also
// what the reference kinds return for null in the file.
FieldValue Blank(const FieldInfo& f) {
  FieldValue v;
  v.kind = f.kind;
  return v;
}

// ---- dumping helpers

// The shortest decimal that reads back as the same float: 0.1f dumps as 0.1, not 0.10000000149.
Json DumpNumber(float f) {
  // JSON has no infinity or NaN, so those become null; the next test also turns -0 into a plain 0.
  if (!std::isfinite(f)) return nullptr;
  if (f == 0.0f) return 0;
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  if (ec != std::errc()) return static_cast<double>(f);
  *end = '\0';
  const double d = std::strtod(buf, nullptr);
  // Whole values are written as integers, so 2.0f dumps as 2 and not 2.0. Below 1e15 the value
  // fits a long long and a double holds each whole number exactly, so the cast loses nothing.
  if (d == std::floor(d) && std::abs(d) < 1e15) return static_cast<long long>(d);
  return d;
}

Json DumpNumbers(const float* v, int n) {
  Json out = Json::array();
  for (int i = 0; i < n; ++i) out.push_back(DumpNumber(v[i]));
  return out;
}

// Without a namer the object's own name is written where its id belongs.
Json DumpObjectId(const SceneObject* o, const ObjectIdNamer& idOf) {
  if (!o) return nullptr;
  return idOf ? idOf(*o) : o->name();
}

std::vector<std::string> EnumNames(const FieldInfo& f) {
  std::vector<std::string> out;
  for (const EnumName& e : f.enumNames) out.emplace_back(e.name);
  return out;
}

// The node of a value that may be null or an id; nullopt once reported.
std::optional<int> ReadId(const FieldInfo& f, const Json& v, const std::string& ptr, FileChecker& in) {
  // Callers deal with a null reference before this; one that still gets here is answered like any
  // other non-string.
  if (!v.is_string()) return in.Expected(f, v, ptr);
  return in.Resolve(v.get<std::string>(), ptr);
}

// ---- one entry per kind

struct BoolKind {
  static std::string Expects(const FieldInfo&, const TypeNamer&) { return "true or false"; }
  static std::string Noun(const FieldInfo&, const TypeNamer&) { return "true/false values"; }
  static Read ReadValue(const FieldInfo& f, const Json& v, const std::string& ptr, FileChecker& in) {
    if (!v.is_boolean()) return in.Expected(f, v, ptr);
    FieldValue out = Blank(f);
    out.boolean = v.get<bool>();
    return out;
  }
  static void Store(const FieldInfo& f, const FieldValue& v, const BuiltObjects&) { Member<bool>(f) = v.boolean; }
  static Json Dump(const FieldInfo& f, const ObjectIdNamer&) { return Member<bool>(f); }
  static FieldValue Value(const FieldInfo& f) {
    FieldValue out = Blank(f);
    out.boolean = Member<bool>(f);
    return out;
  }
  static constexpr bool (*kLeftEmpty)(const FieldValue&) = nullptr;
};

struct IntKind {
  static std::string Expects(const FieldInfo& f, const TypeNamer&) { return "a whole number" + RangeText(f.range); }
  static std::string Noun(const FieldInfo&, const TypeNamer&) { return "whole numbers"; }
  static Read ReadValue(const FieldInfo& f, const Json& v, const std::string& ptr, FileChecker& in) {
    const std::optional<int> i = JsonInt(v);
    // A value that gives no integer and an integer outside the range end in the same message,
    // since Expects names both the type and the range.
    if (!i || !f.range.Holds(*i)) return in.Expected(f, v, ptr);
    FieldValue out = Blank(f);
    out.integer = *i;
    return out;
  }
  static void Store(const FieldInfo& f, const FieldValue& v, const BuiltObjects&) { Member<int>(f) = v.integer; }
  static Json Dump(const FieldInfo& f, const ObjectIdNamer&) { return Member<int>(f); }
  static FieldValue Value(const FieldInfo& f) {
    FieldValue out = Blank(f);
    out.integer = Member<int>(f);
    return out;
  }
  static constexpr bool (*kLeftEmpty)(const FieldValue&) = nullptr;
};

struct FloatKind {
  static std::string Expects(const FieldInfo& f, const TypeNamer&) { return "a number" + RangeText(f.range); }
  static std::string Noun(const FieldInfo&, const TypeNamer&) { return "numbers"; }
  static Read ReadValue(const FieldInfo& f, const Json& v, const std::string& ptr, FileChecker& in) {
    bool reported = false;
    const std::optional<float> x = in.Number(v, ptr, reported);
    // Number sets reported when it has already given a message; adding Expected on top would
    // report one value twice.
    if (reported) return std::nullopt;
    if (!x || !f.range.Holds(*x)) return in.Expected(f, v, ptr);
    FieldValue out = Blank(f);
    out.number = *x;
    return out;
  }
  static void Store(const FieldInfo& f, const FieldValue& v, const BuiltObjects&) { Member<float>(f) = v.number; }
  static Json Dump(const FieldInfo& f, const ObjectIdNamer&) { return DumpNumber(Member<float>(f)); }
  static FieldValue Value(const FieldInfo& f) {
    FieldValue out = Blank(f);
    out.number = Member<float>(f);
    return out;
  }
  static constexpr bool (*kLeftEmpty)(const FieldValue&) = nullptr;
};

struct StringKind {
  static std::string Expects(const FieldInfo&, const TypeNamer&) { return "a string"; }
  static std::string Noun(const FieldInfo&, const TypeNamer&) { return "strings"; }
  static Read ReadValue(const FieldInfo& f, const Json& v, const std::string& ptr, FileChecker& in) {
    if (!v.is_string()) return in.Expected(f, v, ptr);
    FieldValue out = Blank(f);
    out.text = v.get<std::string>();
    return out;
  }
  static void Store(const FieldInfo& f, const FieldValue& v, const BuiltObjects&) { Member<std::string>(f) = v.text; }
  static Json Dump(const FieldInfo& f, const ObjectIdNamer&) { return Member<std::string>(f); }
  static FieldValue Value(const FieldInfo& f) {
    FieldValue out = Blank(f);
    out.text = Member<std::string>(f);
    return out;
  }
  static constexpr bool (*kLeftEmpty)(const FieldValue&) = nullptr;
};

// Vec2, Vec3 and Vec4: N numbers, each within the field's range.
template <int N>
struct VecKind {
  using V = glm::vec<N, float>;
  // Indexed by N, so the unused places for 0 and 1 are blank.
  static constexpr const char* kNames[] = {"", "", "[x, y]", "[x, y, z]", "[x, y, z, w]"};
  static std::string Expects(const FieldInfo& f, const TypeNamer&) {
    const std::string range = RangeText(f.range);
    return "a list of " + std::to_string(N) + " numbers " + kNames[N] + (range.empty() ? "" : ", each" + range);
  }
  static std::string Noun(const FieldInfo&, const TypeNamer&) {
    return N == 2 ? std::string(kNames[N]) + " pairs" : std::string(kNames[N]) + " vectors";
  }
  static Read ReadValue(const FieldInfo& f, const Json& v, const std::string& ptr, FileChecker& in) {
    bool reported = false;
    auto nums = in.Numbers(v, ptr, N, N, reported);
    if (reported) return std::nullopt;
    if (!nums) return in.Expected(f, v, ptr);
    FieldValue out = Blank(f);
    bool good = true;
    // Goes on after a bad component so that each gets its own message: with a range of 0 to 10,
    // [20, 5, -1] is reported at index 0 and at index 2, and the value is then dropped.
    for (int i = 0; i < N; ++i) {
      const float x = (*nums)[static_cast<std::size_t>(i)];
      if (!f.range.Holds(x)) {
        const auto at = static_cast<std::size_t>(i);
        in.Error(JsonPointerIndex(ptr, at), "expects a number" + RangeText(f.range) + ", got " + DescribeJson(v[at]));
        good = false;
      }
      out.vec[i] = x;
    }
    if (!good) return std::nullopt;
    return out;
  }
  // FieldValue keeps four floats whatever the size; V(v.vec) takes the first N of them.
  static void Store(const FieldInfo& f, const FieldValue& v, const BuiltObjects&) { Member<V>(f) = V(v.vec); }
  static Json Dump(const FieldInfo& f, const ObjectIdNamer&) { return DumpNumbers(&Member<V>(f).x, N); }
  static FieldValue Value(const FieldInfo& f) {
    FieldValue out = Blank(f);
    for (int i = 0; i < N; ++i) out.vec[i] = Member<V>(f)[i];
    return out;
  }
  static constexpr bool (*kLeftEmpty)(const FieldValue&) = nullptr;
};

struct ColorKind {
  static std::string Expects(const FieldInfo&, const TypeNamer&) {
    return "a colour: \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] from 0 to 1";
  }
  static std::string Noun(const FieldInfo&, const TypeNamer&) { return "colours (\"#RRGGBB\" or [r, g, b, a])"; }
  // Takes 7 or 9 characters, '#' included, and leaves out untouched unless all the digits are
  // good.
  static bool ParseHex(const std::string& s, Vec4& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    float c[4] = {0, 0, 0, 1};
    // i steps over pairs of digits and i / 2 is the channel; the digits sit at i + 1 and i + 2,
    // past the '#'. "#FF8000" gives 255, 128 and 0, thus 1, about 0.502 and 0, with alpha left at
    // 1.
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
      int v = 0;
      for (std::size_t k = 1; k <= 2; ++k) {
        const char ch = s[i + k];
        int d;
        if (ch >= '0' && ch <= '9')
          d = ch - '0';
        else if (ch >= 'a' && ch <= 'f')
          d = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F')
          d = ch - 'A' + 10;
        else
          return false;
        v = v * 16 + d;
      }
      c[i / 2] = static_cast<float>(v) / 255.0f;
    }
    out = Vec4(c[0], c[1], c[2], c[3]);
    return true;
  }
  static Read ReadValue(const FieldInfo& f, const Json& v, const std::string& ptr, FileChecker& in) {
    FieldValue out = Blank(f);
    if (v.is_string()) {
      if (!ParseHex(v.get<std::string>(), out.vec)) return in.Expected(f, v, ptr);
      return out;
    }
    bool reported = false;
    auto nums = in.Numbers(v, ptr, 3, 4, reported);
    if (reported) return std::nullopt;
    if (!nums) return in.Expected(f, v, ptr);
    out.vec = Vec4((*nums)[0], (*nums)[1], (*nums)[2], nums->size() == 4 ? (*nums)[3] : 1.0f);
    // Looks at the numbers as given, so three or four are covered alike. It returns at the first
    // bad one because the message already shows the whole list.
    for (float c : *nums)
      if (c < 0.0f || c > 1.0f) {
        in.Error(ptr, "colour components go from 0 to 1, got " + v.dump() + "; for 0-255 values write \"#RRGGBB\"");
        return std::nullopt;
      }
    return out;
  }
  static void Store(const FieldInfo& f, const FieldValue& v, const BuiltObjects&) { Member<Vec4>(f) = v.vec; }
  // "#RRGGBB[AA]" when every channel is a whole step of 1/255, else [r, g, b, a].
  static Json Dump(const FieldInfo& f, const ObjectIdNamer&) {
    const Vec4& c = Member<Vec4>(f);
    int bytes[4];
    bool exact = true;
    for (int i = 0; i < 4; ++i) {
      // 0.5 scales to 127.5 and rounds to 128, half a step off, so that colour is dumped as
      // numbers; 128/255 lands on 128 within the tolerance and can be written as hex. Bytes
      // outside 0 to 255 also force numbers, which keeps each hex pair at two digits.
      const float scaled = c[i] * 255.0f;
      bytes[i] = static_cast<int>(std::lround(scaled));
      if (std::abs(scaled - static_cast<float>(bytes[i])) > 1e-3f || bytes[i] < 0 || bytes[i] > 255) exact = false;
    }
    if (!exact) return DumpNumbers(&c.x, 4);
    char buf[10];
    // Full alpha is left out, as ParseHex fills in 1 when there are only six digits.
    if (bytes[3] == 255)
      std::snprintf(buf, sizeof buf, "#%02X%02X%02X", bytes[0], bytes[1], bytes[2]);
    else
      std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", bytes[0], bytes[1], bytes[2], bytes[3]);
    return std::string(buf);
  }
  static FieldValue Value(const FieldInfo& f) {
    FieldValue out = Blank(f);
    out.vec = Member<Vec4>(f);
    return out;
  }
  static constexpr bool (*kLeftEmpty)(const FieldValue&) = nullptr;
};

struct RotationKind {
  static std::string Expects(const FieldInfo&, const TypeNamer&) { return "Euler angles in degrees [x, y, z]"; }
  static std::string Noun(const FieldInfo&, const TypeNamer&) { return "rotations [x, y, z] in degrees"; }
  static Read ReadValue(const FieldInfo& f, const Json& v, const std::string& ptr, FileChecker& in) {
    bool reported = false;
    auto nums = in.Numbers(v, ptr, 3, 3, reported);
    if (reported) return std::nullopt;
    if (!nums) return in.Expected(f, v, ptr);
    FieldValue out = Blank(f);
    out.rotation = Euler((*nums)[0], (*nums)[1], (*nums)[2]);
    return out;
  }
  static void Store(const FieldInfo& f, const FieldValue& v, const BuiltObjects&) { Member<Quat>(f) = v.rotation; }
  // Euler degrees, rounded past anything a person would type.
  static Json Dump(const FieldInfo& f, const ObjectIdNamer&) {
    // ToEuler may answer with other angles than the file had, since several sets of angles
    // describe one rotation.
    Vec3 e = ToEuler(Member<Quat>(f));
    // 44.99999 becomes 45000 after scaling and rounding, then 45. A tiny negative angle becomes -0
    // here, which DumpNumber writes as 0.
    for (int i = 0; i < 3; ++i) e[i] = std::round(e[i] * 1000.0f) / 1000.0f;
    return DumpNumbers(&e.x, 3);
  }
  static FieldValue Value(const FieldInfo& f) {
    FieldValue out = Blank(f);
    out.rotation = Member<Quat>(f);
    return out;
  }
  static constexpr bool (*kLeftEmpty)(const FieldValue&) = nullptr;
};

struct EnumKind {
  static std::string Expects(const FieldInfo& f, const TypeNamer&) {
    return "one of " + JoinNames(EnumNames(f), 64) + " (names are case-sensitive)";
  }
  static std::string Noun(const FieldInfo& f, const TypeNamer&) {
    return "names (" + JoinNames(EnumNames(f), 64) + ")";
  }
  static Read ReadValue(const FieldInfo& f, const Json& v, const std::string& ptr, FileChecker& in) {
    if (!v.is_string()) return in.Expected(f, v, ptr);
    const std::string name = v.get<std::string>();
    // Names are matched exactly; what is kept is the number, which Store hands to the field
    // through setEnum.
    for (const EnumName& e : f.enumNames)
      if (name == e.name) {
        FieldValue out = Blank(f);
        out.integer = e.value;
        return out;
      }
    return in.Expected(f, v, ptr, DidYouMean(name, EnumNames(f)));
  }
  static void Store(const FieldInfo& f, const FieldValue& v, const BuiltObjects&) { f.setEnum(v.integer); }
  static Json Dump(const FieldInfo& f, const ObjectIdNamer&) {
    const int value = f.getEnum();
    // When two names share a value, the first declared is written, and it reads back as the same
    // value.
    for (const EnumName& e : f.enumNames)
      if (e.value == value) return e.name;
    return value;  // not a declared name: keep the number so nothing is lost
  }
  static FieldValue Value(const FieldInfo& f) {
    FieldValue out = Blank(f);
    out.integer = f.getEnum();
    return out;
  }
  static constexpr bool (*kLeftEmpty)(const FieldValue&) = nullptr;
};

// The left-empty test of object and component references: a node below 0 means that nothing is
// referred to.
bool NoNode(const FieldValue& v) { return v.node < 0; }

// Ref<SceneObject> and Ref<Transform>: an object id.
template <bool kTransform>
struct ObjectKind {
  static std::string Expects(const FieldInfo&, const TypeNamer&) { return "an object id (a string) or null"; }
  static std::string Noun(const FieldInfo&, const TypeNamer&) { return "object ids"; }
  static Read ReadValue(const FieldInfo& f, const Json& v, const std::string& ptr, FileChecker& in) {
    FieldValue out = Blank(f);
    if (v.is_null()) return out;
    const std::optional<int> node = ReadId(f, v, ptr, in);
    if (!node) return std::nullopt;
    out.node = *node;
    return out;
  }
  // Finds the object by its node number, so the objects must already be in built. Without an
  // object the Ref is set to null, which also clears whatever the field held by default.
  static void Store(const FieldInfo& f, const FieldValue& v, const BuiltObjects& built) {
    SceneObject* o = built.Object(v.node);
    if constexpr (kTransform)
      Member<Ref<Transform>>(f) = o ? &o->transform() : nullptr;
    else
      Member<Ref<SceneObject>>(f) = o;
  }
  static Json Dump(const FieldInfo& f, const ObjectIdNamer& idOf) {
    if constexpr (kTransform) {
      Transform* t = Member<Ref<Transform>>(f).Get();
      return DumpObjectId(t ? &t->object() : nullptr, idOf);
    } else {
      return DumpObjectId(Member<Ref<SceneObject>>(f).Get(), idOf);
    }
  }
  // A live Ref leads to an object and not to a node of a blueprint, so there is no number to give
  // and the value has only its kind.
  static FieldValue Value(const FieldInfo& f) { return Blank(f); }
  static constexpr bool (*kLeftEmpty)(const FieldValue&) = &NoNode;
};

// Ref<SomeComponent>: the id of an object; its first component of that type.
// A component: the id of its object, whose first component of the field's type is taken, or
// {"object": id, "type": "Name"} for another one, when an object carries several that fit
// (the main camera's run, board and battle behaviours).
struct ComponentKind {
  static std::string Expects(const FieldInfo& f, const TypeNamer& typeName) {
    return "the id of an object with a " + typeName(*f.target) +
           " component, {\"object\": id, \"type\": \"Name\"}, or null";
  }
  static std::string Noun(const FieldInfo& f, const TypeNamer& typeName) {
    return "ids of objects with a " + typeName(*f.target) + " component";
  }
  // The plain form takes the first component whose prototype fits the field, the named form the
  // first of that type name. With components Mesh and Lamp on "gate" and a field for Lamp, "gate"
  // skips index 0 and keeps component 1, while {"object": "gate", "type": "Mesh"} is an error at
  // /type because Mesh does not fit.
  static Read ReadValue(const FieldInfo& f, const Json& v, const std::string& ptr, FileChecker& in) {
    FieldValue out = Blank(f);
    if (v.is_null()) return out;
    const bool named = v.is_object();
    // Exactly the two keys are taken, so a misspelt or extra one gets the Expected message instead
    // of being passed over.
    if (named && !(v.size() == 2 && v.contains("object") && v.contains("type") && v["type"].is_string()))
      return in.Expected(f, v, ptr);
    const Json& id = named ? v["object"] : v;
    const std::optional<int> node = ReadId(f, id, named ? ptr + "/object" : ptr, in);
    if (!node || in.IsStandIn(*node)) return std::nullopt;
    const std::string wanted = named ? v["type"].get<std::string>() : std::string();
    const auto& comps = in.Node(*node).components;
    for (std::size_t c = 0; c < comps.size(); ++c) {
      if (named && comps[c].type != wanted) continue;
      // setComponent both tests and writes: it returns whether the type fits, and on success the
      // field holds the prototype's pointer, hence the reset that follows.
      if (f.setComponent(in.types().Prototype(comps[c].type))) {
        f.setComponent(nullptr);  // the prototype only answers whether the type fits
        out.node = *node;
        out.component = static_cast<int>(c);
        return out;
      }
      // Reached when the named type was found but does not fit; a second one of that type would
      // not fit either, so the search stops.
      if (named) {
        in.Error(ptr + "/type", wanted + " is not a " + in.typeName()(*f.target) + " component");
        return std::nullopt;
      }
    }
    // By now id is known to be a string, as ReadId refuses anything else, so the get below cannot
    // throw.
    std::vector<std::string> has;
    for (auto& c : comps) has.push_back(c.type);
    in.Error(named ? ptr + "/type" : ptr, "object " + Quoted(id.get<std::string>()) + " has no " +
                                              (named ? wanted : in.typeName()(*f.target)) +
                                              " component (it has: " + JoinNames(has) + ")");
    return std::nullopt;
  }
  static void Store(const FieldInfo& f, const FieldValue& v, const BuiltObjects& built) {
    // False means the built component is not of the field's type. Throwing stops the build there;
    // going on would leave the field without the reference the file asked for.
    if (!f.setComponent(built.ComponentOf(v.node, v.component)))
      throw std::runtime_error("a reference no longer matches its field's type");
  }
  static Json Dump(const FieldInfo& f, const ObjectIdNamer& idOf) {
    Component* c = f.getComponent();
    if (!c) return DumpObjectId(nullptr, idOf);
    // The plain id reads back as the object's first component that fits; name any other.
    for (const auto& first : c->object().components())
      if (f.setComponent(first.get())) {
        // The test has written a component into the live field, perhaps not the one it held, so c
        // is put back before returning; dumping must leave the field as it was.
        f.setComponent(c);
        if (first.get() == c) return DumpObjectId(&c->object(), idOf);
        // Components are registered under their class's own name.
        std::string type = c->TypeName();
        // "eng::Lamp" becomes "Lamp"; a name without "::" is kept whole.
        if (const auto colons = type.rfind("::"); colons != std::string::npos) type.erase(0, colons + 2);
        return Json{{"object", DumpObjectId(&c->object(), idOf)}, {"type", type}};
      }
    return DumpObjectId(&c->object(), idOf);
  }
  static FieldValue Value(const FieldInfo& f) { return Blank(f); }
  static constexpr bool (*kLeftEmpty)(const FieldValue&) = &NoNode;
};

struct TemplateKind {
  static std::string Expects(const FieldInfo&, const TypeNamer&) {
    return "a template path such as \"templates/name.json\", or null";
  }
  static std::string Noun(const FieldInfo&, const TypeNamer&) { return "template paths"; }
  static Read ReadValue(const FieldInfo& f, const Json& v, const std::string& ptr, FileChecker& in) {
    FieldValue out = Blank(f);
    if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) return out;
    if (!v.is_string()) return in.Expected(f, v, ptr);
    std::shared_ptr<const DataTemplate> t = in.FieldTemplate(v.get<std::string>(), ptr);
    if (!t) return std::nullopt;
    // A template still being read may be named by its own file. Holding it with a shared pointer
    // there would make its blueprint own the template that owns the blueprint, and neither would
    // ever be freed, so it is kept weakly and locked in Store.
    if (t->ready())
      out.templ = std::move(t);
    else
      out.pendingTempl = t;
    return out;
  }
  static void Store(const FieldInfo& f, const FieldValue& v, const BuiltObjects&) {
    // If the weakly held template is gone by now, lock gives null and the field ends up empty.
    Member<TemplateRef>(f) = v.templ ? v.templ : v.pendingTempl.lock();
  }
  static Json Dump(const FieldInfo& f, const ObjectIdNamer&) {
    const TemplateRef& t = Member<TemplateRef>(f);
    return t ? Json(t->path()) : Json(nullptr);
  }
  static FieldValue Value(const FieldInfo& f) {
    FieldValue out = Blank(f);
    out.templ = Member<TemplateRef>(f);
    return out;
  }
  // Both places have to be looked at, or a field naming a template that is still being read would
  // count as empty.
  static bool LeftEmpty(const FieldValue& v) { return !v.templ && v.pendingTempl.expired(); }
  static constexpr bool (*kLeftEmpty)(const FieldValue&) = &LeftEmpty;
};

struct CurveKind {
  static std::string Expects(const FieldInfo&, const TypeNamer&) {
    return "a curve: a list of keys {\"time\": t, \"value\": v, \"in\": slope, \"out\": slope}";
  }
  static std::string Noun(const FieldInfo&, const TypeNamer&) { return "curves"; }
  static Read ReadValue(const FieldInfo& f, const Json& v, const std::string& ptr, FileChecker& in) {
    if (!v.is_array()) return in.Expected(f, v, ptr);
    FieldValue out = Blank(f);
    // Errors are counted instead of ending the read, so that one pass reports on all the keys; at
    // the end any new error drops the whole curve, including keys already added.
    const std::size_t before = in.errorCount();
    for (std::size_t i = 0; i < v.size(); ++i) {
      const Json& k = v[i];
      const std::string kp = JsonPointerIndex(ptr, i);
      if (!k.is_object()) {
        in.Error(kp,
                 "expects a key {\"time\": t, \"value\": v, \"in\": slope, \"out\": slope}, got " + DescribeJson(k));
        continue;
      }
      in.CheckKeys(k, kp, {"time", "value", "in", "out"}, "a curve key");
      Keyframe key;
      // Fills one number of the key. A missing "in" or "out" leaves Keyframe's default, while a
      // missing "time" or "value" is an error; a value that Number has already reported gets no
      // second message.
      auto number = [&](const char* name, float& into, bool required) {
        auto it = k.find(name);
        if (it == k.end()) {
          if (required) in.Error(kp, std::string("a curve key needs \"") + name + "\"");
          return;
        }
        const std::string p = JsonPointerKey(kp, name);
        bool reported = false;
        const std::optional<float> x = in.Number(*it, p, reported);
        if (x)
          into = *x;
        else if (!reported)
          in.Error(p, "expects a number, got " + DescribeJson(*it));
      };
      number("time", key.time, true);
      number("value", key.value, true);
      number("in", key.inTangent, false);
      number("out", key.outTangent, false);
      out.keys.push_back(key);
    }
    if (in.errorCount() != before) return std::nullopt;
    return out;
  }
  static void Store(const FieldInfo& f, const FieldValue& v, const BuiltObjects&) { Member<Curve>(f).SetKeys(v.keys); }
  static Json Dump(const FieldInfo& f, const ObjectIdNamer&) {
    Json keys = Json::array();
    for (const Keyframe& k : Member<Curve>(f).keys())
      keys.push_back({{"time", DumpNumber(k.time)},
                      {"value", DumpNumber(k.value)},
                      {"in", DumpNumber(k.inTangent)},
                      {"out", DumpNumber(k.outTangent)}});
    return keys;
  }
  static FieldValue Value(const FieldInfo& f) {
    FieldValue out = Blank(f);
    out.keys = Member<Curve>(f).keys();
    return out;
  }
  static constexpr bool (*kLeftEmpty)(const FieldValue&) = nullptr;
};

struct PictureKind {
  static std::string Expects(const FieldInfo&, const TypeNamer&) {
    return "a picture path such as \"pictures/name.png\", or null";
  }
  static std::string Noun(const FieldInfo&, const TypeNamer&) { return "picture paths"; }
  static Read ReadValue(const FieldInfo& f, const Json& v, const std::string& ptr, FileChecker& in) {
    FieldValue out = Blank(f);
    if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) return out;
    if (!v.is_string()) return in.Expected(f, v, ptr);
    out.text = v.get<std::string>();
    const std::string shown = PrintableText(out.text);
    // The text is checked before it is joined to the assets folder: joining an absolute path would
    // replace the folder, and ".." would lead out of it.
    if (std::string problem = AssetPathProblem(out.text); !problem.empty()) {
      in.Error(ptr, "bad picture path \"" + shown + "\": " + problem);
      return std::nullopt;
    }
    // Comes before the look at the disk, so that a picture that is missing is noted as well.
    in.DependsOn(out.text);
    bool missing = false;
    if (std::string problem = RegularFileProblem(in.assetsRoot() / out.text, &missing); !problem.empty()) {
      in.Error(ptr, missing ? "missing picture \"" + shown + "\": there is no such file in assets/"
                            : "bad picture \"" + shown + "\": " + problem);
      return std::nullopt;
    }
    return out;
  }
  static void Store(const FieldInfo& f, const FieldValue& v, const BuiltObjects&) { Member<Picture>(f).path = v.text; }
  static Json Dump(const FieldInfo& f, const ObjectIdNamer&) {
    const Picture& p = Member<Picture>(f);
    return p.empty() ? Json(nullptr) : Json(p.path);
  }
  static FieldValue Value(const FieldInfo& f) {
    FieldValue out = Blank(f);
    out.text = Member<Picture>(f).path;
    return out;
  }
  static constexpr bool (*kLeftEmpty)(const FieldValue&) = nullptr;
};

struct ActionKind {
  static std::string Expects(const FieldInfo&, const TypeNamer&) {
    return "an action {\"target\": object id, \"action\": \"Name\"}, or null";
  }
  static std::string Noun(const FieldInfo&, const TypeNamer&) {
    return "actions {\"target\": id, \"action\": \"Name\"}";
  }
  // Binds to the first component on the target that has the action. If Door offers Open and Close
  // and Lamp, next to it, offers TurnOn, "TurnOn" gives component 1; "Opn" matches neither, and
  // the message lists Close, Open and TurnOn.
  static Read ReadValue(const FieldInfo& f, const Json& v, const std::string& ptr, FileChecker& in) {
    FieldValue out = Blank(f);
    if (v.is_null()) return out;
    // Only presence is tested here; the types are checked below, each with its own path, so a bad
    // target and a bad action are both reported in one go.
    if (!v.is_object() || !v.contains("target") || !v.contains("action")) return in.Expected(f, v, ptr);
    const std::size_t before = in.errorCount();
    in.CheckKeys(v, ptr, {"target", "action"}, "an action");
    const Json& target = v["target"];
    const Json& action = v["action"];
    if (!target.is_string())
      in.Error(JsonPointerKey(ptr, "target"), "expects an object id, got " + DescribeJson(target));
    if (!action.is_string())
      in.Error(JsonPointerKey(ptr, "action"), "expects an action name, got " + DescribeJson(action));
    if (in.errorCount() != before) return std::nullopt;
    const std::string id = target.get<std::string>();
    const std::optional<int> node = in.Resolve(id, JsonPointerKey(ptr, "target"));
    if (!node || in.IsStandIn(*node)) return std::nullopt;
    out.text = action.get<std::string>();
    const auto& comps = in.Node(*node).components;
    // A set, so a name that two components share is listed once, and the names come out sorted.
    std::set<std::string> offered;
    for (std::size_t c = 0; c < comps.size(); ++c) {
      Component* proto = in.types().Prototype(comps[c].type);
      if (in.registry().HasAction(*proto, out.text)) {
        out.node = *node;
        out.component = static_cast<int>(c);
        return out;
      }
      for (auto& name : in.registry().ActionNames(*proto)) offered.insert(name);
    }
    const std::vector<std::string> names(offered.begin(), offered.end());
    in.Error(JsonPointerKey(ptr, "action"), "unknown action " + Quoted(out.text) + " on object " + Quoted(id) +
                                                DidYouMean(out.text, names) +
                                                (names.empty() ? "; its components have no actions"
                                                               : "; its components' actions are: " + JoinNames(names)));
    return std::nullopt;
  }
  static void Store(const FieldInfo& f, const FieldValue& v, const BuiltObjects& built) {
    Member<ActionBinding>(f) = ActionBinding{built.ComponentOf(v.node, v.component), v.text, built.registry};
  }
  static Json Dump(const FieldInfo& f, const ObjectIdNamer& idOf) {
    const ActionBinding& a = Member<ActionBinding>(f);
    Component* target = a.target.Get();
    // A binding whose component is gone or was never set is written as null.
    if (!target) return nullptr;
    return {{"target", DumpObjectId(&target->object(), idOf)}, {"action", a.action}};
  }
  static FieldValue Value(const FieldInfo& f) { return Blank(f); }
  static constexpr bool (*kLeftEmpty)(const FieldValue&) = nullptr;
};

struct ListKind {
  static std::string Expects(const FieldInfo& f, const TypeNamer& typeName) {
    // The wording depends on the element, for enums even on its declared names, so an actual
    // element is needed and ElementOf may have to add one.
    const FieldInfo element = ElementOf(f);
    return "a list of " + RulesOf(element.kind).noun(element, typeName);
  }
  static std::string Noun(const FieldInfo& f, const TypeNamer& typeName) {
    const FieldInfo element = ElementOf(f);
    return "lists of " + RulesOf(element.kind).noun(element, typeName);
  }
  static Read ReadValue(const FieldInfo& f, const Json& v, const std::string& ptr, FileChecker& in) {
    if (!v.is_array()) return in.Expected(f, v, ptr);
    FieldValue out = Blank(f);
    const FieldInfo element = ElementOf(f);
    // A bad element does not end the loop, so the ones after it are still read and checked. The
    // list is then dropped as a whole, since leaving out only the bad ones would shift the indices
    // of the rest.
    bool good = true;
    for (std::size_t i = 0; i < v.size(); ++i) {
      std::optional<FieldValue> e = in.Read(element, v[i], JsonPointerIndex(ptr, i));
      if (e)
        out.list.push_back(std::move(*e));
      else
        good = false;
    }
    if (!good) return std::nullopt;
    return out;
  }
  static void Store(const FieldInfo& f, const FieldValue& v, const BuiltObjects& built) {
    // Resize before taking elements: each FieldInfo from element(i) refers into the list, and a
    // later change of size could leave it pointing at nothing. An empty value clears the entries
    // the field had by default.
    f.resize(v.list.size());
    for (std::size_t i = 0; i < v.list.size(); ++i) {
      const FieldInfo element = f.element(i);
      RulesOf(element.kind).store(element, v.list[i], built);
    }
  }
  static Json Dump(const FieldInfo& f, const ObjectIdNamer& idOf) {
    Json list = Json::array();
    for (std::size_t i = 0, n = f.size(); i < n; ++i) {
      const FieldInfo element = f.element(i);
      // Goes through the table, so a list of lists comes back here for each inner list; empty
      // references are written as null and keep their place.
      list.push_back(RulesOf(element.kind).dump(element, idOf));
    }
    return list;
  }
  static FieldValue Value(const FieldInfo& f) {
    FieldValue out = Blank(f);
    for (std::size_t i = 0, n = f.size(); i < n; ++i) {
      const FieldInfo element = f.element(i);
      out.list.push_back(RulesOf(element.kind).value(element));
    }
    return out;
  }
  static constexpr bool (*kLeftEmpty)(const FieldValue&) = nullptr;
};

// Makes a table row from a kind's struct. A new kind needs all seven members, kLeftEmpty included,
// or this does not compile.
template <class K>
constexpr FieldKindRules Entry(FieldKind kind) {
  return {kind, &K::Expects, &K::Noun, &K::ReadValue, &K::Store, &K::Dump, &K::Value, K::kLeftEmpty};
}

constexpr std::array<FieldKindRules, kFieldKindCount> kRules = {
    Entry<BoolKind>(FieldKind::Bool),
    Entry<IntKind>(FieldKind::Int),
    Entry<FloatKind>(FieldKind::Float),
    Entry<StringKind>(FieldKind::String),
    Entry<VecKind<2>>(FieldKind::Vec2),
    Entry<VecKind<3>>(FieldKind::Vec3),
    Entry<VecKind<4>>(FieldKind::Vec4),
    Entry<ColorKind>(FieldKind::Color),
    Entry<RotationKind>(FieldKind::Rotation),
    Entry<EnumKind>(FieldKind::Enum),
    Entry<ObjectKind<false>>(FieldKind::ObjectRef),
    Entry<ObjectKind<true>>(FieldKind::TransformRef),
    Entry<ComponentKind>(FieldKind::ComponentRef),
    Entry<TemplateKind>(FieldKind::Template),
    Entry<CurveKind>(FieldKind::Curve),
    Entry<PictureKind>(FieldKind::Picture),
    Entry<ActionKind>(FieldKind::Action),
    Entry<ListKind>(FieldKind::List),
};

// RulesOf uses the kind's number as the index. Two rows swapped would read, say, Vec2 fields with
// the functions for Vec3, and a row left out in the middle would shift those after it. Either
// makes this false and stops the compile.
constexpr bool InKindOrder() {
  for (std::size_t i = 0; i < kRules.size(); ++i)
    if (static_cast<std::size_t>(kRules[i].kind) != i) return false;
  return true;
}
static_assert(InKindOrder(), "the rules are listed in FieldKind order, one entry per kind");

}  // namespace

const FieldKindRules& RulesOf(FieldKind kind) { return kRules[static_cast<std::size_t>(kind)]; }

// An empty list has no element to describe, so one is made first. This changes the list behind the
// FieldInfo, which then keeps one default element until Store or another resize sets its size.
FieldInfo ElementOf(const FieldInfo& list) {
  if (list.size() == 0) list.resize(1);
  return list.element(0);
}

}  // namespace eng
