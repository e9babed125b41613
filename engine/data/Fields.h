#pragma once
// Field reflection: each component lists its editor-set fields once, in
//   void Fields(FieldVisitor& v) override { v.Field("_maxSpeed", _maxSpeed); ... }
// and the same list serves loading, validation and dumping.
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/math/Curve.h"
#include "engine/math/Math.h"

namespace eng {

// A picture (UI image, portrait), by path relative to assets/. Drawn by the renderer.
struct Picture {
  std::string path;
  bool empty() const { return path.empty(); }
  friend bool operator==(const Picture&, const Picture&) = default;
};

// A press bound in data to a registered action of a component: {"target": id, "action": "LoadLevel"}.
struct ActionBinding {
  Ref<Component> target;
  std::string action;
};

enum class FieldKind {
  Bool, Int, Float, String, Vec2, Vec3, Vec4, Color, Rotation, Enum,
  ObjectRef, TransformRef, ComponentRef, Template, Curve, Picture, Action, List,
};

struct EnumName {
  const char* name;
  int value;
};

// The values a number field takes: data outside them is refused when loaded or checked,
// so a component can rely on them without clamping what it reads.
struct FieldRange {
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  // A float is compared as a float, so a bound and a value written alike agree.
  bool Holds(float x) const { return x >= static_cast<float>(min) && x <= static_cast<float>(max); }
  bool Holds(int x) const { return x >= min && x <= max; }
};

// One field, type-erased.
struct FieldInfo {
  FieldKind kind;
  void* ptr;  // the member itself
  FieldRange range;  // Int and Float
  // Enum: the names; the member is read and written as int through these.
  std::vector<EnumName> enumNames;
  std::function<int()> getEnum;
  std::function<void(int)> setEnum;
  // ComponentRef: checks the type and stores; reads back; names the expected type.
  std::function<bool(Component*)> setComponent;
  std::function<Component*()> getComponent;
  std::string componentType;
  // List: element count, resize, and the info of element i.
  std::function<std::size_t()> size;
  std::function<void(std::size_t)> resize;
  std::function<FieldInfo(std::size_t)> element;
};

template <class T>
FieldInfo DescribeField(T& value);

namespace detail {
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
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
  if constexpr (std::is_same_v<T, bool>) f.kind = FieldKind::Bool;
  else if constexpr (std::is_same_v<T, int>) f.kind = FieldKind::Int;
  else if constexpr (std::is_same_v<T, float>) f.kind = FieldKind::Float;
  else if constexpr (std::is_same_v<T, std::string>) f.kind = FieldKind::String;
  else if constexpr (std::is_same_v<T, Vec2>) f.kind = FieldKind::Vec2;
  else if constexpr (std::is_same_v<T, Vec3>) f.kind = FieldKind::Vec3;
  else if constexpr (std::is_same_v<T, Vec4>) f.kind = FieldKind::Vec4;
  else if constexpr (std::is_same_v<T, Quat>) f.kind = FieldKind::Rotation;
  else if constexpr (std::is_same_v<T, Ref<SceneObject>>) f.kind = FieldKind::ObjectRef;
  else if constexpr (std::is_same_v<T, Ref<Transform>>) f.kind = FieldKind::TransformRef;
  else if constexpr (std::is_same_v<T, TemplateRef>) f.kind = FieldKind::Template;
  else if constexpr (std::is_same_v<T, Curve>) f.kind = FieldKind::Curve;
  else if constexpr (std::is_same_v<T, Picture>) f.kind = FieldKind::Picture;
  else if constexpr (std::is_same_v<T, ActionBinding>) f.kind = FieldKind::Action;
  else if constexpr (detail::IsRef<T>::value) {
    using C = typename detail::IsRef<T>::Target;
    static_assert(std::is_base_of_v<Component, C>, "references in fields point at components, objects or transforms");
    f.kind = FieldKind::ComponentRef;
    f.componentType = Demangle(typeid(C));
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

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Visit(const char* name, const FieldInfo& field) = 0;

  template <class T>
  void Field(const char* name, T& value) { Visit(name, DescribeField(value)); }
  // A number field that takes only values from range.min to range.max.
  template <class T>
  void Field(const char* name, T& value, FieldRange range) {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float>, "a range is for a number field");
    FieldInfo f = DescribeField(value);
    f.range = range;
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
