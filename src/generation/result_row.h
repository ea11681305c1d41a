#pragma once

#include <string>

#include "names/result_row.h"

namespace bn {

struct NameEvaluation;

// The row of an evaluated name (number left empty): the simplified-stroke total, 总格, the
// element string, the five grids, the three-talent key and the score.
ResultRow ResultRowOf(const NameEvaluation& evaluation, const std::string& nameText);

}  // namespace bn
