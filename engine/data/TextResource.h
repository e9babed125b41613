#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// A text resource by name: <assets>/resources/<name>.txt, read whole and unchanged.
// A name is letters, digits, '_', '-' and '.', never ".." and never a path: a bad name is
// refused before any file is touched. A failure gives nullopt, and `error` (when given)
// receives the message for the caller to log or report.
std::optional<std::string> LoadTextResource(const std::filesystem::path& assetsRoot, std::string_view name,
                                            std::string* error = nullptr);

// Empty when `name` is a valid resource name, else what is wrong with it.
std::string TextResourceNameProblem(std::string_view name);

}  // namespace eng
