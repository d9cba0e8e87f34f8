/*
 * Throws a RuntimeError for negative statuses, naming the operation, the number and the runtime's
 * description.
 */
#include "platform/status.h"

#include "platform/runtime.h"

namespace platform {

void CheckStatus(Status status, const char* operation) {
  if (status >= 0) return;
  throw RuntimeError(std::string(operation) + " failed (status " + std::to_string(status) +
                     "): " + CurrentRuntime().DescribeStatus(status));
}

}  // namespace platform
