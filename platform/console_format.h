#pragma once
// The pieces of a console message: its arguments, each keeping its own type,
// and its printf format, checked against those types when the program is
// compiled. Console::print puts them together.

#include <climits>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace zenk::platform {

// A file name (or other text in the system's encoding, UTF-8) that a message
// names, as opposed to the operator's code page 437 text.
struct FileName {
  std::string_view text;
};

// One argument of a message, by its kind: a whole number with its width, a
// floating-point number, a pointer, the operator's code page 437 text or a
// file name. A C string's length is found only as far as the conversion's
// precision allows, as printf does.
class ConsoleArg {
 public:
  enum class Kind : unsigned char { Signed, Unsigned, Floating, Pointer, CString, Text, Name };

  template <std::integral T>
  ConsoleArg(T value) : bytes_(sizeof(T)) {  // NOLINT: every argument converts
    if constexpr (std::is_signed_v<T>) {
      kind_ = Kind::Signed;
      signed_ = value;
    } else {
      kind_ = Kind::Unsigned;
      unsigned_ = value;
    }
  }
  template <std::floating_point T>
  ConsoleArg(T value) : kind_(Kind::Floating), floating_(static_cast<double>(value)) {}
  ConsoleArg(const char* text) : kind_(Kind::CString), c_string_(text) {}
  ConsoleArg(std::string_view text) : kind_(Kind::Text), text_(text) {}
  ConsoleArg(const std::string& text) : kind_(Kind::Text), text_(text) {}
  ConsoleArg(FileName name) : kind_(Kind::Name), text_(name.text) {}
  template <typename T>
  requires(!std::is_same_v<std::remove_cv_t<T>, char>) ConsoleArg(T* pointer)
      : kind_(Kind::Pointer), pointer_(pointer) {}

  Kind kind() const { return kind_; }
  // The size of a whole number's type, in bytes.
  std::size_t bytes() const { return bytes_; }
  long long as_signed() const { return signed_; }
  // A whole number of either kind as a star's width or precision.
  long long as_whole() const {
    return kind_ == Kind::Signed ? signed_ : static_cast<long long>(unsigned_);
  }
  unsigned long long as_unsigned() const { return unsigned_; }
  double as_double() const { return floating_; }
  const void* as_pointer() const { return pointer_; }
  const char* as_c_string() const { return c_string_; }
  std::string_view as_text() const { return text_; }

 private:
  Kind kind_;
  unsigned char bytes_ = 0;
  union {
    long long signed_;
    unsigned long long unsigned_;
    double floating_;
    const void* pointer_;
    const char* c_string_;
    std::string_view text_;
  };
};

namespace format_check {

enum class Class { Whole, Floating, Text, Pointer, Other };

struct ArgType {
  Class kind;
  std::size_t bytes;
};

template <typename T>
consteval ArgType type_of() {
  using D = std::decay_t<T>;
  if constexpr (std::is_same_v<D, char*> || std::is_same_v<D, const char*> ||
                std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view> ||
                std::is_same_v<D, FileName>) {
    return {Class::Text, 0};
  } else if constexpr (std::is_integral_v<D>) {
    return {Class::Whole, sizeof(D)};
  } else if constexpr (std::is_floating_point_v<D>) {
    return {Class::Floating, sizeof(D)};
  } else if constexpr (std::is_pointer_v<D>) {
    return {Class::Pointer, sizeof(D)};
  } else {
    return {Class::Other, 0};
  }
}

// Not constexpr: a format that does not fit its arguments calls one of
// these while it is checked, and the compiler names the call.
void too_few_arguments_for_the_format();
void too_many_arguments_for_the_format();
void argument_type_does_not_fit_its_conversion();
void unknown_conversion_in_the_format();

// The size a whole number has for a length modifier; 0 for "at most int"
// (what printf's promotion takes).
consteval std::size_t whole_bytes_for(std::string_view length) {
  if (length == "l") return sizeof(long);
  if (length == "ll") return sizeof(long long);
  if (length == "z") return sizeof(std::size_t);
  if (length == "j") return sizeof(std::intmax_t);
  if (length == "t") return sizeof(std::ptrdiff_t);
  if (length.empty() || length == "h" || length == "hh") return 0;
  unknown_conversion_in_the_format();
  return 0;
}

consteval void expect(bool fits) {
  if (!fits) argument_type_does_not_fit_its_conversion();
}

consteval void check_whole(const ArgType& arg, std::string_view length) {
  expect(arg.kind == Class::Whole);
  std::size_t bytes = whole_bytes_for(length);
  expect(bytes == 0 ? arg.bytes <= sizeof(int) : arg.bytes == bytes);
}

// Walks the format as printf reads it and checks each argument against the
// conversion it fills, a '*' taking an int of its own.
template <std::size_t N>
consteval void check(const char* format, const ArgType (&args)[N], std::size_t count) {
  std::size_t next = 0;
  auto take = [&]() -> const ArgType& {
    if (next >= count) too_few_arguments_for_the_format();
    return args[next++];
  };
  const char* p = format;
  while (*p != '\0') {
    if (*p++ != '%') continue;
    if (*p == '%') {
      ++p;
      continue;
    }
    while (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0') ++p;
    if (*p == '*') {
      check_whole(take(), "");
      ++p;
    }
    while (*p >= '0' && *p <= '9') ++p;
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        check_whole(take(), "");
        ++p;
      }
      while (*p >= '0' && *p <= '9') ++p;
    }
    const char* length_start = p;
    while (*p == 'h' || *p == 'l' || *p == 'z' || *p == 'j' || *p == 't') ++p;
    std::string_view length(length_start, static_cast<std::size_t>(p - length_start));
    switch (*p) {
      case 'd':
      case 'i':
      case 'u':
      case 'o':
      case 'x':
      case 'X': check_whole(take(), length); break;
      case 'c':
        expect(length.empty());
        check_whole(take(), length);
        break;
      case 's':
        expect(length.empty());
        expect(take().kind == Class::Text);
        break;
      case 'p':
        expect(length.empty());
        expect(take().kind == Class::Pointer);
        break;
      case 'f':
      case 'F':
      case 'e':
      case 'E':
      case 'g':
      case 'G':
      case 'a':
      case 'A':
        expect(length.empty() || length == "l");
        expect(take().kind == Class::Floating);
        break;
      default: unknown_conversion_in_the_format();
    }
    ++p;
  }
  if (next != count) too_many_arguments_for_the_format();
}

}  // namespace format_check

// A printf format for arguments of the types Args, checked when the program
// is compiled; a format that does not fit stops the compile.
template <typename... Args>
class ConsoleFormat {
 public:
  consteval ConsoleFormat(const char* text) : text_(text) {  // NOLINT: taken from a literal
    constexpr format_check::ArgType types[sizeof...(Args) + 1] = {format_check::type_of<Args>()...,
                                                                  {format_check::Class::Other, 0}};
    format_check::check(text, types, sizeof...(Args));
  }
  const char* text() const { return text_; }

 private:
  const char* text_;
};

}  // namespace zenk::platform
