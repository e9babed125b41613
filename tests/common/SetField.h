#pragma once
// Writes editor-set fields of a component by their data names, the way loading a scene does,
// so game tests can set up components without a scene file.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/data/Fields.h"

namespace test_support {

template <class T>
void SetField(eng::Component& c, std::string_view field, T value) {
  struct Setter : eng::FieldVisitor {
    std::string_view name;
    T* value = nullptr;
    bool found = false;
    void Visit(const char* n, const eng::FieldInfo& info) override {
      if (n != name) return;
      *static_cast<T*>(info.ptr) = std::move(*value);
      found = true;
    }
  } setter;
  setter.name = field;
  setter.value = &value;
  c.Fields(setter);
  EXPECT_TRUE(setter.found) << "no field " << field;
}

// Hands every editor-set field of a component to f(name, info), for tests that fill several
// fields of one component in a single pass.
class FieldSetter : public eng::FieldVisitor {
 public:
  explicit FieldSetter(std::function<void(const std::string&, const eng::FieldInfo&)> f) : f_(std::move(f)) {}
  void Visit(const char* name, const eng::FieldInfo& info) override { f_(name, info); }

 private:
  std::function<void(const std::string&, const eng::FieldInfo&)> f_;
};

}  // namespace test_support
