#pragma once

#include <string>

#include <QPixmap>

namespace qtrt {

// A picture that the layout names ("exit.bmp"), from the program's embedded art;
// null when there is none of that name.
QPixmap LoadPicture(const std::string& name);

}  // namespace qtrt
