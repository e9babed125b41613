#pragma once
// Field reflection: each component lists its editor-set fields once, in
//   void Fields(FieldVisitor& v) override { v.Field("_maxSpeed", _maxSpeed); ... }
// and the same list serves loading, validation and dumping. Two additions on one line:
//   v.Field("_joy", _joy, eng::Required);                 // a scene must fill this reference
//   v.Field("_size", _size, eng::FieldRange{0.01, 1e4});  // numbers (each of a vector's too)
// A required reference left empty (absent or null) refuses the scene at load and in
// --validate; filling it in a template or by an override is enough.
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/math/Curve.h"
#include "engine/math/Math.h"

namespace eng {

class ComponentRegistry;

// A picture (UI image, portrait), by path relative to assets/. Drawn by the renderer.
struct Picture {
  std::string path;
  bool empty() const { return path.empty(); }
  friend bool operator==(const Picture&, const Picture&) = default;
};

// A press bound in data to a registered action of a component: {"target": id, "action": "LoadLevel"}.
// `registry` is the one the action is run through: the loader's that checked the binding.
struct ActionBinding {
  Ref<Component> target;
  std::string action;
  const ComponentRegistry* registry = nullptr;
};

// Each kind's rules (what it takes, how it reads, stores and dumps) are one entry in
// FieldKinds.cpp; List stays last.
enum class FieldKind {
  Bool,
  Int,
  Float,
  String,
  Vec2,
  Vec3,
  Vec4,
  Color,
  Rotation,
  Enum,
  ObjectRef,
  TransformRef,
  ComponentRef,
  Template,
  Curve,
  Picture,
  Action,
  List,
};
inline constexpr std::size_t kFieldKindCount = static_cast<std::size_t>(FieldKind::List) + 1;

struct EnumName {
  const char* name;
  int value;
};

// The values a number field takes (for a vector, each of its numbers): data outside them is
// refused when loaded or checked, so a component can rely on them without clamping.
struct FieldRange {
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  bool whole = false;  // a float that names something counted (a layer): whole numbers only
  // A float is compared as a float, so a bound and a value written alike agree.
  bool Holds(float x) const {
    return x >= static_cast<float>(min) && x <= static_cast<float>(max) && (!whole || x == std::floor(x));
  }
  bool Holds(int x) const { return x >= min && x <= max; }
};

// Marks a reference field that a scene must fill: v.Field("_joy", _joy, eng::Required).
struct RequiredField {};
inline constexpr RequiredField Required{};

// Ranges the engine's own components share. A length past 10000 units has crashed or hung
// the navmesh bake and leaves physics and drawing without precision; one that cannot be
// zero (a radius, a cell) starts at 0.001.
inline constexpr FieldRange kLengthRange{0.0, 10000.0};
inline constexpr FieldRange kPositiveLengthRange{0.001, 10000.0};
// A physics layer, as numbers in a vector (a pair of layers).
inline constexpr FieldRange kLayerRange{0.0, 31.0, true};
// A speed in units a second: the fastest thing in a level crosses it in a fraction of a
// second at 1000; past that a step of physics or navigation jumps walls.
inline constexpr FieldRange kSpeedRange{0.0, 1000.0};
// A place relative to an object (its position in its parent, a collider's centre), as far
// either way.
inline constexpr FieldRange kOffsetRange{-10000.0, 10000.0};

// One field, type-erased.
struct FieldInfo {
  FieldKind kind;
  void* ptr;              // the member itself
  FieldRange range;       // Int, Float, Vec2, Vec3, Vec4
  bool required = false;  // references: a scene may not leave it empty
  // References to objects, transforms and components: the type referred to, and the handle
  // the member holds (to tell which field a missing reference was read from).
  const std::type_info* target = nullptr;
  std::function<RefHandle()> handle;
  // Enum: the names; the member is read and written as int through these.
  std::vector<EnumName> enumNames;
  std::function<int()> getEnum;
  std::function<void(int)> setEnum;
  // ComponentRef: checks the type and stores; reads back.
  std::function<bool(Component*)> setComponent;
  std::function<Component*()> getComponent;
  // List: element count, resize, and the info of element i.
  std::function<std::size_t()> size;
  std::function<void(std::size_t)> resize;
  std::function<FieldInfo(std::size_t)> element;
};

template <class T>
FieldInfo DescribeField(T& value);

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
}  // namespace detail

// Names a colour field (a Vec4 written as "#RRGGBB[AA]" or [r, g, b, a]).
struct ColorField {
  Color& value;
};
// Names a rotation field written as Euler degrees [x, y, z].
struct RotationField {
  Quat& value;
};
// Names an enum field with its names.
template <class E>
struct EnumField {
  E& value;
  std::vector<EnumName> names;
};

template <class T>
FieldInfo DescribeField(T& value) {
  FieldInfo f{};
  f.ptr = static_cast<void*>(&value);
  if constexpr (std::is_same_v<T, bool>)
    f.kind = FieldKind::Bool;
  else if constexpr (std::is_same_v<T, int>)
    f.kind = FieldKind::Int;
  else if constexpr (std::is_same_v<T, float>)
    f.kind = FieldKind::Float;
  else if constexpr (std::is_same_v<T, std::string>)
    f.kind = FieldKind::String;
  else if constexpr (std::is_same_v<T, Vec2>)
    f.kind = FieldKind::Vec2;
  else if constexpr (std::is_same_v<T, Vec3>)
    f.kind = FieldKind::Vec3;
  else if constexpr (std::is_same_v<T, Vec4>)
    f.kind = FieldKind::Vec4;
  else if constexpr (std::is_same_v<T, Quat>)
    f.kind = FieldKind::Rotation;
  else if constexpr (std::is_same_v<T, Ref<SceneObject>> || std::is_same_v<T, Ref<Transform>>) {
    f.kind = std::is_same_v<T, Ref<SceneObject>> ? FieldKind::ObjectRef : FieldKind::TransformRef;
    f.target = &typeid(typename detail::IsRef<T>::Target);
    f.handle = [&value] { return value.Handle(); };
  } else if constexpr (std::is_same_v<T, TemplateRef>)
    f.kind = FieldKind::Template;
  else if constexpr (std::is_same_v<T, Curve>)
    f.kind = FieldKind::Curve;
  else if constexpr (std::is_same_v<T, Picture>)
    f.kind = FieldKind::Picture;
  else if constexpr (std::is_same_v<T, ActionBinding>)
    f.kind = FieldKind::Action;
  else if constexpr (detail::IsRef<T>::value) {
    using C = typename detail::IsRef<T>::Target;
    static_assert(std::is_base_of_v<Component, C>, "references in fields point at components, objects or transforms");
    f.kind = FieldKind::ComponentRef;
    f.target = &typeid(C);
    f.handle = [&value] { return value.Handle(); };
    f.setComponent = [&value](Component* c) {
      if (!c) {
        value = nullptr;
        return true;
      }
      auto* typed = dynamic_cast<C*>(c);
      if (!typed) return false;
      value = typed;
      return true;
    };
    f.getComponent = [&value]() -> Component* { return value.Get(); };
  } else if constexpr (detail::IsVector<T>::value) {
    f.kind = FieldKind::List;
    f.size = [&value] { return value.size(); };
    f.resize = [&value](std::size_t n) { value.resize(n); };
    f.element = [&value](std::size_t i) { return DescribeField(value[i]); };
  } else {
    static_assert(sizeof(T) == 0, "unsupported field type");
  }
  return f;
}

template <class T>
inline constexpr bool kTakesRange = std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, Vec2> ||
                                    std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4>;

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Visit(const char* name, const FieldInfo& field) = 0;

  template <class T>
  void Field(const char* name, T& value) {
    Visit(name, DescribeField(value));
  }
  // A number or vector field whose numbers all lie from range.min to range.max.
  // A list of them takes the range for every item.
  template <class T>
  void Field(const char* name, T& value, FieldRange range) {
    FieldInfo f = DescribeField(value);
    if constexpr (detail::IsVector<T>::value) {
      static_assert(kTakesRange<typename T::value_type>, "a range is for a number or vector field, or a list of them");
      f.element = [&value, range](std::size_t i) {
        FieldInfo e = DescribeField(value[i]);
        e.range = range;
        return e;
      };
    } else {
      static_assert(kTakesRange<T>, "a range is for a number or vector field, or a list of them");
      f.range = range;
    }
    Visit(name, f);
  }
  // A reference (object, transform, component, template) that a scene must fill.
  template <class T>
  void Field(const char* name, T& value, RequiredField) {
    static_assert(detail::IsRef<T>::value || std::is_same_v<T, TemplateRef>,
                  "only a reference to an object, transform, component or template can be required");
    FieldInfo f = DescribeField(value);
    f.required = true;
    Visit(name, f);
  }
  void Field(const char* name, ColorField c) {
    FieldInfo f = DescribeField(c.value);
    f.kind = FieldKind::Color;
    Visit(name, f);
  }
  void Color(const char* name, eng::Color& c) { Field(name, ColorField{c}); }
  // A list of colours.
  void Colors(const char* name, std::vector<eng::Color>& list) {
    FieldInfo f = DescribeField(list);
    f.element = [&list](std::size_t i) {
      FieldInfo e = DescribeField(list[i]);
      e.kind = FieldKind::Color;
      return e;
    };
    Visit(name, f);
  }
  template <class E>
  void Enum(const char* name, E& value, std::vector<EnumName> names) {
    FieldInfo f{};
    f.kind = FieldKind::Enum;
    f.ptr = static_cast<void*>(&value);
    f.enumNames = std::move(names);
    f.getEnum = [&value] { return static_cast<int>(value); };
    f.setEnum = [&value](int v) { value = static_cast<E>(v); };
    Visit(name, f);
  }
};

}  // namespace eng
