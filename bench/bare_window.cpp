// The yardstick for the program's start-up: a bare Qt window with one label, full
// screen on black, its label where the drill's even button stands and in its colour,
// so that one probe sees either program's first frame at the same pixel.
#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app{argc, argv};
  QWidget window;
  window.setWindowFlag(Qt::FramelessWindowHint);
  window.setWindowTitle(QStringLiteral("bare window"));
  QPalette black{window.palette()};
  black.setColor(QPalette::Window, Qt::black);
  window.setPalette(black);
  window.setAutoFillBackground(true);

  QLabel label{QString::fromUtf8("عدد زوجي"), &window};
  label.setGeometry(444, 400, 241, 89);
  QPalette face{label.palette()};
  face.setColor(QPalette::Window, QColor{255, 128, 128});
  label.setPalette(face);
  label.setAutoFillBackground(true);
  label.setAlignment(Qt::AlignCenter);

  window.setGeometry(QGuiApplication::primaryScreen()->geometry());
  window.showFullScreen();
  return QApplication::exec();
}
