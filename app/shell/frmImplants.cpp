/*
 * Composes a fixed-width table of implant strategies as plain text and shows it in a modal
 * information window. The columns line up by counting characters, so they hold only in a
 * fixed-pitch font. ImplantStrategyText ends its lines with CR LF, and ShowImplantStrategies turns
 * these into bare line feeds for the window.
 */
#include "app/shell/frmImplants.h"

#include <QPlainTextEdit>

#include "app/shell/frmInfo.h"
#include "platform/ui/Prompt.h"

namespace ruvx {

namespace {

// A strategy line whose figures stand in characters 54 to 57 (kg) and 60 to 63 (lb).
QString Row(const QString& strategies, const QString& kg, const QString& lb) {
  // 53 + 4 + 2 + 4 characters make 63, the width of the rule. leftJustified pads but does not cut,
  // so a longer name would push the figures to the right.
  return strategies.leftJustified(53, ' ') + kg + "  " + lb;
}

}  // namespace

QString ImplantStrategyText() {
  const QString rule(63, '-');
  const QString underline = QString(53, ' ') + QString(10, '-');
  // Each unit stands over the middle two characters of its four-character figure: kg in 55 and 56,
  // lb in 61 and 62.
  const QString units = QString(54, ' ') + "kg" + QString(4, ' ') + "lb";
  const QString end = "\r\n";
  QString text;
  text += "The following changes in shrunk BW adjusted to 28% EBF (FSBW)" + end;
  text += "due to different implant strategies are recomended." + end + end;
  text += rule + end;
  text += "Implant Strategies" + QString(37, ' ') + "STEERS" + end;
  text += underline + end;
  text += units + end;
  text += rule + end;
  // The kg and lb figures are separate literals, so a change to one needs the other changed by
  // hand.
  text += Row("Compudose-ES, Revalor-IS", "13.7", "30.2") + end + end;
  text += "No Implant/Revalor-S, Revalor-S," + end;
  text += "Revalor-G/Revalor-S 35d, Ralgro/Revalor-S, or" + end;
  text += Row("No Implant/Revalor-S 35d", "30.4", "67.0") + end + end;
  text += "Synovex-S/Revalor-S, Revalor-IS/Revalor-IS, or" + end;
  text += Row("Revalor-G/Revalor-S", "35.3", "77.8") + end + end;
  text += "Revalor-3/Revalor-S, Revalor-IS/Revalor-S, or" + end;
  text += Row("Revalor-S/Revalor-S", "41.8", "92.1") + end + end;
  text += QString(55, ' ') + "HEIFERS" + QString(2, ' ') + end;
  text += underline + end;
  text += units + end;
  text += rule + end;
  text += "Revalor-H, Revalor-IH/Revalor-IH, or" + end;
  text += Row("No Implant/Revalor-H", "30.2", "66.6") + end + end;
  text += "Revalor-IH/Revalor-H, Synovex-H/Revalor-H, or" + end;
  text += Row("Revalor-H/Revalor-H", "38.8", "85.5") + end + end;
  text += rule + end;
  text += "Source: a published study of 2002 on implant strategies and the" + end;
  text += "adjustment of final shrunk body weight of growing and finishing" + end;
  text += "cattle, in a journal of animal science.";
  return text;
}

void ShowImplantStrategies() {
  // A window of its own, not the shared notes window: it goes when it is closed.
  auto* window = new frmInfo();
  QString text = ImplantStrategyText();
  // replace() edits the local copy in place and returns it.
  window->SetText(text.replace("\r\n", "\n"));
  window->SetSizeTwips(7500, 6500);
  window->SetTitle("Info");
  // The window goes when it is closed, so the pointer must not be used after this call.
  ui::AskModal(*window);
}

}  // namespace ruvx
