#include "qt/pictures.h"

#include <QString>

namespace qtrt {

QPixmap LoadPicture(const std::string& name) {
  if (name.empty()) return {};
  return QPixmap{QStringLiteral(":/art/") + QString::fromStdString(name)};
}

}  // namespace qtrt
