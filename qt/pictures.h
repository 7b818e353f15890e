#pragma once

#include <QIcon>
#include <QPixmap>

#include <string>

namespace qtrt {

// A picture that the layout names ("exit.bmp"), from the program's embedded art;
// null when there is none of that name.
QPixmap LoadPicture(const std::string& name);
// An icon of the embedded art, with every size its file holds; null as above.
QIcon LoadIcon(const std::string& name);

}  // namespace qtrt
