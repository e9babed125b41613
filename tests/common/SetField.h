#pragma once
// Writes one editor-set field of a component by its data name, the way loading a scene does,
// so game tests can set up components without a scene file.
#include <gtest/gtest.h>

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

}  // namespace test_support
