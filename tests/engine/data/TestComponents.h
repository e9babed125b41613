#pragma once
// Small components with fields of every kind, registered in a registry of the test's own.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/Fields.h"
#include "engine/data/Registry.h"

namespace datatest {

using namespace eng;

// The values have gaps, so a name's number differs from its place in the list: Sleepy is 7, not 2.
// The table in Probe::Fields repeats these numbers and must agree with them.
enum class Mood { Calm = 0, Angry = 3, Sleepy = 7 };

class Marker : public Component {
 public:
  int _value = 0;
  // Counts calls of Press; it is not a field, so data cannot set it.
  int presses = 0;
  void Press() { ++presses; }
  void Fields(FieldVisitor& v) override { v.Field("_value", _value); }
};

class Door : public Behaviour {
 public:
  bool opened = false;
  void Open() { opened = true; }
};

// Every field kind the loader knows.
class Probe : public Behaviour {
 public:
  bool _flag = false;
  // Starts away from zero, so a key that was left out (7) can be told from one read as 0.
  int _count = 7;
  float _speed = 1.5f;
  std::string _label = "default";
  Vec2 _size{0.0f};
  Vec3 _offset{0.0f};
  Vec4 _plane{0.0f};
  Color _tint{1.0f};
  // The scalar part comes first, so this is no turn at all.
  Quat _turn{1.0f, 0.0f, 0.0f, 0.0f};
  Mood _mood = Mood::Calm;
  Ref<SceneObject> _target;
  Ref<Transform> _anchor;
  Ref<Marker> _marker;
  TemplateRef _spawn;
  Curve _curve;
  Picture _portrait;
  ActionBinding _onPress;
  std::vector<Ref<SceneObject>> _joints;
  std::vector<int> _numbers;
  std::vector<Color> _palette;
  std::vector<TemplateRef> _effects;

  bool created = false;
  void OnCreate() override { created = true; }

  void Fields(FieldVisitor& v) override {
    v.Field("_flag", _flag);
    v.Field("_count", _count);
    v.Field("_speed", _speed);
    v.Field("_label", _label);
    v.Field("_size", _size);
    v.Field("_offset", _offset);
    v.Field("_plane", _plane);
    v.Color("_tint", _tint);
    v.Field("_turn", _turn);
    v.Enum("_mood", _mood, {{"Calm", 0}, {"Angry", 3}, {"Sleepy", 7}});
    v.Field("_target", _target);
    v.Field("_anchor", _anchor);
    v.Field("_marker", _marker);
    v.Field("_spawn", _spawn);
    v.Field("_curve", _curve);
    v.Field("_portrait", _portrait);
    v.Field("_onPress", _onPress);
    v.Field("_joints", _joints);
    v.Field("_numbers", _numbers);
    v.Colors("_palette", _palette);
    v.Field("_effects", _effects);
  }
};

// Number fields that take only some values.
class Gauge : public Component {
 public:
  float _level = 0.5f;
  int _notches = 4;
  void Fields(FieldVisitor& v) override {
    v.Field("_level", _level, {0.0, 1.0});
    v.Field("_notches", _notches, {1});
  }
};

// References a scene must fill, beside one it may leave empty, and a box of sane size.
class Holder : public Component {
 public:
  Ref<SceneObject> _target;
  Ref<Marker> _marker;
  TemplateRef _spawn;
  Ref<SceneObject> _spare;
  Vec3 _box{1.0f};
  void Fields(FieldVisitor& v) override {
    // Required is given per field; _spare goes without it and may stay empty.
    v.Field("_target", _target, Required);
    v.Field("_marker", _marker, Required);
    v.Field("_spawn", _spawn, Required);
    v.Field("_spare", _spare);
    v.Field("_box", _box, kLengthRange);
  }
};

// Behaviours on one object, picked by type: the first that fits, or one named.
class Watcher : public Component {
 public:
  // Probe and Door fit here, as they derive from Behaviour; Marker and Gauge derive straight from
  // Component and do not.
  Ref<Behaviour> _watched;
  std::vector<Ref<Behaviour>> _all;
  void Fields(FieldVisitor& v) override {
    v.Field("_watched", _watched);
    v.Field("_all", _all);
  }
};

// A scene-wide service: a scene may hold one.
class Service : public Behaviour {
 public:
  static constexpr bool kOnePerScene = true;
};

// Removes itself as it wakes, as a service's spare copy does at run time.
class SelfRemover : public Behaviour {
 protected:
  void OnCreate() override { eng::Destroy(*this); }
};

inline void RegisterTestComponents(ComponentRegistry& r) {
  r.Register<Service>("Service");
  r.Register<SelfRemover>("SelfRemover");
  r.Register<Watcher>("Watcher");
  r.Register<Probe>("Probe");
  r.Register<Holder>("Holder");
  r.Register<Gauge>("Gauge");
  r.Register<Marker>("Marker");
  r.Register<Door>("Door");
  r.RegisterAction<Marker>("Press", &Marker::Press);
  r.RegisterAction<Door>("Open", &Door::Open);
}

}  // namespace datatest
