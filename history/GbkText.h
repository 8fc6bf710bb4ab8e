// The one place where text crosses between the program (UTF-8) and its files (GBK).
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Nothing when the text holds a sequence that the target encoding cannot take.
std::optional<std::string> Utf8ToGbk(std::string_view utf8);
std::optional<std::string> GbkToUtf8(std::string_view gbk);
