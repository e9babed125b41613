#include "engine/data/JsonTreeBuilder.h"

namespace eng {

Json* JsonTreeBuilder::Place(Json value) {
  if (frames_.empty()) {
    root_ = std::move(value);
    return &root_;
  }
  Frame& top = frames_.back();
  if (top.container->is_array()) {
    // A container placed here stays last in its list until it ends, so the frame that
    // points at it never sees the list grow under it.
    top.container->get_ref<Json::array_t&>().push_back(std::move(value));
    return &top.container->get_ref<Json::array_t&>().back();
  }
  *top.slot = std::move(value);
  return top.slot;
}

bool JsonTreeBuilder::start_object(std::size_t) {
  frames_.push_back({Place(Json::object()), nullptr, {}});
  return true;
}

bool JsonTreeBuilder::key(std::string& name) {
  Frame& top = frames_.back();
  auto& members = top.container->get_ref<Json::object_t&>();
  auto [where, fresh] = members.try_emplace(name, nullptr);
  top.key = name;
  // The later value wins, as with any reader; the file is refused afterwards all the same.
  if (!fresh && duplicate_.empty()) duplicate_ = Pointer();
  top.slot = &where->second;
  return true;
}

bool JsonTreeBuilder::end_object() {
  frames_.pop_back();
  return true;
}

bool JsonTreeBuilder::start_array(std::size_t) {
  frames_.push_back({Place(Json::array()), nullptr, {}});
  return true;
}

bool JsonTreeBuilder::end_array() {
  frames_.pop_back();
  return true;
}

bool JsonTreeBuilder::parse_error(std::size_t, const std::string&, const Json::exception& error) {
  error_ = error.what();
  errorId_ = error.id;
  errorPointer_ = Pointer();
  return false;
}

std::string JsonTreeBuilder::Pointer() const {
  std::string p;
  for (std::size_t i = 0; i < frames_.size(); ++i) {
    const Frame& f = frames_[i];
    if (f.container->is_object()) {
      if (f.slot) p = JsonPointerKey(p, f.key);
      continue;
    }
    // Inside an open container the list's last item is the one being read; at the
    // innermost level the item being read is not placed yet.
    const std::size_t n = f.container->size();
    const bool innermost = i + 1 == frames_.size();
    p = JsonPointerIndex(p, innermost ? n : n - 1);
  }
  return p;
}

}  // namespace eng
