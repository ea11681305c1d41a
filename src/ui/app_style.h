#pragma once

class QApplication;

namespace bn {

// The program's style and font: Fusion with a CJK font. Its colours come from the skin
// applied when the main window is created (ui/skin_menu.h).
void applyAppStyle(QApplication& app);

}  // namespace bn
