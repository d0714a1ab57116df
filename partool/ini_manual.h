#pragma once
// The manual page scc.ini(5), made from the keyword table.

#include <string>
#include <vector>

namespace zenk::par {

std::string scc_ini_manual();

// One keyword as the manual describes it, in plain text: what its value is,
// the numbers it takes (for a switch, a per-port keyword or a number), its
// default (for the same), and its notes and field, from the same table and
// the same words as the manual page.
struct KeywordDoc {
  std::string name, kind, range, default_value, meaning;
};

// Every keyword, in the table's order (the order that decides abbreviations).
std::vector<KeywordDoc> keyword_docs();

}  // namespace zenk::par
