#include "qt/fonts.h"

#include <QString>
#include <QStringList>

#include <cmath>

namespace qtrt {

void InstallFontSubstitutions() {
  // Naskh faces whose widths are close to the originals', so that captions fit the
  // boxes designed for them; the UI cut also keeps their lines as short. DejaVu Sans,
  // with its Arabic, is on almost every system and keeps a bare one working.
  QFont::insertSubstitutions("Arabic Transparent",
                             {"Noto Naskh Arabic UI", "Noto Naskh Arabic", "DejaVu Sans"});
  // A calligraphic naskh.
  QFont::insertSubstitutions("Andalus",
                             {"Amiri", "Noto Naskh Arabic UI", "Noto Naskh Arabic", "DejaVu Sans"});
  // Arial's metrics for the digits; its Arabic comes from the fallback fonts.
  QFont::insertSubstitutions("Arial", {"Liberation Sans", "Arimo", "DejaVu Sans"});
  QFont::insertSubstitutions("MS Sans Serif", {"DejaVu Sans", "Liberation Sans"});
}

QFont ToQFont(const runtime::Font& font) {
  QFont result;
  result.setFamilies({QString::fromStdString(font.name)});
  result.setPixelSize(static_cast<int>(std::lround(font.size * 4.0 / 3.0)));
  result.setWeight(font.bold ? QFont::Bold : QFont::Normal);
  result.setItalic(false);
  result.setUnderline(false);
  result.setStrikeOut(false);
  // Its stand-in sets Arabic wider than the original did: at its own width the frame
  // captions would run past their frames.
  if (font.name == "Arabic Transparent") result.setStretch(88);
  return result;
}

}  // namespace qtrt
