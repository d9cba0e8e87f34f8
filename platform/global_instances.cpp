#include "platform/global_instances.h"

#include <exception>

namespace platform {
namespace {
GlobalInstances* current = nullptr;
}  // namespace

GlobalInstances& CurrentGlobalInstances() {
  if (!current) std::terminate();  // as with the runtime: nothing sensible can run without one
  return *current;
}

void SetGlobalInstances(GlobalInstances* instances) { current = instances; }

}  // namespace platform
