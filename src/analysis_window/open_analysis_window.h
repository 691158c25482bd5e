#pragma once

namespace junction {

// "測定データを開く…": asks for a measured C-V file with the platform's file dialog and shows
// it in a new analysis window, which closes by itself; nothing when the user cancels.
void openMeasuredData();

}  // namespace junction
