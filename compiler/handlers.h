#pragma once
// The value handlers that compile_line dispatches to. Each gets the line
// and its value text (the rest of the line after the keyword and its
// separators, NUL-terminated, which the handler may change in place).

#include <cstdint>

#include "compiler/compile_context.h"

namespace zenk {

// Numbers, switches, per-port values, characters, colours, port mask.
void set_number(const CompileLine& line, char* value);
void set_per_port(const CompileLine& line, char* value);
void set_switch(const CompileLine& line, char* value);
void set_character(const CompileLine& line, char* value);
void set_colour(const CompileLine& line, char* value);
void set_port_mask(const CompileLine& line, char* value);

// AX.25 addresses: CONNECT, MYCALL, LINKS, MCALLS, CNOT, DCALL, BADRESS.
void compile_address_line(const CompileLine& line, char* value);

// Text slots: WRITE, RCMD, BTEXT, L2CTEXT.
void compile_text_line(const CompileLine& line, char* value);

// Reports a text value that a ";" cut short (to a collecting compile only).
void report_semicolon_cut(const CompileLine& line);

// The standard-text store: ST.
void add_standard_text(const CompileLine& line, char* value);

// The next decimal number of a value text: steps over anything that is not a
// digit, takes the digits, then steps over the separators behind them.
// Returns -1 when there is no number (the cursor does not move on an empty
// text). A number too large for 32 bits reads as kNumberTooLarge, so a large
// number is never folded into a small one.
inline constexpr std::int32_t kNumberTooLarge = 0x7FFFFFFF;
std::int32_t read_number(const char*& cursor);

}  // namespace zenk
