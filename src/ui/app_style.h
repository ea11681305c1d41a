#pragma once

class QApplication;

namespace bn {

// The program's look: the Fusion style in warm, paper-like colours, with a CJK font.
void applyAppStyle(QApplication& app);

}  // namespace bn
