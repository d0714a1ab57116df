#pragma once
// The stable codes of zenk-par lint: one table, each code with its kind,
// a short name and the explanation that `zenk-par explain` prints.

#include <optional>
#include <span>
#include <string_view>

#include "compiler/findings.h"

namespace zenk::par {

struct LintCode {
  std::string_view code;  // e.g. "ZK103"
  FindingKind kind;
  std::string_view name;  // a short name, e.g. "too-high"
  std::string_view explanation;
  std::string_view example;
  std::string_view fix;
};

std::span<const LintCode> lint_codes();
const LintCode& code_of(FindingKind kind);
std::optional<LintCode> find_code(std::string_view code);

}  // namespace zenk::par
