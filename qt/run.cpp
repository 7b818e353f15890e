#include "qt/run.h"

#include "qt/display_check.h"
#include "qt/fonts.h"
#include "qt/form_window.h"
#include "qt/module_wave_device.h"
#include "qt/pictures.h"
#include "qt/process_end.h"
#include "qt/qt_clock.h"
#include "runtime/drive_path.h"
#include "runtime/random_source.h"

#include <QApplication>
#include <QIcon>
#include <QSessionManager>

#include <cstdio>
#include <filesystem>

namespace qtrt {

int Run(int argc, char** argv, const FormFactory& make) {
  if (const auto problem = PrepareDisplay(argc, argv)) {
    const std::filesystem::path program{argc > 0 ? argv[0] : "tilmora"};
    std::fprintf(stderr, "%s: %s\n", program.filename().c_str(), problem->c_str());
    return 1;
  }

  QApplication app{argc, argv};
  ReleaseDisplay();
  InstallFontSubstitutions();
  QApplication::setLayoutDirection(Qt::RightToLeft);

  QtClock clock;
  runtime::ClockSeededRandom random;
  ModuleWaveDevice waveDevice{QCoreApplication::applicationDirPath().toStdString() + "/tilmora-sound.so"};
  ProcessEnd programEnd;
  runtime::Platform platform{clock, random, waveDevice, programEnd, runtime::DriveRoot()};
  const std::unique_ptr<runtime::Form> form{make(platform)};
  runtime::Form& start{*form};
  // The form's icon is the program's: the window itself shows none of its own.
  QApplication::setWindowIcon(LoadIcon(start.Props().icon));

  // The program saves nothing and is not brought back with the next session.
  const auto noRestart = [](QSessionManager& manager) {
    manager.setRestartHint(QSessionManager::RestartNever);
  };
  QObject::connect(&app, &QGuiApplication::commitDataRequest, noRestart);
  QObject::connect(&app, &QGuiApplication::saveStateRequest, noRestart);
  // A session's end closes the window (and so runs `Unload`) before the loop quits;
  // a quit that closed nothing still ends as the window's closing would.
  QObject::connect(&app, &QCoreApplication::aboutToQuit, [&start] {
    if (start.Ended()) return;
    start.Unload();
    start.End();
  });

  FormWindow window{start};
  start.Load();
  window.ShowOnScreen();
  waveDevice.LoadSoon();
  QApplication::exec();
  // Only a quit that ignored the program's end gets here; it too ends at once.
  programEnd.EndNow();
}

}  // namespace qtrt
