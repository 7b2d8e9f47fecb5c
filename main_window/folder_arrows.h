// The open file's place in its folder, "2/3", between the arrows that step
// to the previous and the next file.
#pragma once

#include <QString>

#include <functional>
#include <optional>

#include "main_window/folder_order.h"
#include "main_window/window_buttons.h"

namespace s13pk {

struct FolderArrows {
  CaptionButton* previous;
  CaptionLabel* place;
  CaptionButton* next;
};

// Makes the three in the title bar; a press on an arrow calls step with -1
// or 1. The arrows are kept out of the Tab order: Ctrl+PageUp and
// Ctrl+PageDown are theirs.
FolderArrows MakeFolderArrows(QWidget* window, const std::function<void(int step)>& step);

// The place as the title and the caption show it: "2/3", or "" for none.
QString PlaceText(const std::optional<FolderPlace>& place);

// Shows place between the arrows, and the arrows only while there is one.
// An arrow that leads nowhere, at either end of the folder, is greyed and
// says why a press does nothing.
void ShowFolderPlace(const FolderArrows& arrows, const std::optional<FolderPlace>& place);

}  // namespace s13pk
