#pragma once
// Wording shared by the data layer's messages, so that every file and check says things alike.
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

namespace eng {

struct FieldRange;

// 'name', with anything unprintable escaped.
std::string Quoted(std::string_view s);
// "file: /json/pointer: what" (the root pointer shows as "/").
std::string AtPointer(std::string_view file, std::string_view pointer, std::string_view what);
// " from 1 to 179", " of at least 0.01", or nothing for an open range.
std::string RangeText(const FieldRange& range);

// Names a component's C++ type the way data files do (its registered name).
using TypeNamer = std::function<std::string(const std::type_info&)>;

}  // namespace eng
