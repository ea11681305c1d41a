/*
 * Copies one name evaluation into the text cells of a result row, leaving its number cell
 * untouched, so both the evaluation path and the stroke-table path build rows the same way.
 */
#include "generation/result_row.h"

#include "evaluation/five_grids.h"
#include "evaluation/name_evaluation.h"

namespace bn {

ResultRow ResultRowOf(const NameEvaluation& e, const std::string& nameText) {
    ResultRow row;
    row[ResultRow::Name] = nameText;
    row[ResultRow::SimplifiedStrokes] = std::to_string(e.simplifiedTotal);
    row[ResultRow::TraditionalStrokes] = std::to_string(e.grids.total);
    row[ResultRow::Elements] = e.elementString;
    row[ResultRow::Grids] = GridsText(e.grids);
    row[ResultRow::ThreeTalents] = e.threeTalentKey;
    row[ResultRow::Score] = std::to_string(e.score);
    return row;
}

}  // namespace bn
