/*
 * Builds the two arrows and the label between them, and later shows a place on the three. A press
 * only reports a step; the window moves to another file and passes the new place back, so nothing
 * is remembered here between calls.
 */
#include "main_window/folder_arrows.h"

#include "main_window/form1_text.h"
#include "main_window/window_controls.h"
#include "main_window/window_fonts.h"

namespace s13pk {
namespace {

void ShowArrow(CaptionButton* arrow, bool leads_nowhere, const QString& tip,
               const QString& tip_at_end, const char* keys) {
  // Only the colour and the tip change at an end: the arrow stays enabled, so a press there still
  // calls step.
  arrow->setForeColor(leads_nowhere ? kSystemButtonShadow : kGreen);
  arrow->setToolTip(Traditional(leads_nowhere ? tip_at_end : tip) + QString::fromLatin1(keys));
}

}  // namespace

FolderArrows MakeFolderArrows(QWidget* window, const std::function<void(int step)>& step) {
  const FolderArrows arrows{
      MakeCaptionButton(window, QStringLiteral("<"), {2820, 165, 150, 255}, [step] { step(-1); }),
      MakeFixedLabel(window, QString(), {2985, 180, 735, 210}, kGreen, false, Qt::AlignCenter,
                     WindowFont(8, false)),
      MakeCaptionButton(window, QStringLiteral(">"), {3735, 165, 150, 255}, [step] { step(1); })};
  for (CaptionButton* arrow : {arrows.previous, arrows.next}) arrow->SetTabStop(false);
  return arrows;
}

QString PlaceText(const std::optional<FolderPlace>& place) {
  // The index counts from 0: index 1 of 3 files shows "2/3".
  return place ? QStringLiteral("%1/%2").arg(place->index + 1).arg(place->count) : QString();
}

void ShowFolderPlace(const FolderArrows& arrows, const std::optional<FolderPlace>& place) {
  arrows.place->setCaption(PlaceText(place));
  for (CaptionLabel* arrow : {arrows.previous, arrows.next}) arrow->setVisible(place.has_value());
  // In a folder of one file, index 0 of count 1 is both first and last, so both arrows are grey.
  ShowArrow(arrows.previous, place && place->index == 0, QStringLiteral("上一个文件"),
            QStringLiteral("已是文件夹中的第一个文件"), " (Ctrl+PageUp)");
  ShowArrow(arrows.next, place && place->index + 1 == place->count, QStringLiteral("下一个文件"),
            QStringLiteral("已是文件夹中的最后一个文件"), " (Ctrl+PageDown)");
}

}  // namespace s13pk
