// The component registry: classes are created by class identifier, and each interface keeps
// its member names in interface order, which is the calling contract of its clients. Several
// interface identifiers may name one interface (an earlier identifier kept as an alias).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Error.h"

namespace rt {

// Every creatable class derives from Object.
class Object {
 public:
  virtual ~Object() = default;
};

using Factory = std::function<std::shared_ptr<Object>()>;

struct InterfaceInfo {
  std::string name;                  // e.g. "_MathFunc"
  std::vector<std::string> members;  // in interface order; position 1 is members[0]
};

class Registry {
 public:
  static Registry& instance();

  void registerClass(const std::string& classId, const std::string& name, Factory factory);
  void registerInterface(const std::string& interfaceId, InterfaceInfo info);
  // `aliasId` answers with the interface registered under `interfaceId`.
  void aliasInterface(const std::string& aliasId, const std::string& interfaceId);

  bool hasClass(const std::string& classId) const;
  // Unknown identifier -> error 429.
  std::shared_ptr<Object> create(const std::string& classId) const;
  const std::string& className(const std::string& classId) const;
  // Unknown identifier -> error 429. Both an identifier and its aliases give the same record.
  const InterfaceInfo& interface(const std::string& interfaceId) const;
  // 1-based position of `member` in the interface, 0 when it has no such member.
  int memberPosition(const std::string& interfaceId, const std::string& member) const;

 private:
  Registry() = default;
  struct Impl;
  Impl& impl() const;
};

// Creates the class `classId` and returns it as T; error 429 when it is unknown, 13 when the
// object is not a T.
template <class T>
std::shared_ptr<T> CreateObject(const std::string& classId) {
  auto object = std::dynamic_pointer_cast<T>(Registry::instance().create(classId));
  if (!object) Raise(kTypeMismatch);
  return object;
}

// Registers a class at library load: `static rt::ClassRegistration reg{id, name, factory};`
struct ClassRegistration {
  ClassRegistration(const std::string& classId, const std::string& name, Factory factory) {
    Registry::instance().registerClass(classId, name, std::move(factory));
  }
};

}  // namespace rt
