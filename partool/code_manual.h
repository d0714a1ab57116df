#pragma once
// The "LINT CODES" section of the manual page zenk-par(1), made from the
// table of finding kinds.

#include <string>
#include <string_view>

namespace zenk::par {

// The section, from its ".SH" line to the next section's.
std::string lint_codes_section();

// The page with its "LINT CODES" section replaced by the generated one.
std::string with_lint_codes(std::string_view page);

}  // namespace zenk::par
