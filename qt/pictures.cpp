/*
 * Maps an art name to a Qt resource path under `:/art/`; an empty name gives a null result without
 * a lookup.
 */
#include "qt/pictures.h"

#include <QString>

namespace qtrt {

namespace {

QString ArtPath(const std::string& name) { return QStringLiteral(":/art/") + QString::fromStdString(name); }

}  // namespace

QPixmap LoadPicture(const std::string& name) { return name.empty() ? QPixmap{} : QPixmap{ArtPath(name)}; }

QIcon LoadIcon(const std::string& name) { return name.empty() ? QIcon{} : QIcon{ArtPath(name)}; }

}  // namespace qtrt
