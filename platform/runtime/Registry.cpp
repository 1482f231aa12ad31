/*
 * Keeps class factories and interface descriptions in two maps, both keyed by normalised id and
 * guarded by one mutex. Creation and lookup raise kCannotCreateObject for an unknown id, so
 * registration has to come first, and an interface has to be registered before it is given an
 * alias.
 */
#include "platform/runtime/Registry.h"
#include "platform/runtime/Text.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace rt {

struct Registry::Impl {
  mutable std::mutex mutex;
  struct ClassEntry {
    std::string name;
    Factory factory;
  };
  std::map<std::string, ClassEntry> classes;
  std::map<std::string, std::shared_ptr<InterfaceInfo>> interfaces;
};

Registry& Registry::instance() {
  static Registry registry;
  return registry;
}

Registry::Impl& Registry::impl() const {
  static Impl impl;
  return impl;
}

namespace {
// Makes "{AB-1}" and "ab-1" the same key; every id goes through here before it reaches a map.
std::string Normalised(std::string id) {
  id = LowerCase(id);
  id.erase(std::remove_if(id.begin(), id.end(), [](char c) { return c == '{' || c == '}'; }), id.end());
  return id;
}
}  // namespace

void Registry::registerClass(const std::string& classId, const std::string& name, Factory factory) {
  std::lock_guard lock(impl().mutex);
  // Registering an id again replaces its name and factory.
  impl().classes[Normalised(classId)] = {name, std::move(factory)};
}

void Registry::registerInterface(const std::string& interfaceId, InterfaceInfo info) {
  std::lock_guard lock(impl().mutex);
  impl().interfaces[Normalised(interfaceId)] = std::make_shared<InterfaceInfo>(std::move(info));
}

void Registry::aliasInterface(const std::string& aliasId, const std::string& interfaceId) {
  std::lock_guard lock(impl().mutex);
  auto it = impl().interfaces.find(Normalised(interfaceId));
  if (it == impl().interfaces.end()) Raise(kCannotCreateObject);
  // The alias shares the description itself; registering the original id again later leaves the
  // alias with the earlier one.
  impl().interfaces[Normalised(aliasId)] = it->second;
}

bool Registry::hasClass(const std::string& classId) const {
  std::lock_guard lock(impl().mutex);
  return impl().classes.count(Normalised(classId)) != 0;
}

std::shared_ptr<Object> Registry::create(const std::string& classId) const {
  Factory factory;
  {
    std::lock_guard lock(impl().mutex);
    auto it = impl().classes.find(Normalised(classId));
    if (it == impl().classes.end()) Raise(kCannotCreateObject);
    // Copied so that the factory runs unlocked: it may call the registry itself, which would
    // otherwise lock a non-recursive mutex twice.
    factory = it->second.factory;
  }
  return factory();
}

const std::string& Registry::className(const std::string& classId) const {
  std::lock_guard lock(impl().mutex);
  auto it = impl().classes.find(Normalised(classId));
  if (it == impl().classes.end()) Raise(kCannotCreateObject);
  return it->second.name;
}

const InterfaceInfo& Registry::interface(const std::string& interfaceId) const {
  std::lock_guard lock(impl().mutex);
  auto it = impl().interfaces.find(Normalised(interfaceId));
  if (it == impl().interfaces.end()) Raise(kCannotCreateObject);
  // The reference outlives the lock, so rely on it only until the same id is registered again.
  return *it->second;
}

int Registry::memberPosition(const std::string& interfaceId, const std::string& member) const {
  const auto& members = interface(interfaceId).members;
  auto it = std::find(members.begin(), members.end(), member);
  // Positions count from 1, leaving 0 for a name not found; the match is case-sensitive.
  return it == members.end() ? 0 : static_cast<int>(it - members.begin()) + 1;
}

}  // namespace rt
