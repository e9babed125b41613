#pragma once
// Builds a JSON tree from the parser's events and notes what a person must be told about
// it. The library's own tree builder with a callback re-scans an object's parent each time
// the object ends, so a list of many objects took time in the square of its length; this
// one does constant work per event.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/data/JsonFile.h"

namespace eng {

class JsonTreeBuilder {
 public:
  explicit JsonTreeBuilder(Json& root) : root_(root) {}

  // The parser's events (the names and signatures its event interface asks for).
  bool null() { return Add(nullptr); }
  bool boolean(bool value) { return Add(value); }
  bool number_integer(Json::number_integer_t value) { return Add(value); }
  bool number_unsigned(Json::number_unsigned_t value) { return Add(value); }
  bool number_float(Json::number_float_t value, const std::string& /*text*/) { return Add(value); }
  bool string(std::string& value) { return Add(std::move(value)); }
  bool binary(Json::binary_t& value) { return Add(std::move(value)); }
  bool start_object(std::size_t /*count*/);
  bool key(std::string& name);
  bool end_object();
  bool start_array(std::size_t /*count*/);
  bool end_array();
  bool parse_error(std::size_t position, const std::string& lastToken, const Json::exception& error);

  // Where the first key given twice in one object sits, or empty.
  const std::string& duplicateKey() const { return duplicate_; }
  // After a failed parse: the parser's message, its error id, and where in the tree it stopped.
  const std::string& error() const { return error_; }
  int errorId() const { return errorId_; }
  const std::string& errorPointer() const { return errorPointer_; }

 private:
  struct Frame {
    Json* container;
    Json* slot = nullptr;  // objects: the value of the latest key
    std::string key;
  };
  template <class V>
  bool Add(V&& value) {
    Place(Json(std::forward<V>(value)));
    return true;
  }
  Json* Place(Json value);
  // The pointer of the value being read now.
  std::string Pointer() const;

  Json& root_;
  std::vector<Frame> frames_;
  std::string duplicate_;
  std::string error_;
  int errorId_ = 0;
  std::string errorPointer_;
};

}  // namespace eng
