// A value of any type: empty, a number or a text.
#pragma once

#include <string>
#include <variant>

namespace rt {

class Variant {
 public:
  Variant() = default;
  Variant(double number) : value_(number) {}
  Variant(int number) : value_(static_cast<double>(number)) {}
  Variant(long number) : value_(static_cast<double>(number)) {}
  Variant(std::string text) : value_(std::move(text)) {}
  Variant(const char* text) : value_(std::string(text)) {}

  bool isEmpty() const { return std::holds_alternative<std::monostate>(value_); }
  bool isNumber() const { return std::holds_alternative<double>(value_); }
  bool isText() const { return std::holds_alternative<std::string>(value_); }

  // Empty reads as 0; a text that is not a number raises 13.
  double toDouble() const;
  // Empty reads as ""; a number as its plain text.
  std::string toText() const;

  bool operator==(const Variant& other) const { return value_ == other.value_; }

 private:
  std::variant<std::monostate, double, std::string> value_;
};

}  // namespace rt
