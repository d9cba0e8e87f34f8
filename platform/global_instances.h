// The implicit global instance of each window class (Form1::Instance(), frmSplash::Instance()):
// made on first use, then kept. The instances live in a store that the platform installs for the
// program's run, as it installs the runtime; a store of its own starts with no window made.
#pragma once

#include <map>
#include <memory>
#include <typeindex>
#include <typeinfo>

namespace platform {

class GlobalInstances {
 public:
  GlobalInstances() = default;
  GlobalInstances(const GlobalInstances&) = delete;
  GlobalInstances& operator=(const GlobalInstances&) = delete;

  // The instance of T, or null while T has not been used.
  template <class T>
  T* Find() const {
    const auto it = instances_.find(std::type_index(typeid(T)));
    return it == instances_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // The instance of T, made if T has not been used yet.
  template <class T>
  T& Get() {
    if (T* found = Find<T>()) return *found;
    std::shared_ptr<T> made = std::make_shared<T>();
    T& instance = *made;
    instances_.emplace(std::type_index(typeid(T)), std::move(made));
    return instance;
  }

 private:
  std::map<std::type_index, std::shared_ptr<void>> instances_;  // each deleted as its own type
};

// The store the program runs with; set once at start (tests set one of their own).
GlobalInstances& CurrentGlobalInstances();
void SetGlobalInstances(GlobalInstances* instances);

// The global instance of T in the current store, made on first use.
template <class T>
T& GlobalInstance() {
  return CurrentGlobalInstances().Get<T>();
}

}  // namespace platform
