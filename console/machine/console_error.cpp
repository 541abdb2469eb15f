/*
 * Joins the run-time error text; the blanks around each number come from formatNumber.
 */
#include "console/machine/console_error.h"

#include "console/machine/number_format.h"

namespace glix {

std::string errorMessage(int code, int location) {
  return "Error" + formatNumber(static_cast<float>(code)) +
         " at pgm-ctr:" + formatNumber(static_cast<float>(location));
}

}  // namespace glix
